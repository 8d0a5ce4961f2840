#include "foundation/web_request/custom_web_request.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/net/web_request.hpp"
#include "support/engine_fixture.hpp"
#include "support/loopback_server.hpp"

namespace {
using foundation::web_request::CustomWebRequest;
using foundation::web_request::CustomWebRequestErrors;
using foundation::web_request::HeaderFields;
using platform::core::LogLevel;
using platform::task::CancellationTokenSource;
using platform::task::Task;
using testing_support::LoopbackReply;
using testing_support::LoopbackServer;
using namespace std::chrono_literals;

using Lines = std::vector<std::string>;

class CustomWebRequestTest : public testing_support::EngineTest {
 protected:
  bool Await(const Task<std::string>& task) {
    return platform::net::StepFramesUntil(*engine, [&] { return task.IsCompleted(); });
  }

  std::string Run(const Task<std::string>& task) {
    if (!Await(task)) {
      ADD_FAILURE() << "the request did not end";
      return {};
    }
    return task.Result();
  }

  bool WaitForHits(const std::string& path, int hits) {
    return platform::net::StepFramesUntil(*engine, [&] { return server.Hits(path) >= hits; });
  }

  static Lines AttemptLines(const std::string& url, const std::string& data, int attempts) {
    Lines lines;
    for (int i = 0; i < attempts; ++i) {
      lines.push_back("Request to " + url);
      lines.push_back("--With Data  " + data);
    }
    return lines;
  }

  LoopbackServer server;
};

TEST_F(CustomWebRequestTest, GetWithTwoTriesAnswersTheBodyAfterA500) {
  server.ReplySequence("/flaky", {LoopbackReply::Status(500, "broken"), LoopbackReply::Text("ok")});
  auto result = Run(CustomWebRequest::Request()->SendGetAsync(1, 2, server.Url("/flaky")));
  EXPECT_EQ(result, "ok");
  EXPECT_EQ(server.Hits("/flaky"), 2);
  // GET logs nothing, not even its failed attempt.
  EXPECT_EQ(log->AllText(), "");
}

TEST_F(CustomWebRequestTest, PostLogsEveryAttemptAndEachFailure) {
  server.ReplySequence("/flaky", {LoopbackReply::Status(500), LoopbackReply::Json("{\"ok\":1}")});
  const std::string url = server.Url("/flaky");
  const std::string data = "{\"level\":3}";
  auto result = Run(CustomWebRequest::Request()->SendPostAsync(1, 2, url, data));
  EXPECT_EQ(result, "{\"ok\":1}");
  EXPECT_EQ(log->Messages(LogLevel::Info), AttemptLines(url, data, 2));
  EXPECT_EQ(log->Messages(LogLevel::Error), Lines{"Error while receiving data from " + url +
                                                  " trace HTTP/1.1 500 Internal Server Error"});
  auto seen = server.LastRequest("/flaky");
  EXPECT_EQ(seen->body, data);
  EXPECT_EQ(seen->Header("Content-Type"), "application/json");
}

TEST_F(CustomWebRequestTest, TryCountBoundsTheAttemptsWithAtLeastOne) {
  struct Case {
    int tries;
    int attempts;
  };
  server.Reply("/down", LoopbackReply::Status(503, "maintenance"));
  const std::string url = server.Url("/down");
  int seen = 0;
  for (auto c : std::vector<Case>{{-1, 1}, {0, 1}, {1, 1}, {3, 3}}) {
    SCOPED_TRACE(c.tries);
    log->Clear();
    auto result = Run(CustomWebRequest::Request()->SendPostAsync(1, c.tries, url, "{}"));
    // The body of an error status is never the answer.
    EXPECT_EQ(result, CustomWebRequestErrors::TIMEOUT);
    EXPECT_EQ(server.Hits("/down") - seen, c.attempts);
    seen = server.Hits("/down");
    EXPECT_EQ(log->Messages(LogLevel::Info), AttemptLines(url, "{}", c.attempts));
    EXPECT_EQ(log->Count(LogLevel::Error), static_cast<size_t>(c.attempts));
  }
}

TEST_F(CustomWebRequestTest, SlowReplyPastTheTimeOutAnswersTimeout) {
  server.Reply("/slow", LoopbackReply::Text("late").Delayed(3s));
  auto result = Run(CustomWebRequest::Request()->SendGetAsync(1, 1, server.Url("/slow")));
  EXPECT_EQ(result, CustomWebRequestErrors::TIMEOUT);
  EXPECT_EQ(server.Hits("/slow"), 1);
}

TEST_F(CustomWebRequestTest, UnreachableServerAnswersTimeoutAfterEveryTry) {
  LoopbackServer closed;
  closed.Stop();
  const std::string url = closed.Url("/gone");
  auto result = Run(CustomWebRequest::Request()->SendPostAsync(1, 2, url, "{}"));
  EXPECT_EQ(result, CustomWebRequestErrors::TIMEOUT);
  EXPECT_EQ(log->Messages(LogLevel::Info), AttemptLines(url, "{}", 2));
  EXPECT_EQ(log->Count(LogLevel::Error), 2u);
}

TEST_F(CustomWebRequestTest, CancellationAnswersAtOnceWithoutRetrying) {
  server.Reply("/slow", LoopbackReply::Text("late").Delayed(5s));
  const std::string url = server.Url("/slow");
  CancellationTokenSource cts;
  auto task = CustomWebRequest::Request()->SendPostAsync(5, 3, url, "{}", cts.Token());
  ASSERT_TRUE(WaitForHits("/slow", 1));
  ASSERT_FALSE(task.IsCompleted());
  cts.Cancel();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), CustomWebRequestErrors::CANCELLED);
  Step(10);
  EXPECT_EQ(server.Hits("/slow"), 1);
  EXPECT_EQ(log->Messages(LogLevel::Info), AttemptLines(url, "{}", 1));
  auto errors = log->Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Error while receiving data from " + url + " trace ", 0), 0u)
      << errors[0];
}

TEST_F(CustomWebRequestTest, CancellationDuringARetryAnswersCancelled) {
  server.ReplySequence("/flaky",
                       {LoopbackReply::Status(500), LoopbackReply::Text("late").Delayed(5s)});
  CancellationTokenSource cts;
  auto task = CustomWebRequest::Request()->SendGetAsync(5, 3, server.Url("/flaky"), cts.Token());
  ASSERT_TRUE(WaitForHits("/flaky", 2));
  cts.Cancel();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), CustomWebRequestErrors::CANCELLED);
  EXPECT_EQ(server.Hits("/flaky"), 2);
}

TEST_F(CustomWebRequestTest, TokenCancelledBeforehandSendsNothing) {
  server.Reply("/any", LoopbackReply::Text("x"));
  CancellationTokenSource cts;
  cts.Cancel();
  auto task = CustomWebRequest::Request()->SendGetAsync(1, 3, server.Url("/any"), cts.Token());
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), CustomWebRequestErrors::CANCELLED);
  Step(5);
  EXPECT_EQ(server.Hits("/any"), 0);
}

TEST_F(CustomWebRequestTest, GzipBodyArrivesDecoded) {
  std::string json = "{\"configs\":[" + std::string(4000, '7') + "]}";
  server.Reply("/config", LoopbackReply::Json(json).Gzipped());
  auto result = Run(CustomWebRequest::Request()->SendPostWithSpecificHeaderAsync(
      1, 1, server.Url("/config"), "{}", {{"Accept-Encoding", "gzip"}}));
  EXPECT_EQ(result, json);
}

TEST_F(CustomWebRequestTest, HeaderVariantSendsHeadersInOrderAndNeverLogsTheirValues) {
  server.ReplySequence("/backend", {LoopbackReply::Status(500), LoopbackReply::Json("{}")});
  const std::string url = server.Url("/backend");
  const std::string data = "{\"ts\":\"1700000000000\"}";
  HeaderFields headers = {{"X-API-KEY", "tok-7f3a9c-secret"},
                          {"Accept-Encoding", "gzip"},
                          {"x-api-key", "tok-replaced-secret"}};
  auto result =
      Run(CustomWebRequest::Request()->SendPostWithSpecificHeaderAsync(1, 2, url, data, headers));
  EXPECT_EQ(result, "{}");

  auto seen = server.LastRequest("/backend");
  EXPECT_EQ(seen->HeaderCount("X-API-KEY"), 1u);
  EXPECT_EQ(seen->Header("X-API-KEY"), "tok-replaced-secret");
  EXPECT_EQ(seen->Header("Accept-Encoding"), "gzip");
  EXPECT_EQ(log->Messages(LogLevel::Info), AttemptLines(url, data, 2));
  EXPECT_EQ(log->Count(LogLevel::Error), 1u);
  const std::string text = log->AllText();
  EXPECT_EQ(text.find("tok-"), std::string::npos) << text;
  EXPECT_EQ(text.find("X-API-KEY"), std::string::npos) << text;
}

TEST_F(CustomWebRequestTest, CredentialMembersAreMaskedInTheDataLine) {
  server.Echo("/echo");
  struct Case {
    std::string data;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {R"({"request_data":{"token":"tok-1","n":1},"sig":"ab"})",
       R"({"request_data":{"token":"***","n":1},"sig":"ab"})"},
      {R"({"Access_Token":"a-2","list":[{"refreshToken":"r-3"},{"loginToken":7}]})",
       R"({"Access_Token":"***","list":[{"refreshToken":"***"},{"loginToken":"***"}]})"},
      // Nothing to hide: an empty or null token, and a text that merely
      // mentions one.
      {R"({"facebook_access_token":"","token":null,"note":"token"})",
       R"({"facebook_access_token":"","token":null,"note":"token"})"},
      {"plain text", "plain text"},
      // A text that is no JSON yet names a token cannot be searched: withheld.
      {"token=abc", "(9 bytes withheld: they name a token but are no JSON)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    log->Clear();
    Run(CustomWebRequest::Request()->SendPostAsync(1, 1, server.Url("/echo"), c.data));
    EXPECT_EQ(server.LastRequest("/echo")->body, c.data);
    EXPECT_EQ(log->Messages(LogLevel::Info), AttemptLines(server.Url("/echo"), c.logged, 1));
  }
}

TEST_F(CustomWebRequestTest, ExtraContentTypeReplacesJson) {
  server.Echo("/echo");
  Run(CustomWebRequest::Request()->SendPostWithSpecificHeaderAsync(
      1, 1, server.Url("/echo"), "plain", {{"content-type", "text/plain"}}));
  auto seen = server.LastRequest("/echo");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->HeaderCount("Content-Type"), 1u);
  EXPECT_EQ(seen->Header("Content-Type"), "text/plain");
}

TEST_F(CustomWebRequestTest, EmptyBodyAnswersEmptyText) {
  server.Reply("/empty", LoopbackReply::Status(200));
  EXPECT_EQ(Run(CustomWebRequest::Request()->SendGetAsync(1, 1, server.Url("/empty"))), "");
}

TEST_F(CustomWebRequestTest, BodyOverTheCapIsAFailedAttempt) {
  server.Reply("/huge",
               LoopbackReply::Text(std::string(platform::net::kDefaultMaxResponseBytes + 1, 'z')));
  auto result = Run(CustomWebRequest::Request()->SendGetAsync(5, 2, server.Url("/huge")));
  EXPECT_EQ(result, CustomWebRequestErrors::TIMEOUT);
  EXPECT_EQ(server.Hits("/huge"), 2);
}

TEST_F(CustomWebRequestTest, RequestThatCannotBeBuiltFailsTheTaskWithoutRetry) {
  auto task = CustomWebRequest::Request()->SendPostAsync(1, 3, "not an address", "{}");
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.Result(), std::invalid_argument);
  EXPECT_EQ(log->Messages(LogLevel::Info), AttemptLines("not an address", "{}", 1));
}

}  // namespace
