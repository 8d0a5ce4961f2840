#include "foundation/prefs/date_time.hpp"

#include <algorithm>
#include <ctime>

#include "platform/core/engine.hpp"

namespace foundation::prefs {
namespace {

constexpr uint64_t kUtcMask = uint64_t{1} << 62;
constexpr uint64_t kLocalMask = uint64_t{1} << 63;
constexpr uint64_t kTicksMask = kUtcMask - 1;
constexpr int64_t kTicksCeiling = int64_t{1} << 62;

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Offset of local time from UTC at a UTC instant given in ticks, in ticks.
// Works on time_t seconds, which cover every year a date can hold.
int64_t OffsetAtUtc(int64_t utc_ticks) {
  std::time_t seconds = static_cast<std::time_t>(
      FloorDiv(utc_ticks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond));
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  return static_cast<int64_t>(local.tm_gmtoff) * DateTime::kTicksPerSecond;
}

// The offsets under which a local reading names a real instant, largest (so
// earliest instant) first: none in the gap when the clocks go forward, two in
// the hour that repeats when they go back, one otherwise. Zone rules never
// change twice within a day, so the offsets a day either side are the only
// candidates.
struct LocalOffsets {
  int64_t offsets[2] = {0, 0};
  int count = 0;
};

LocalOffsets OffsetsAtLocal(int64_t local_ticks) {
  int64_t before = OffsetAtUtc(local_ticks - DateTime::kTicksPerDay);
  int64_t after = OffsetAtUtc(local_ticks + DateTime::kTicksPerDay);
  LocalOffsets out;
  for (int64_t offset : {std::max(before, after), std::min(before, after)}) {
    if (out.count == 1 && out.offsets[0] == offset) continue;
    if (OffsetAtUtc(local_ticks - offset) == offset) out.offsets[out.count++] = offset;
  }
  if (out.count == 0) out.offsets[out.count++] = before;
  return out;
}

// The UTC instant a local date names.
int64_t LocalToUtc(const DateTime& local) {
  LocalOffsets found = OffsetsAtLocal(local.ticks);
  int pick = found.count == 2 && !local.first_of_repeated_hour ? 1 : 0;
  return local.ticks - found.offsets[pick];
}

DateTime UtcToLocal(int64_t utc_ticks) {
  int64_t offset = OffsetAtUtc(utc_ticks);
  DateTime local{utc_ticks + offset, DateTimeKind::Local};
  LocalOffsets found = OffsetsAtLocal(local.ticks);
  local.first_of_repeated_hour = found.count == 2 && offset == found.offsets[0];
  return local;
}

}  // namespace

DateTime DateTime::FromWallTime(platform::core::WallTime instant, DateTimeKind kind) {
  using namespace std::chrono;
  int64_t since_epoch =
      duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(instant.time_since_epoch())
          .count();
  int64_t utc = kUnixEpochTicks + since_epoch;
  if (kind == DateTimeKind::Local) return UtcToLocal(utc);
  return {utc, kind};
}

DateTime DateTime::UtcNow() {
  return FromWallTime(platform::core::WallNow(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  return FromWallTime(platform::core::WallNow(), DateTimeKind::Local);
}

int64_t DateTime::ToBinary() const {
  if (kind == DateTimeKind::Local) {
    int64_t utc = LocalToUtc(*this);
    if (utc < 0) utc += kTicksCeiling;
    return static_cast<int64_t>((static_cast<uint64_t>(utc) & kTicksMask) | kLocalMask);
  }
  uint64_t bits = static_cast<uint64_t>(ticks) & kTicksMask;
  if (kind == DateTimeKind::Utc) bits |= kUtcMask;
  return static_cast<int64_t>(bits);
}

std::optional<DateTime> DateTime::FromBinary(int64_t data) {
  auto bits = static_cast<uint64_t>(data);
  auto ticks = static_cast<int64_t>(bits & kTicksMask);
  if (bits & kLocalMask) {
    // UTC ticks below zero were stored at the top of the range.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    DateTime local = UtcToLocal(ticks);
    if (local.ticks < 0 || local.ticks > kMaxTicks) return std::nullopt;
    return local;
  }
  if (ticks > kMaxTicks) return std::nullopt;
  return DateTime{ticks, (bits & kUtcMask) ? DateTimeKind::Utc : DateTimeKind::Unspecified};
}

}  // namespace foundation::prefs
