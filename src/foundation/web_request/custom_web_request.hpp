#pragma once
// The game's HTTP client: GET and JSON POST with a time-out, a number of tries
// and a cancellation token. It never throws for a network failure; it answers
// the response text or one of the failure strings below. One object serves one
// logical request: take a fresh one from CustomWebRequest::Request() each time.
//
// A POST logs its address and its body on every attempt, never a header. In
// the logged body the value of every member whose name ends in "token" (an
// access token, the login token) is masked; a body that names a token but is
// no JSON is not shown at all.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/task/cancellation.hpp"
#include "platform/task/task.hpp"

namespace foundation::web_request {

class CustomWebRequestErrors {
 public:
  // The last allowed attempt failed, for any reason but cancellation.
  static constexpr std::string_view TIMEOUT = "timeout";
  // An attempt failed while the caller's token was cancelled.
  static constexpr std::string_view CANCELLED = "request_cancelled";
  // The backend client's answer when it has no login token; never sent.
  static constexpr std::string_view TOKEN_EMPTY = "token_empty";
};

// Extra request headers in the order they are set; a later entry of the same
// name replaces an earlier one.
using HeaderFields = std::vector<std::pair<std::string, std::string>>;

class ICustomWebRequest {
 public:
  virtual ~ICustomWebRequest() = default;

  virtual platform::task::Task<std::string> SendGetAsync(
      int request_timeout, int request_max_try_count, std::string url,
      platform::task::CancellationToken cancellation_token = {}) = 0;

  virtual platform::task::Task<std::string> SendPostAsync(
      int request_timeout, int request_max_try_count, std::string url, std::string data,
      platform::task::CancellationToken cancellation_token = {}) = 0;

  virtual platform::task::Task<std::string> SendPostWithSpecificHeaderAsync(
      int request_timeout, int request_max_try_count, std::string url, std::string data,
      HeaderFields header_fields, platform::task::CancellationToken cancellation_token = {}) = 0;
};

class CustomWebRequest final : public ICustomWebRequest,
                               public std::enable_shared_from_this<CustomWebRequest> {
 public:
  static std::shared_ptr<ICustomWebRequest> Request();

  platform::task::Task<std::string> SendGetAsync(
      int request_timeout, int request_max_try_count, std::string url,
      platform::task::CancellationToken cancellation_token = {}) override;

  platform::task::Task<std::string> SendPostAsync(
      int request_timeout, int request_max_try_count, std::string url, std::string data,
      platform::task::CancellationToken cancellation_token = {}) override;

  platform::task::Task<std::string> SendPostWithSpecificHeaderAsync(
      int request_timeout, int request_max_try_count, std::string url, std::string data,
      HeaderFields header_fields,
      platform::task::CancellationToken cancellation_token = {}) override;

 private:
  struct Call {
    bool post = false;
    int request_timeout = 0;
    int request_max_try_count = 0;
    std::string url;
    std::string data;
    HeaderFields header_fields;
    platform::task::CancellationToken cancellation_token;
  };

  CustomWebRequest() = default;

  // The coroutine holds the object, so a caller may drop its pointer while the
  // request runs.
  static platform::task::Task<std::string> Run(std::shared_ptr<CustomWebRequest> self, Call call);

  // Attempts made through this object; never reset.
  int _request_try_count = 0;
};

}  // namespace foundation::web_request
