#include "foundation/connectivity/network_connection_checker.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/web_request/custom_web_request.hpp"
#include "platform/net/web_request.hpp"
#include "support/engine_fixture.hpp"
#include "support/loopback_server.hpp"

namespace {
using foundation::connectivity::NetworkConnectionChecker;
using foundation::connectivity::NetworkConnectionCheckerSettings;
using platform::task::Task;
using testing_support::LoopbackReply;
using testing_support::LoopbackServer;

constexpr const char* kMarker = "schema.org/WebPage";
const std::string kPage =
    "<!doctype html><html itemscope itemtype=\"http://schema.org/WebPage\"><body>hi</body></html>";

class NetworkConnectionCheckerTest : public testing_support::EngineTest {
 protected:
  NetworkConnectionCheckerTest() : saved_(NetworkConnectionChecker::Settings()) {
    NetworkConnectionChecker::UseSettings({server.Url("/probe"), kMarker});
  }
  ~NetworkConnectionCheckerTest() override { NetworkConnectionChecker::UseSettings(saved_); }

  template <class T>
  T Run(const Task<T>& task) {
    if (!platform::net::StepFramesUntil(*engine, [&] { return task.IsCompleted(); })) {
      ADD_FAILURE() << "the probe did not end";
      return {};
    }
    return task.Result();
  }

  std::filesystem::path WriteSettings(const std::string& text) {
    auto file = data_dir.Path() / "network_connection_checker.json";
    std::ofstream(file) << text;
    return file;
  }

  LoopbackServer server;

 private:
  NetworkConnectionCheckerSettings saved_;
};

TEST_F(NetworkConnectionCheckerTest, AnswersWhetherThePageHoldsTheMarker) {
  struct Case {
    const char* name;
    LoopbackReply reply;
    bool reachable;
  };
  std::vector<Case> cases = {
      {"page with the marker", LoopbackReply::Text(kPage), true},
      {"gzip page with the marker", LoopbackReply::Text(kPage).Gzipped(), true},
      {"page without the marker", LoopbackReply::Text("<html>captive portal</html>"), false},
      {"empty page", LoopbackReply::Status(200), false},
      {"error status with the marker", LoopbackReply::Status(500, kPage), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.Reply("/probe", c.reply);
    EXPECT_EQ(Run(NetworkConnectionChecker::CheckConnectionAsync()), c.reachable);
  }
  // One GET with one try per probe.
  EXPECT_EQ(server.Hits("/probe"), static_cast<int>(cases.size()));
  for (const auto& request : server.Requests("/probe")) EXPECT_EQ(request.method, "GET");
}

TEST_F(NetworkConnectionCheckerTest, ClosedPortAnswersUnreachable) {
  LoopbackServer closed;
  closed.Stop();
  NetworkConnectionChecker::UseSettings({closed.Url("/probe"), kMarker});
  EXPECT_FALSE(Run(NetworkConnectionChecker::CheckConnectionAsync()));
}

TEST_F(NetworkConnectionCheckerTest, UnusableSettingsAnswerUnreachable) {
  for (auto settings : std::vector<NetworkConnectionCheckerSettings>{
           {"", kMarker}, {server.Url("/probe"), ""}, {"not an address", kMarker}}) {
    SCOPED_TRACE(settings.probe_url + " / " + settings.marker);
    NetworkConnectionChecker::UseSettings(settings);
    EXPECT_FALSE(Run(NetworkConnectionChecker::CheckConnectionAsync()));
  }
  EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(NetworkConnectionCheckerTest, GetHtmlAnswersTheBodyOrAFailureString) {
  server.Reply("/page", LoopbackReply::Text(kPage));
  server.Reply("/down", LoopbackReply::Status(503));
  EXPECT_EQ(Run(NetworkConnectionChecker::GetHtmlFromUrlAsync(server.Url("/page"))), kPage);
  EXPECT_EQ(Run(NetworkConnectionChecker::GetHtmlFromUrlAsync(server.Url("/down"))),
            foundation::web_request::CustomWebRequestErrors::TIMEOUT);
  EXPECT_EQ(server.Hits("/down"), 1);
}

TEST_F(NetworkConnectionCheckerTest, SettingsLoadOnlyWhenComplete) {
  auto loaded = NetworkConnectionCheckerSettings::Load(
      WriteSettings(R"({"probe_url": "http://127.0.0.1:9/", "marker": "here"})"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->probe_url, "http://127.0.0.1:9/");
  EXPECT_EQ(loaded->marker, "here");

  for (const char* text : {"", "not json", "[]", R"({"probe_url": "http://127.0.0.1:9/"})",
                           R"({"probe_url": 5, "marker": "here"})",
                           R"({"probe_url": "http://127.0.0.1:9/", "marker": ""})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(NetworkConnectionCheckerSettings::Load(WriteSettings(text)));
  }
  EXPECT_FALSE(NetworkConnectionCheckerSettings::Load(data_dir.Path() / "missing.json"));
}

TEST_F(NetworkConnectionCheckerTest, ShippedSettingsNameAPlainHttpPageAndAMarker) {
  auto file = NetworkConnectionCheckerSettings::DefaultFile();
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no content folder at " << file;
  auto shipped = NetworkConnectionCheckerSettings::Load(file);
  ASSERT_TRUE(shipped);
  EXPECT_EQ(shipped->probe_url.rfind("http://", 0), 0u) << shipped->probe_url;
  EXPECT_FALSE(shipped->marker.empty());
}

}  // namespace
