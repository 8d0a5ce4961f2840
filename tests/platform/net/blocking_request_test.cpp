// Transfers run to their end on the calling thread: no engine, no frames,
// the same rules as the frame-driven ones.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/net/web_request.hpp"
#include "support/loopback_server.hpp"

namespace {
using namespace platform::net;
using namespace std::chrono_literals;
using testing_support::LoopbackReply;
using testing_support::LoopbackServer;

TEST(NetBlockingRequest, RunsGetAndPostWithoutAnEngine) {
  ASSERT_EQ(platform::core::Engine::TryCurrent(), nullptr);
  LoopbackServer server;
  server.Reply("/page", LoopbackReply::Text("hello").Gzipped());
  server.Echo("/echo");
  server.Reply("/missing", LoopbackReply::Status(404, "gone"));

  WebResponse page = SendBlocking(WebRequest::Get(server.Url("/page")));
  EXPECT_TRUE(page.Succeeded());
  EXPECT_EQ(page.status_code, 200);
  EXPECT_EQ(page.body, "hello");

  auto post = WebRequest::Post(server.Url("/echo"), "{\"a\":1}");
  post.SetRequestHeader("Content-Type", "application/json");
  WebResponse echoed = SendBlocking(std::move(post));
  ASSERT_TRUE(echoed.Succeeded());
  EXPECT_NE(echoed.body.find("POST /echo"), std::string::npos);
  EXPECT_NE(echoed.body.find("Content-Type: application/json"), std::string::npos);
  EXPECT_NE(echoed.body.find("{\"a\":1}"), std::string::npos);

  WebResponse missing = SendBlocking(WebRequest::Get(server.Url("/missing")));
  EXPECT_EQ(missing.result, WebRequestResult::ProtocolError);
  EXPECT_EQ(missing.status_code, 404);
}

TEST(NetBlockingRequest, KeepsTheLimitsOfEveryTransfer) {
  LoopbackServer server;
  server.Reply("/big", LoopbackReply::Text(std::string(4096, 'x')));
  server.Reply("/slow", LoopbackReply::Text("late").Delayed(3000ms));

  auto big = WebRequest::Get(server.Url("/big"));
  big.max_response_bytes = 1024;
  WebResponse capped = SendBlocking(std::move(big));
  EXPECT_EQ(capped.result, WebRequestResult::DataProcessingError);
  EXPECT_TRUE(capped.body.empty());

  auto slow = WebRequest::Get(server.Url("/slow"));
  slow.timeout_seconds = 0.2;
  EXPECT_EQ(SendBlocking(std::move(slow)).result, WebRequestResult::ConnectionError);

  EXPECT_THROW(SendBlocking(WebRequest::Get("file:///etc/passwd")), std::invalid_argument);
  auto bad_header = WebRequest::Get(server.Url("/big"));
  bad_header.SetRequestHeader("X-Evil", "a\r\nInjected: yes");
  EXPECT_THROW(SendBlocking(std::move(bad_header)), std::invalid_argument);
  server.Stop();
}

}  // namespace
