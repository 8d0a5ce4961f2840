/*
 * Stores the moment of the last showing as JSON and reads it back as local time. Writing goes from
 * ToJson through FormatLocalIso8601, reading from ReadLastShowing through ParseIso8601AsLocal, and
 * both count in ticks of 100 nanoseconds since 1970. The calendar helpers at the top turn day
 * numbers into dates and back. Text that cannot be read gives an empty result, not an exception.
 */
#include "shell/update_prompt/update_popup_save_data_model.hpp"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace shell::update_prompt {
namespace {

using platform::core::WallTime;

// Days since 1970-01-01 of a proleptic Gregorian date, and back
// (H. Hinnant's civil-date algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end. For 2024-03-01 era is 5, yoe 24, doy 0 and doe 8766, which gives day
  // 19783.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The -3 becomes unsigned and wraps, but so does the sum, so March still comes out as 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
  int64_t year;
  unsigned month;
  unsigned day;
};

Civil CivilFromDays(int64_t z) {
  z += 719468;
  // Negative day numbers are shifted first because division rounds towards zero; era must round
  // down to keep doe from 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. For day 19783, doe 8766 becomes 8760 and yoe
  // 24, the inverse of the example above.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

// Rounds down where plain division rounds towards zero: one tick before 1970 belongs to day -1,
// not to day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int64_t UtcTicks(WallTime instant) {
  using namespace std::chrono;
  return duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(instant.time_since_epoch())
      .count();
}

WallTime FromUtcTicks(int64_t ticks) {
  using namespace std::chrono;
  return WallTime(
      duration_cast<system_clock::duration>(duration<int64_t, std::ratio<1, 10'000'000>>(ticks)));
}

// Checks the length before it reads. On failure out may hold part of a number, so it counts only
// after true.
bool Digits(std::string_view text, size_t at, size_t count, int64_t& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

LocalDateTime LocalDateTime::FromWallTime(WallTime instant) {
  // The offset is asked for the given instant, not for the present, so a change to summer time in
  // between does not shift an older time.
  return {UtcTicks(instant) + platform::core::LocalUtcOffsetSeconds(instant) * kTicksPerSecond};
}

int64_t LocalDateTime::Day() const {
  return FloorDiv(ticks, kTicksPerDay);
}

std::string FormatLocalIso8601(WallTime instant) {
  // One offset serves both the shifted clock time and the suffix, so the text always names the
  // instant it came from.
  int64_t offset = platform::core::LocalUtcOffsetSeconds(instant);
  int64_t local = UtcTicks(instant) + offset * LocalDateTime::kTicksPerSecond;
  int64_t day = FloorDiv(local, LocalDateTime::kTicksPerDay);
  int64_t in_day = local - day * LocalDateTime::kTicksPerDay;
  Civil date = CivilFromDays(day);
  int64_t seconds = in_day / LocalDateTime::kTicksPerSecond;
  int64_t fraction = in_day % LocalDateTime::kTicksPerSecond;
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld",
                static_cast<long long>(date.year), date.month, date.day,
                static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60));
  std::string out = text;
  if (fraction != 0) {
    char digits[16];
    // Padding to seven digits keeps the leading zeros: 500 ticks must read .00005, not .5. Closing
    // zeros are then cut.
    std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(fraction));
    std::string part = digits;
    while (!part.empty() && part.back() == '0') part.pop_back();
    out += "." + part;
  }
  // The sign is written apart and the magnitude divided, so -12600 seconds gives -03:30 without a
  // second minus in the minutes.
  int64_t minutes = (offset < 0 ? -offset : offset) / 60;
  std::snprintf(text, sizeof text, "%c%02lld:%02lld", offset < 0 ? '-' : '+',
                static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
  return out + text;
}

std::optional<LocalDateTime> ParseIso8601AsLocal(std::string_view text) {
  int64_t year, month, day, hour, minute, second;
  // The length test must come before the fixed positions are read, the last of which lies inside
  // the 19 characters of date and time.
  if (!Digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' ||
      !Digits(text, 5, 2, month) || text[7] != '-' || !Digits(text, 8, 2, day) || text[10] != 'T' ||
      !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute) ||
      text[16] != ':' || !Digits(text, 17, 2, second))
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // A day the month does not have comes back as another date.
  Civil check = CivilFromDays(days);
  // For example, 2023-02-30 comes back as 2 March and is refused.
  if (check.month != month || check.day != day) return std::nullopt;
  size_t at = 19;
  int64_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // Digits past the seventh are read over but not counted, as a tick is no finer. Shorter
      // fractions are filled up below: .5 becomes 5000000 ticks.
      if (at - start < 7) fraction = fraction * 10 + (text[at] - '0');
      ++at;
    }
    if (at == start) return std::nullopt;
    for (size_t n = at - start; n < 7; ++n) fraction *= 10;
  }
  int64_t wall = days * LocalDateTime::kTicksPerDay +
                 (hour * 3600 + minute * 60 + second) * LocalDateTime::kTicksPerSecond + fraction;
  // Without an offset the text is already taken as local time.
  if (at == text.size()) return LocalDateTime{wall};
  int64_t offset_seconds = 0;
  if (text[at] == 'Z' && at + 1 == text.size()) {
    offset_seconds = 0;
  } else if ((text[at] == '+' || text[at] == '-') && at + 6 == text.size() && text[at + 3] == ':') {
    int64_t oh, om;
    if (!Digits(text, at + 1, 2, oh) || !Digits(text, at + 4, 2, om) || oh > 23 || om > 59)
      return std::nullopt;
    offset_seconds = (oh * 3600 + om * 60) * (text[at] == '-' ? -1 : 1);
  } else {
    return std::nullopt;
  }
  // Goes through the instant, so the answer is in this device's zone. 23:30 at +02:00, read where
  // the offset is +05:00, becomes 02:30 on the next day, which can change the calendar day that
  // the prompt's rule compares.
  WallTime instant = FromUtcTicks(wall - offset_seconds * LocalDateTime::kTicksPerSecond);
  return LocalDateTime::FromWallTime(instant);
}

std::string UpdatePopupSaveDataModel::ToJson() const {
  nlohmann::ordered_json json;
  json[kMemberName] = FormatLocalIso8601(lastDateShowedUpdatePopup);
  return json.dump(2);
}

std::optional<LocalDateTime> UpdatePopupSaveDataModel::ReadLastShowing(std::string_view text) {
  // The last argument turns parse exceptions off; broken text comes back as a discarded value,
  // tested next.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  auto member = json.find(kMemberName);
  if (member == json.end() || !member->is_string()) return std::nullopt;
  return ParseIso8601AsLocal(member->get<std::string>());
}

}  // namespace shell::update_prompt
