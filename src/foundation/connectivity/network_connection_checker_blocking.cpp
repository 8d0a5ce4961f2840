// The blocking form of the connectivity probe: one GET on its own transfer,
// run to its end on the calling thread.

#include <exception>

#include "foundation/connectivity/network_connection_checker.hpp"
#include "platform/core/log.hpp"
#include "platform/net/web_request.hpp"

namespace foundation::connectivity {

using platform::core::Log;

namespace {

// The text up to its count-th UTF-8 character, never cutting one in two.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (seen == count) return text.substr(0, i);
    ++seen;
  }
  return text;
}

}  // namespace

std::string NetworkConnectionChecker::GetHtmlFromUrl(const std::string& resource) {
  auto request = platform::net::WebRequest::Get(resource);
  request.timeout_seconds = kProbeTimeoutSeconds;
  platform::net::WebResponse response = platform::net::SendBlocking(std::move(request));
  if (!response.Succeeded() || response.status_code < 200 || response.status_code > 298) return {};
  return FirstCharacters(response.body, kBlockingReadCharacters);
}

void NetworkConnectionChecker::CheckConnection(
    const std::function<void(bool)>& on_check_completed) {
  // Copied, so that the callback changing the settings does not touch them.
  NetworkConnectionCheckerSettings settings = Settings();
  bool reachable = false;
  if (settings.probe_url.empty() || settings.marker.empty()) {
    Log::Warning("Network connection checker has no probe address or marker");
  } else {
    try {
      std::string html = GetHtmlFromUrl(settings.probe_url);
      reachable = !html.empty() && html.find(settings.marker) != std::string::npos;
    } catch (const std::exception& error) {
      Log::Warning(std::string("Network connection probe failed: ") + error.what());
    }
  }
  if (on_check_completed) on_check_completed(reachable);
}

}  // namespace foundation::connectivity
