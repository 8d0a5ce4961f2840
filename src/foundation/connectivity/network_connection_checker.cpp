#include "foundation/connectivity/network_connection_checker.hpp"

#include "platform/core/content_folder.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <exception>
#include <fstream>

#include "foundation/web_request/custom_web_request.hpp"
#include "platform/core/log.hpp"

namespace foundation::connectivity {

using platform::core::Log;
using platform::task::Task;

namespace {

constexpr int kProbeTries = 1;

std::optional<NetworkConnectionCheckerSettings>& CurrentSettings() {
  static std::optional<NetworkConnectionCheckerSettings> settings;
  return settings;
}

}  // namespace

std::optional<NetworkConnectionCheckerSettings> NetworkConnectionCheckerSettings::Load(
    const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Warning("Network connection checker settings not found: " + file.string());
    return std::nullopt;
  }
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Warning("Network connection checker settings do not parse: " + file.string());
    return std::nullopt;
  }
  auto text = [&json](const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  NetworkConnectionCheckerSettings settings;
  settings.probe_url = text("probe_url");
  settings.marker = text("marker");
  // An empty marker would let any answer, failure strings included, pass.
  if (settings.probe_url.empty() || settings.marker.empty()) {
    Log::Warning("Network connection checker settings need a probe_url and a marker: " +
                 file.string());
    return std::nullopt;
  }
  return settings;
}

std::filesystem::path NetworkConnectionCheckerSettings::DefaultFile() {
  return platform::core::SettingsFile("network_connection_checker.json");
}

const NetworkConnectionCheckerSettings& NetworkConnectionChecker::Settings() {
  auto& settings = CurrentSettings();
  if (!settings) {
    settings =
        NetworkConnectionCheckerSettings::Load(NetworkConnectionCheckerSettings::DefaultFile())
            .value_or(NetworkConnectionCheckerSettings{});
  }
  return *settings;
}

void NetworkConnectionChecker::UseSettings(NetworkConnectionCheckerSettings settings) {
  CurrentSettings() = std::move(settings);
}

Task<std::string> NetworkConnectionChecker::GetHtmlFromUrlAsync(std::string url) {
  co_return co_await web_request::CustomWebRequest::Request()->SendGetAsync(
      kProbeTimeoutSeconds, kProbeTries, std::move(url));
}

Task<bool> NetworkConnectionChecker::CheckConnectionAsync() {
  // Copied, so that new settings mid-probe do not change this probe.
  NetworkConnectionCheckerSettings settings = Settings();
  if (settings.probe_url.empty() || settings.marker.empty()) {
    Log::Warning("Network connection checker has no probe address or marker");
    co_return false;
  }
  std::string html;
  try {
    html = co_await GetHtmlFromUrlAsync(settings.probe_url);
  } catch (const std::exception& error) {
    Log::Warning(std::string("Network connection probe failed: ") + error.what());
    co_return false;
  }
  co_return !html.empty() && html.find(settings.marker) != std::string::npos;
}

}  // namespace foundation::connectivity
