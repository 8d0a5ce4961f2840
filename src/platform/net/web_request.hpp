#pragma once
// Web requests over HTTP and HTTPS, driven by the frame loop of the current
// engine on the main thread: GET and raw-body POST, request headers replaced by
// name, a whole-request time-out, abort on cancellation, redirects to http and
// https only and capped, TLS verification, decoding of gzip and deflate bodies
// and a cap on what a response may buffer.
//
// A request that carries headers of its own follows a redirect only to its
// own scheme, host and port; a redirect anywhere else ends the transfer as a
// connection error, so neither those headers nor the body reach another
// server. A compressed body that stops before its stream ends is a
// data-processing error, whatever length the response declared.
//
// The transfers of an engine share one connection pool that lives as long as
// the engine; a transfer still running when the engine goes away is dropped,
// and whatever awaits it is destroyed with it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/task/cancellation.hpp"
#include "platform/task/task.hpp"

namespace platform::net {

enum class HttpMethod { Get, Post };

// How a transfer ended.
enum class WebRequestResult {
  Success,              // completed with a status below 400
  ConnectionError,      // no answer: refused, unreachable, timed out, TLS refused
  ProtocolError,        // an answer with a status of 400 or above
  DataProcessingError,  // an answer that could not be taken: too large, badly encoded
  Aborted,              // cancelled by the caller
};

struct HttpHeader {
  std::string name;
  std::string value;
};

inline constexpr size_t kDefaultMaxResponseBytes = 8 * 1024 * 1024;
inline constexpr int kDefaultMaxRedirects = 10;

struct WebRequest {
  static WebRequest Get(std::string url);
  static WebRequest Post(std::string url, std::string body);

  // A header of the same name, in any case, replaces the earlier one.
  void SetRequestHeader(std::string name, std::string value);
  std::optional<std::string> RequestHeader(std::string_view name) const;

  HttpMethod method = HttpMethod::Get;
  std::string url;
  // Sent as is for POST.
  std::string body;
  std::vector<HttpHeader> headers;
  // The whole transfer, connection to last byte; 0 or less waits for ever.
  double timeout_seconds = 0;
  // Headers and decoded body together; a larger response fails the transfer.
  size_t max_response_bytes = kDefaultMaxResponseBytes;
  int max_redirects = kDefaultMaxRedirects;
};

struct WebResponse {
  bool Succeeded() const { return result == WebRequestResult::Success; }
  // The first response header of that name, in any case.
  std::optional<std::string> Header(std::string_view name) const;

  WebRequestResult result = WebRequestResult::ConnectionError;
  long status_code = 0;
  // Decoded; kept for error statuses too, dropped when over the cap.
  std::string body;
  // Of the final response, after redirects.
  std::vector<HttpHeader> headers;
  // Empty on success; never holds a request header.
  std::string error;
};

// Starts the transfer on the current engine. The task fails with
// std::invalid_argument when the request cannot be built (an address that does
// not parse or is not http or https, a header that is not a valid field);
// every network outcome, cancellation included, is a WebResponse.
task::Task<WebResponse> Send(WebRequest request, task::CancellationToken token = {});

// Runs the transfer to its end on the calling thread, on a handle of its own
// and with the same rules as Send; needs no engine and blocks for up to the
// request's time-out. Throws std::invalid_argument when the request cannot be
// built; every network outcome is a WebResponse.
WebResponse SendBlocking(WebRequest request);

// Transfers of the current engine that have not ended.
size_t PendingRequestCount();

// Blocks until a transfer of the current engine has socket activity or a timer
// of its own is due, at most max_ms; returns at once when nothing is pending.
// Lets a headless loop or a test wait between frames without spinning.
void WaitForNetworkActivity(int max_ms);

// Steps frames of the engine's manual clock until done() holds, waiting a few
// milliseconds on the sockets between frames; false when max_wall_seconds of
// real time passed first.
bool StepFramesUntil(core::Engine& engine, const std::function<bool()>& done,
                     double max_wall_seconds = 10);

}  // namespace platform::net
