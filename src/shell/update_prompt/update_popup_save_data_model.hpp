#pragma once
// When the update prompt was last shown, as the preferences keep it: a JSON
// object with the one member "Last Date Showed Update Popup", written
// indented, whose value is the local date and time of the showing in ISO 8601
// with the local offset ("2024-05-01T23:00:00.25+02:00"). The value is read
// back as a local date and time under the current offset.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/clock.hpp"

namespace shell::update_prompt {

// A local date and time: 100 ns ticks since 1970-01-01 00:00 in local
// reckoning, so that calendar fields read straight from it.
struct LocalDateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

  int64_t ticks = 0;

  // The instant in local time under the current TZ.
  static LocalDateTime FromWallTime(platform::core::WallTime instant);
  // Days since 1970-01-01 of the calendar date.
  int64_t Day() const;
  LocalDateTime PlusDays(int days) const { return {ticks + days * kTicksPerDay}; }

  auto operator<=>(const LocalDateTime&) const = default;
};

struct UpdatePopupSaveDataModel {
  static constexpr const char* kMemberName = "Last Date Showed Update Popup";

  platform::core::WallTime lastDateShowedUpdatePopup;

  // The indented JSON text, with the instant written in local time.
  std::string ToJson() const;
  // The local date and time of the stored showing; none for a text that is
  // not such an object (not JSON, null, no member, no date).
  static std::optional<LocalDateTime> ReadLastShowing(std::string_view text);
};

// "2024-05-01T23:00:00.25+02:00": the instant in local time under the current
// TZ, its fraction of up to seven digits without trailing zeros.
std::string FormatLocalIso8601(platform::core::WallTime instant);
// The reverse: an ISO 8601 date and time with an optional fraction and an
// optional offset ("Z" or "+hh:mm"); without an offset it is local time. The
// result is in local time under the current TZ.
std::optional<LocalDateTime> ParseIso8601AsLocal(std::string_view text);

}  // namespace shell::update_prompt
