#pragma once
// A calendar date-time as the phone build keeps it: a count of 100 ns ticks
// since 0001-01-01 00:00:00 in the date's own reckoning, and a kind saying
// whether that reckoning is UTC, local time or unspecified. Its 64-bit binary
// form is what persisted dates store, so the two builds read each other's.

#include <cstdint>
#include <optional>

#include "platform/core/clock.hpp"

namespace foundation::prefs {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // 1970-01-01 00:00:00.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  // 9999-12-31 23:59:59.9999999.
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
  // When the clocks go back a local reading occurs twice; this marks the
  // first (summer time) occurrence, so that the hour after "now" in that night
  // stores the right instant. A reading given by ticks alone is the second.
  bool first_of_repeated_hour = false;

  // The instant as a UTC date, or as a local date under the current TZ.
  static DateTime FromWallTime(platform::core::WallTime instant, DateTimeKind kind);
  // The wall clock's instant now (platform::core::WallNow), as a UTC date and
  // as a local date.
  static DateTime UtcNow();
  static DateTime Now();

  // The 64-bit form: kind in bits 62-63 (UTC 62, local 63), ticks below. A
  // local date keeps its UTC ticks, so it always stores as a negative number.
  int64_t ToBinary() const;
  // The reverse, turning a local date's UTC ticks back into local time under
  // the current TZ. None for data that is no date.
  static std::optional<DateTime> FromBinary(int64_t data);

  bool operator==(const DateTime&) const = default;
};

}  // namespace foundation::prefs
