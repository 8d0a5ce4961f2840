// Web requests against a loopback server: statuses, bodies and headers, gzip,
// time-outs and closed ports, cancellation, the body cap, redirects, and
// transfers side by side.

#include "platform/net/web_request.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/task/cancellation.hpp"
#include "support/engine_fixture.hpp"
#include "support/loopback_server.hpp"

namespace {
using namespace platform::net;
using namespace std::chrono_literals;
using platform::task::CancellationTokenSource;
using platform::task::Task;
using testing_support::LoopbackReply;
using testing_support::LoopbackServer;

class NetWebRequest : public testing_support::EngineTest {
 protected:
  template <class T>
  bool Await(const Task<T>& task) {
    return StepFramesUntil(*engine, [&] { return task.IsCompleted(); });
  }

  WebResponse Run(WebRequest request) {
    auto task = Send(std::move(request));
    if (!Await(task)) {
      ADD_FAILURE() << "the request did not end";
      return {};
    }
    return task.Result();
  }

  WebRequest Get(const std::string& path, double timeout = 5) {
    auto request = WebRequest::Get(server.Url(path));
    request.timeout_seconds = timeout;
    return request;
  }

  LoopbackServer server;
};

TEST_F(NetWebRequest, GetAnswersStatusBodyAndFinalHeaders) {
  server.Reply("/hello", LoopbackReply::Text("hi there").WithHeader("X-Reply", "yes"));
  auto response = Run(Get("/hello"));
  EXPECT_TRUE(response.Succeeded());
  EXPECT_EQ(response.status_code, 200);
  EXPECT_EQ(response.body, "hi there");
  EXPECT_EQ(response.Header("x-reply"), "yes");
  EXPECT_TRUE(response.error.empty());
  // The server sends what the test scripted: no encoding of its own.
  EXPECT_FALSE(response.Header("Content-Encoding"));
  EXPECT_EQ(server.LastRequest("/hello")->method, "GET");
}

TEST_F(NetWebRequest, StatusesFrom400AreProtocolErrorsWithTheirStatusLine) {
  struct Case {
    int status;
    const char* line;
  };
  for (auto c : std::vector<Case>{{400, "HTTP/1.1 400 Bad Request"},
                                  {404, "HTTP/1.1 404 Not Found"},
                                  {500, "HTTP/1.1 500 Internal Server Error"},
                                  {503, "HTTP/1.1 503 Service Unavailable"}}) {
    SCOPED_TRACE(c.status);
    server.Reply("/status", LoopbackReply::Status(c.status, "details"));
    auto response = Run(Get("/status"));
    EXPECT_EQ(response.result, WebRequestResult::ProtocolError);
    EXPECT_EQ(response.status_code, c.status);
    EXPECT_EQ(response.error, c.line);
    EXPECT_EQ(response.body, "details");
  }
  server.Reply("/status", LoopbackReply::Status(399, "fine"));
  EXPECT_TRUE(Run(Get("/status")).Succeeded());
}

TEST_F(NetWebRequest, PostSendsTheRawBodyAndHeadersReplacedByName) {
  server.Echo("/echo");
  // Large enough that a client waiting for "100 Continue" would stall.
  std::string body = "{\"payload\":\"" + std::string(64 * 1024, 'x') + "\"}";
  auto request = WebRequest::Post(server.Url("/echo"), body);
  request.timeout_seconds = 5;
  request.SetRequestHeader("Content-Type", "application/json");
  request.SetRequestHeader("X-Token", "first");
  request.SetRequestHeader("x-token", "second");
  auto response = Run(request);
  ASSERT_TRUE(response.Succeeded()) << response.error;

  auto seen = server.LastRequest("/echo");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->method, "POST");
  EXPECT_EQ(seen->body, body);
  EXPECT_EQ(seen->HeaderCount("X-Token"), 1u);
  EXPECT_EQ(seen->Header("X-Token"), "second");
  EXPECT_EQ(seen->Header("Content-Type"), "application/json");
  EXPECT_EQ(seen->HeaderCount("Expect"), 0u);
}

TEST_F(NetWebRequest, PostWithoutContentTypeSendsOctetStream) {
  server.Echo("/echo");
  auto response = Run(WebRequest::Post(server.Url("/echo"), ""));
  ASSERT_TRUE(response.Succeeded()) << response.error;
  EXPECT_EQ(server.LastRequest("/echo")->Header("Content-Type"), "application/octet-stream");
  EXPECT_EQ(server.LastRequest("/echo")->body, "");
}

TEST_F(NetWebRequest, GzipBodyArrivesDecoded) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\n";
  server.Reply("/gz", LoopbackReply::Json(text).Gzipped());
  auto response = Run(Get("/gz"));
  ASSERT_TRUE(response.Succeeded()) << response.error;
  EXPECT_EQ(response.Header("Content-Encoding"), "gzip");
  EXPECT_EQ(std::count_if(response.headers.begin(), response.headers.end(),
                          [](const HttpHeader& h) { return h.name == "Content-Encoding"; }),
            1);
  EXPECT_EQ(response.body, text);
  auto accepted = server.LastRequest("/gz")->Header("Accept-Encoding");
  ASSERT_TRUE(accepted);
  EXPECT_NE(accepted->find("gzip"), std::string::npos);
}

TEST_F(NetWebRequest, WholeRequestTimeOutIsAConnectionError) {
  server.Reply("/slow", LoopbackReply::Text("late").Delayed(3s));
  auto response = Run(Get("/slow", 0.3));
  EXPECT_EQ(response.result, WebRequestResult::ConnectionError);
  EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
  EXPECT_EQ(PendingRequestCount(), 0u);
}

TEST_F(NetWebRequest, ClosedPortIsAConnectionError) {
  LoopbackServer closed;
  closed.Stop();
  auto request = WebRequest::Get(closed.Url("/"));
  request.timeout_seconds = 5;
  auto response = Run(request);
  EXPECT_EQ(response.result, WebRequestResult::ConnectionError);
  EXPECT_FALSE(response.error.empty());
}

TEST_F(NetWebRequest, CancellationAbortsInFlightAtOnce) {
  server.Reply("/slow", LoopbackReply::Text("late").Delayed(5s));
  CancellationTokenSource cts;
  auto task = Send(Get("/slow"), cts.Token());
  ASSERT_TRUE(StepFramesUntil(*engine, [&] { return server.Hits("/slow") == 1; }));
  ASSERT_FALSE(task.IsCompleted());
  cts.Cancel();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result().result, WebRequestResult::Aborted);
  EXPECT_EQ(PendingRequestCount(), 0u);
}

TEST_F(NetWebRequest, AlreadyCancelledTokenSendsNothing) {
  server.Reply("/any", LoopbackReply::Text("x"));
  CancellationTokenSource cts;
  cts.Cancel();
  auto task = Send(Get("/any"), cts.Token());
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result().result, WebRequestResult::Aborted);
  Step(5);
  EXPECT_EQ(server.Hits("/any"), 0);
}

TEST_F(NetWebRequest, ResponsesOverTheCapFailAndDropTheBody) {
  struct Case {
    const char* name;
    LoopbackReply reply;
    size_t cap;
    bool fits;
  };
  // Zeros compress to almost nothing: the cap counts decoded bytes.
  std::vector<Case> cases = {
      {"plain body within the cap", LoopbackReply::Text(std::string(1000, 'a')), 16 * 1024, true},
      {"plain body over the cap", LoopbackReply::Text(std::string(32 * 1024, 'a')), 16 * 1024,
       false},
      {"small gzip body that decodes over the cap",
       LoopbackReply::Text(std::string(256 * 1024, '\0')).Gzipped(), 16 * 1024, false},
      {"headers over the cap",
       LoopbackReply::Text("short").WithHeader("X-Big", std::string(20 * 1024, 'h')), 16 * 1024,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.Reply("/big", c.reply);
    auto request = Get("/big");
    request.max_response_bytes = c.cap;
    auto response = Run(request);
    if (c.fits) {
      EXPECT_TRUE(response.Succeeded()) << response.error;
    } else {
      EXPECT_EQ(response.result, WebRequestResult::DataProcessingError);
      EXPECT_TRUE(response.body.empty());
    }
  }
}

TEST_F(NetWebRequest, RedirectsAreFollowedToWebAddressesOnlyAndCapped) {
  server.Reply("/from", LoopbackReply::Redirect("/to").WithHeader("X-Hop", "first"));
  server.Reply("/to", LoopbackReply::Text("arrived"));
  auto followed = Run(Get("/from"));
  ASSERT_TRUE(followed.Succeeded()) << followed.error;
  EXPECT_EQ(followed.body, "arrived");
  EXPECT_FALSE(followed.Header("X-Hop"));

  server.Reply("/elsewhere", LoopbackReply::Redirect("ftp://127.0.0.1/file"));
  EXPECT_EQ(Run(Get("/elsewhere")).result, WebRequestResult::ConnectionError);

  server.Reply("/loop", LoopbackReply::Redirect("/loop"));
  auto request = Get("/loop");
  request.max_redirects = 3;
  EXPECT_EQ(Run(request).result, WebRequestResult::ConnectionError);
  EXPECT_EQ(server.Hits("/loop"), 4);
}

// A request that carries headers of its own (a login token, say) must not
// take them, or its body, to another server: only hops on the same scheme,
// host and port are followed, and any other ends the attempt.
TEST_F(NetWebRequest, RedirectsOfRequestsWithHeadersStayOnTheirOrigin) {
  LoopbackServer other;
  other.Echo("/landing");
  server.Echo("/landing");
  const std::string same_port = std::to_string(server.Port());
  struct Case {
    const char* name;
    int status;
    std::string location;
    bool followed;
  };
  const std::vector<Case> cases = {
      {"302 to another port", 302, other.Url("/landing"), false},
      {"307 to another port", 307, other.Url("/landing"), false},
      {"308 to another port without a scheme", 308,
       "//127.0.0.1:" + std::to_string(other.Port()) + "/landing", false},
      {"302 to another host name on the same port", 302,
       "http://localhost:" + same_port + "/landing", false},
      {"307 to https on the same host and port", 307, "https://127.0.0.1:" + same_port + "/landing",
       false},
      {"302 to a path of the same server", 302, "/landing", true},
      {"307 to the same server written in full", 307, server.Url("/landing"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.Reply("/from", LoopbackReply::Redirect(c.location, c.status));
    const int landed_here = server.Hits("/landing");
    auto request = WebRequest::Post(server.Url("/from"), "signed-body");
    request.timeout_seconds = 5;
    request.SetRequestHeader("X-API-KEY", "tok-41d9");
    auto response = Run(request);
    EXPECT_EQ(other.TotalHits(), 0);
    if (c.followed) {
      ASSERT_TRUE(response.Succeeded()) << response.error;
      EXPECT_EQ(server.Hits("/landing"), landed_here + 1);
      EXPECT_EQ(server.LastRequest("/landing")->Header("X-API-KEY"), "tok-41d9");
    } else {
      EXPECT_EQ(response.result, WebRequestResult::ConnectionError);
      EXPECT_EQ(response.status_code, c.status);
      EXPECT_EQ(response.error.find("tok-41d9"), std::string::npos) << response.error;
      EXPECT_EQ(server.Hits("/landing"), landed_here);
    }
  }
  // A 307 on the same server takes its body along.
  EXPECT_EQ(server.LastRequest("/landing")->body, "signed-body");

  // Without headers of its own a request follows wherever it is sent.
  server.Reply("/from", LoopbackReply::Redirect(other.Url("/landing")));
  auto plain = Run(Get("/from"));
  ASSERT_TRUE(plain.Succeeded()) << plain.error;
  EXPECT_EQ(other.Hits("/landing"), 1);
}

// A body whose declared length matches where it was cut looks complete on the
// wire; only the compressed stream knows it did not end.
TEST_F(NetWebRequest, CompressedBodyThatDoesNotEndIsADataProcessingError) {
  std::string text;
  for (int i = 0; i < 2000; ++i)
    text += "{\"key_" + std::to_string(i) + "\":" + std::to_string(i) + "}\n";
  const std::string whole = LoopbackServer::Gzip(text);
  struct Case {
    const char* name;
    std::string bytes;
    bool complete;
  };
  const std::vector<Case> cases = {
      {"cut in half", whole.substr(0, whole.size() / 2), false},
      {"cut before the trailer", whole.substr(0, whole.size() - 8), false},
      {"only the header", whole.substr(0, 10), false},
      {"whole", whole, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.Reply("/cut", LoopbackReply::Json(c.bytes).WithHeader("Content-Encoding", "gzip"));
    auto response = Run(Get("/cut"));
    if (c.complete) {
      ASSERT_TRUE(response.Succeeded()) << response.error;
      EXPECT_EQ(response.body, text);
    } else {
      EXPECT_EQ(response.result, WebRequestResult::DataProcessingError);
      EXPECT_TRUE(response.body.empty());
      EXPECT_FALSE(response.error.empty());
    }
  }
}

TEST_F(NetWebRequest, RequestsThatCannotBeBuiltFailTheTask) {
  struct Case {
    const char* name;
    WebRequest request;
  };
  auto with_header = [&](std::string name, std::string value) {
    auto request = Get("/never");
    request.SetRequestHeader(std::move(name), std::move(value));
    return request;
  };
  std::vector<Case> cases = {
      {"no address", WebRequest::Get("")},
      {"not an address", WebRequest::Get("not an address")},
      {"no scheme", WebRequest::Get("127.0.0.1/x")},
      {"other scheme", WebRequest::Get("ftp://127.0.0.1/x")},
      {"line break in a value", with_header("X-Key", "secret\r\nX-Other: 1")},
      {"space in a name", with_header("X Key", "secret")},
      {"empty name", with_header("", "secret")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto task = Send(c.request);
    ASSERT_TRUE(task.IsFaulted());
    try {
      std::rethrow_exception(task.Exception());
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(NetWebRequest, TransfersRunSideBySide) {
  server.Reply("/slow", LoopbackReply::Text("slow").Delayed(300ms));
  server.Reply("/fast", LoopbackReply::Text("fast"));
  auto slow = Send(Get("/slow"));
  auto fast = Send(Get("/fast"));
  ASSERT_TRUE(Await(fast));
  EXPECT_EQ(fast.Result().body, "fast");
  ASSERT_TRUE(Await(slow));
  EXPECT_EQ(slow.Result().body, "slow");
}

TEST_F(NetWebRequest, TransfersEndWithTheirEngine) {
  server.Reply("/slow", LoopbackReply::Text("late").Delayed(5s));
  Task<WebResponse> orphan;
  bool resumed = false;
  {
    platform::core::Engine inner;
    orphan = Send(Get("/slow"));
    auto waiter = [](Task<WebResponse> task, bool& flag) -> Task<void> {
      co_await task;
      flag = true;
    };
    waiter(orphan, resumed).Forget();
    ASSERT_TRUE(StepFramesUntil(inner, [&] { return server.Hits("/slow") == 1; }));
    EXPECT_EQ(PendingRequestCount(), 1u);
  }
  EXPECT_TRUE(orphan.IsCanceled());
  EXPECT_FALSE(resumed);
  EXPECT_EQ(PendingRequestCount(), 0u);
}

}  // namespace
