// Opening an address hands it to the desktop only for web pages: any other
// scheme (a local file, a script, a program's own scheme) is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"

namespace {
using namespace platform::core;
using testing_support::EngineTest;

class CoreOpenUrl : public EngineTest {
 protected:
  CoreOpenUrl() {
    engine->App().open_url = [this](const std::string& url) { opened.push_back(url); };
  }
  std::vector<std::string> opened;
};

TEST_F(CoreOpenUrl, PassesWebAddressesAndRefusesEveryOtherScheme) {
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org/terms?lang=en", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"ftp://example.org/", false},
      {"https:/example.org", false},
      {"https://", false},
      {"httpsx://example.org", false},
      {" https://example.org", false},
      {"--help", false},
      {"", false},
  };
  for (const auto& c : cases) {
    opened.clear();
    Application::OpenURL(c.url);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
  }
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "file:///etc/passwd"));
}

}  // namespace
