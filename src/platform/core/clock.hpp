#pragma once
// Two clocks: a monotonic one that drives frame time, and a wall clock for
// calendar dates. Both have a manual form that tests advance by hand. Code
// reads "now" through the engine, never from these directly: the frame's
// reading of each time kind (Engine::Now, the Time facade) and the wall
// clock's instant (WallNow).

#include <chrono>
#include <cstdint>
#include <thread>

namespace platform::core {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a monotonic scale with an arbitrary origin.
  virtual double Seconds() const = 0;
  // Waits until the clock reads the given seconds; the frame loop's pacing
  // calls it. A clock that tests drive never waits.
  virtual void SleepUntil(double seconds) = 0;
};

class SteadyClock final : public Clock {
 public:
  double Seconds() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  void SleepUntil(double seconds) override {
    using namespace std::chrono;
    std::this_thread::sleep_until(
        steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(seconds))));
  }
};

class ManualClock final : public Clock {
 public:
  double Seconds() const override { return seconds_; }
  void SleepUntil(double) override {}
  void Advance(double seconds) { seconds_ += seconds; }
  void Set(double seconds) { seconds_ = seconds; }

 private:
  double seconds_ = 0;
};

using WallTime = std::chrono::system_clock::time_point;

class WallClock {
 public:
  virtual ~WallClock() = default;
  // The current instant (UTC); local dates come from it and the local offset.
  virtual WallTime Now() const = 0;
};

class SystemWallClock final : public WallClock {
 public:
  WallTime Now() const override { return std::chrono::system_clock::now(); }
};

class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(WallTime start = WallTime{}) : now_(start) {}
  WallTime Now() const override { return now_; }
  void Set(WallTime t) { now_ = t; }
  template <class Rep, class Period>
  void Advance(std::chrono::duration<Rep, Period> d) {
    now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
  }

 private:
  WallTime now_;
};

// Offset of local time from UTC at the given instant, in seconds (honours TZ).
int64_t LocalUtcOffsetSeconds(WallTime at);

}  // namespace platform::core
