#pragma once
// Callbacks the frame loop runs in its update phase: on the next frame, after a
// delay on one of the three clocks, or once per frame until a poll says done.
// Nothing runs in the frame that scheduled it: the earliest is the next frame.
// Main thread only.

#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

namespace platform::core {

enum class TimeKind {
  Scaled,    // game time: stops while the time scale is 0
  Unscaled,  // frame time ignoring the time scale
  Realtime,  // time since start-up
};

// Each clock's reading, taken once as a frame starts. It is the one "now" of
// every time kind: delays, timers and awaiters posted and checked anywhere in
// the frame all measure from it, so they agree on when they are due.
struct FrameTimes {
  int64_t frame = 0;
  double scaled = 0;
  double unscaled = 0;
  double realtime = 0;

  double Now(TimeKind kind) const {
    switch (kind) {
      case TimeKind::Scaled:
        return scaled;
      case TimeKind::Unscaled:
        return unscaled;
      case TimeKind::Realtime:
        return realtime;
    }
    return scaled;
  }
};

class FrameScheduler {
 public:
  using Callback = std::function<void()>;
  // Returns true when it is done and must not be called again.
  using Poll = std::function<bool()>;
  using Id = uint64_t;

  FrameScheduler() = default;
  FrameScheduler(const FrameScheduler&) = delete;
  FrameScheduler& operator=(const FrameScheduler&) = delete;
  ~FrameScheduler();

  Id PostNextFrame(Callback callback);
  Id PostDelay(double seconds, TimeKind kind, Callback callback);
  Id AddPoll(Poll poll);
  // Drops a pending callback at once; false when it already ran or was unknown.
  bool Cancel(Id id);
  bool IsPending(Id id) const;
  size_t PendingCount() const { return entries_.size(); }

  // Called by the engine once per frame, after the per-frame callbacks.
  void RunUpdatePhase(const FrameTimes& now);
  // Drops everything; later posts are ignored. Used when the engine goes away.
  void Shutdown();

 private:
  struct Timed {
    double due;
    Id id;
    int64_t frame;
    bool operator>(const Timed& other) const {
      return due != other.due ? due > other.due : id > other.id;
    }
  };
  struct Entry {
    Poll fn;
    int64_t frame;
  };
  using Heap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

  Id Add(Poll fn, int64_t frame);
  // Runs the entry once; keeps it when it asks to be called again.
  void RunEntry(Id id);
  void RunDue(Heap& heap, double now, int64_t frame);

  Id next_id_ = 1;
  int64_t frame_ = 0;  // the frame being run, or the last one
  FrameTimes times_;
  bool shut_down_ = false;
  Id running_ = 0;
  bool running_cancelled_ = false;
  std::unordered_map<Id, Entry> entries_;
  std::vector<Id> next_frame_;
  std::vector<Id> polls_;
  Heap delays_[3];
};

}  // namespace platform::core
