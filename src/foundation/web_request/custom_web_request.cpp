#include "foundation/web_request/custom_web_request.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "platform/core/log.hpp"
#include "platform/net/web_request.hpp"

namespace foundation::web_request {

using platform::core::Log;
using platform::task::CancellationToken;
using platform::task::Task;

namespace {

using nlohmann::ordered_json;

std::string ToLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Access tokens and login tokens by any spelling: "token", "access_token",
// "facebook_access_token", "refreshToken".
bool IsCredentialName(const std::string& name) {
  return ToLower(name).ends_with("token");
}

// Replaces the value of every credential member, at any depth; false when
// there was none to replace.
bool MaskCredentialMembers(ordered_json& value) {
  bool masked = false;
  if (value.is_object()) {
    for (auto& [name, member] : value.items()) {
      bool empty =
          member.is_null() || (member.is_string() && member.get_ref<const std::string&>().empty());
      if (IsCredentialName(name) && !empty) {
        member = "***";
        masked = true;
      } else {
        masked = MaskCredentialMembers(member) || masked;
      }
    }
  } else if (value.is_array()) {
    for (auto& element : value) masked = MaskCredentialMembers(element) || masked;
  }
  return masked;
}

// The request body as the log may show it: unchanged unless it holds a
// credential member, whose value is then masked.
std::string DataForLog(const std::string& data) {
  // Most bodies name no token at all and are logged without being parsed.
  if (ToLower(data).find("token") == std::string::npos) return data;
  ordered_json body = ordered_json::parse(data, nullptr, false);
  if (body.is_discarded()) {
    std::string withheld = std::to_string(data.size());
    withheld.insert(withheld.begin(), '(');
    withheld += " bytes withheld: they name a token but are no JSON)";
    return withheld;
  }
  return MaskCredentialMembers(body) ? body.dump() : data;
}

}  // namespace

std::shared_ptr<ICustomWebRequest> CustomWebRequest::Request() {
  return std::shared_ptr<CustomWebRequest>(new CustomWebRequest());
}

Task<std::string> CustomWebRequest::SendGetAsync(int request_timeout, int request_max_try_count,
                                                 std::string url,
                                                 CancellationToken cancellation_token) {
  Call call;
  call.request_timeout = request_timeout;
  call.request_max_try_count = request_max_try_count;
  call.url = std::move(url);
  call.cancellation_token = std::move(cancellation_token);
  return Run(shared_from_this(), std::move(call));
}

Task<std::string> CustomWebRequest::SendPostAsync(int request_timeout, int request_max_try_count,
                                                  std::string url, std::string data,
                                                  CancellationToken cancellation_token) {
  return SendPostWithSpecificHeaderAsync(request_timeout, request_max_try_count, std::move(url),
                                         std::move(data), {}, std::move(cancellation_token));
}

Task<std::string> CustomWebRequest::SendPostWithSpecificHeaderAsync(
    int request_timeout, int request_max_try_count, std::string url, std::string data,
    HeaderFields header_fields, CancellationToken cancellation_token) {
  Call call;
  call.post = true;
  call.request_timeout = request_timeout;
  call.request_max_try_count = request_max_try_count;
  call.url = std::move(url);
  call.data = std::move(data);
  call.header_fields = std::move(header_fields);
  call.cancellation_token = std::move(cancellation_token);
  return Run(shared_from_this(), std::move(call));
}

Task<std::string> CustomWebRequest::Run(std::shared_ptr<CustomWebRequest> self, Call call) {
  namespace net = platform::net;
  // Each pass is one attempt; a failed one goes round again at once while
  // tries remain, so the first attempt is made even with a count of 0.
  while (true) {
    if (call.post) {
      Log::Info("Request to " + call.url);
      Log::Info("--With Data  " + DataForLog(call.data));
    }
    self->_request_try_count += 1;

    net::WebRequest request =
        call.post ? net::WebRequest::Post(call.url, call.data) : net::WebRequest::Get(call.url);
    if (call.post) {
      request.SetRequestHeader("Content-Type", "application/json");
      for (const auto& [name, value] : call.header_fields) request.SetRequestHeader(name, value);
    }
    request.timeout_seconds = call.request_timeout;

    // A request that cannot be built fails this task here, without a retry.
    net::WebResponse response = co_await net::Send(std::move(request), call.cancellation_token);
    const bool cancelled = call.cancellation_token.IsCancellationRequested();
    if (response.Succeeded() && !cancelled) co_return std::move(response.body);

    if (call.post)
      Log::Error("Error while receiving data from " + call.url + " trace " + response.error);
    if (cancelled) co_return std::string(CustomWebRequestErrors::CANCELLED);
    if (self->_request_try_count < call.request_max_try_count) continue;
    co_return std::string(CustomWebRequestErrors::TIMEOUT);
  }
}

}  // namespace foundation::web_request
