// The blocking connectivity probe and page fetch: real GETs against a loopback
// server, run to their end on the calling thread without a single frame.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/connectivity/network_connection_checker.hpp"
#include "support/engine_fixture.hpp"
#include "support/loopback_server.hpp"

namespace {
using foundation::connectivity::NetworkConnectionChecker;
using foundation::connectivity::NetworkConnectionCheckerSettings;
using testing_support::LoopbackReply;
using testing_support::LoopbackServer;

constexpr const char* kMarker = "schema.org/WebPage";
// The marker inside the first 80 characters, as on the probe page.
const std::string kPage =
    "<!doctype html><html itemscope itemtype=\"http://schema.org/WebPage\" lang=\"en\"><head>"
    "<title>probe</title></head><body>hi</body></html>";

class NetworkConnectionCheckerBlocking : public testing_support::EngineTest {
 protected:
  NetworkConnectionCheckerBlocking() : saved_(NetworkConnectionChecker::Settings()) {
    NetworkConnectionChecker::UseSettings({server.Url("/probe"), kMarker});
  }
  ~NetworkConnectionCheckerBlocking() override { NetworkConnectionChecker::UseSettings(saved_); }

  // The probe's answer; none when the callback was not called before return.
  std::optional<bool> Check() {
    std::optional<bool> answer;
    int calls = 0;
    NetworkConnectionChecker::CheckConnection([&](bool reachable) {
      answer = reachable;
      ++calls;
    });
    EXPECT_EQ(calls, 1);
    return answer;
  }

  LoopbackServer server;

 private:
  NetworkConnectionCheckerSettings saved_;
};

TEST_F(NetworkConnectionCheckerBlocking, GetHtmlReadsTheFirstEightyCharactersOfAGoodAnswer) {
  ASSERT_GT(kPage.size(), 80u);
  server.Reply("/page", LoopbackReply::Text(kPage));
  EXPECT_EQ(NetworkConnectionChecker::GetHtmlFromUrl(server.Url("/page")), kPage.substr(0, 80));

  // Characters, not bytes: each "é" is two bytes and stays whole.
  std::string accented;
  for (int i = 0; i < 100; ++i) accented += "é";
  server.Reply("/accented", LoopbackReply::Text(accented));
  EXPECT_EQ(NetworkConnectionChecker::GetHtmlFromUrl(server.Url("/accented")),
            accented.substr(0, 160));

  server.Reply("/short", LoopbackReply::Text("short"));
  EXPECT_EQ(NetworkConnectionChecker::GetHtmlFromUrl(server.Url("/short")), "short");

  server.Reply("/moved", LoopbackReply::Redirect("/short"));
  EXPECT_EQ(NetworkConnectionChecker::GetHtmlFromUrl(server.Url("/moved")), "short");

  // No frame ran: the request went to its end on this thread.
  EXPECT_EQ(engine->FrameCount(), 0);
}

TEST_F(NetworkConnectionCheckerBlocking, GetHtmlTreatsAnyOtherStatusAsEmptyText) {
  struct Case {
    int status;
    std::string text;
  };
  const std::vector<Case> cases = {{200, "ok"}, {201, "created"}, {298, "last good"},
                                   {299, ""},   {404, ""},        {500, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    server.Reply("/status", LoopbackReply::Status(c.status, c.status < 299 ? c.text : kPage));
    EXPECT_EQ(NetworkConnectionChecker::GetHtmlFromUrl(server.Url("/status")), c.text);
  }
  EXPECT_THROW(NetworkConnectionChecker::GetHtmlFromUrl("not an address"), std::invalid_argument);
}

TEST_F(NetworkConnectionCheckerBlocking, CheckConnectionAnswersWhetherTheMarkerArrived) {
  struct Case {
    const char* name;
    LoopbackReply reply;
    bool reachable;
  };
  const std::string late_marker = std::string(80, ' ') + kPage;
  std::vector<Case> cases = {
      {"page with the marker", LoopbackReply::Text(kPage), true},
      {"gzip page with the marker", LoopbackReply::Text(kPage).Gzipped(), true},
      {"marker past the part that is read", LoopbackReply::Text(late_marker), false},
      {"page without the marker", LoopbackReply::Text("<html>captive portal</html>"), false},
      {"empty page", LoopbackReply::Status(200), false},
      {"error status with the marker", LoopbackReply::Status(500, kPage), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.Reply("/probe", c.reply);
    EXPECT_EQ(Check(), c.reachable);
  }
  EXPECT_EQ(server.Hits("/probe"), static_cast<int>(cases.size()));
  for (const auto& request : server.Requests("/probe")) EXPECT_EQ(request.method, "GET");
}

TEST_F(NetworkConnectionCheckerBlocking, CheckConnectionAnswersUnreachableOnEveryFailure) {
  LoopbackServer closed;
  closed.Stop();
  for (auto settings :
       std::vector<NetworkConnectionCheckerSettings>{{closed.Url("/probe"), kMarker},
                                                     {"", kMarker},
                                                     {server.Url("/probe"), ""},
                                                     {"not an address", kMarker}}) {
    SCOPED_TRACE(settings.probe_url + " / " + settings.marker);
    NetworkConnectionChecker::UseSettings(settings);
    EXPECT_EQ(Check(), false);
  }
  EXPECT_EQ(server.TotalHits(), 0);
  // A callback of none is allowed.
  NetworkConnectionChecker::CheckConnection(nullptr);
}

// Takes the probe's whole time-out of real time. The page would come after
// nine seconds, so only the time-out can make the answer false.
TEST_F(NetworkConnectionCheckerBlocking, CheckConnectionGivesUpWhenThePageComesTooLate) {
  server.Reply("/probe", LoopbackReply::Text(kPage).Delayed(std::chrono::milliseconds(9000)));
  EXPECT_EQ(Check(), false);
  EXPECT_EQ(server.Hits("/probe"), 1);
  server.Stop();
}

}  // namespace
