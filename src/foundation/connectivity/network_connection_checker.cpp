#include "foundation/connectivity/network_connection_checker.hpp"

#include <exception>

#include "foundation/settings/settings_file.hpp"
#include "foundation/web_request/custom_web_request.hpp"
#include "platform/core/log.hpp"

namespace foundation::connectivity {

using platform::core::Log;
using platform::task::Task;

namespace {

constexpr int kProbeTries = 1;

// The record's name in the warnings about its file and fields.
constexpr const char* kSettingsType = "NetworkConnectionCheckerSettings";

std::optional<NetworkConnectionCheckerSettings>& CurrentSettings() {
  static std::optional<NetworkConnectionCheckerSettings> settings;
  return settings;
}

}  // namespace

std::optional<NetworkConnectionCheckerSettings> NetworkConnectionCheckerSettings::Load(
    const std::filesystem::path& file) {
  auto json = foundation::settings::ReadSettingsObject(file, kSettingsType);
  if (!json) return std::nullopt;
  foundation::settings::SettingsFields fields(*json, kSettingsType);
  NetworkConnectionCheckerSettings settings;
  fields.Read("probe_url", settings.probe_url);
  fields.Read("marker", settings.marker);
  // An empty marker would let any answer, failure strings included, pass. The
  // probe itself says so when it finds no usable settings.
  if (settings.probe_url.empty() || settings.marker.empty()) return std::nullopt;
  return settings;
}

std::filesystem::path NetworkConnectionCheckerSettings::DefaultFile() {
  return foundation::settings::SettingsFile("network_connection_checker.json");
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
