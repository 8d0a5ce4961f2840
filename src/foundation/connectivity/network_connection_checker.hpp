#pragma once
// The internet reachability probe: a GET of a well-known public page whose
// mark-up always holds a marker text. Address and marker are settings, read
// from "settings/network_connection_checker.json" in the content folder.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/task/task.hpp"

namespace foundation::connectivity {

struct NetworkConnectionCheckerSettings {
  // Reads the JSON record; nothing when the file is missing or does not parse
  // (with a warning), or when it lacks either text (the probe warns when it
  // runs without them).
  static std::optional<NetworkConnectionCheckerSettings> Load(const std::filesystem::path& file);
  // The settings file in the content folder ($MORVASSEL_CONTENT_DIR, or
  // "content" under the working folder).
  static std::filesystem::path DefaultFile();

  std::string probe_url;
  std::string marker;
};

class NetworkConnectionChecker {
 public:
  // Both forms of the probe give up after this long.
  static constexpr int kProbeTimeoutSeconds = 5;
  // The blocking form reads no more of the page than this.
  static constexpr std::size_t kBlockingReadCharacters = 80;

  // True when the probe page answered and its text holds the marker; false on
  // any failure, after at most the probe's 5-second time-out.
  static platform::task::Task<bool> CheckConnectionAsync();
  // The body of a GET of url with a 5-second time-out and one try, or a
  // failure string of the HTTP client.
  static platform::task::Task<std::string> GetHtmlFromUrlAsync(std::string url);

  // The blocking form: runs the probe on the calling thread, without the frame
  // loop, and calls on_check_completed with the answer before it returns.
  static void CheckConnection(const std::function<void(bool)>& on_check_completed);
  // A GET of resource run to its end on the calling thread with the probe's
  // time-out: the first 80 characters of the body when the status is 200 to
  // 298, else empty text. Throws std::invalid_argument for an address that
  // cannot be requested.
  static std::string GetHtmlFromUrl(const std::string& resource);

  // The settings in use, read from the content folder on first use.
  static const NetworkConnectionCheckerSettings& Settings();
  // Replaces the settings (the composition root or a test).
  static void UseSettings(NetworkConnectionCheckerSettings settings);
};

}  // namespace foundation::connectivity
