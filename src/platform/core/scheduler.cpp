#include "platform/core/scheduler.hpp"

#include <utility>

namespace platform::core {

FrameScheduler::~FrameScheduler() {
  Shutdown();
}

FrameScheduler::Id FrameScheduler::Add(Poll fn, int64_t frame) {
  if (shut_down_) return 0;
  Id id = next_id_++;
  entries_.emplace(id, Entry{std::move(fn), frame});
  return id;
}

FrameScheduler::Id FrameScheduler::PostNextFrame(Callback callback) {
  Id id = Add(
      [cb = std::move(callback)] {
        cb();
        return true;
      },
      frame_);
  if (id) next_frame_.push_back(id);
  return id;
}

FrameScheduler::Id FrameScheduler::PostDelay(double seconds, TimeKind kind, Callback callback) {
  Id id = Add(
      [cb = std::move(callback)] {
        cb();
        return true;
      },
      frame_);
  if (!id) return 0;
  double base = times_.Now(kind);
  if (seconds < 0) seconds = 0;
  delays_[static_cast<int>(kind)].push(Timed{base + seconds, id, frame_});
  return id;
}

FrameScheduler::Id FrameScheduler::AddPoll(Poll poll) {
  Id id = Add(std::move(poll), frame_);
  if (id) polls_.push_back(id);
  return id;
}

bool FrameScheduler::Cancel(Id id) {
  if (id != 0 && id == running_) {
    bool was = !running_cancelled_;
    running_cancelled_ = true;
    return was;
  }
  auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  // Destroy the callback only after the map is consistent again: its captures
  // may schedule or cancel in turn.
  auto node = entries_.extract(it);
  return true;
}

bool FrameScheduler::IsPending(Id id) const {
  return entries_.count(id) > 0 || (id != 0 && id == running_ && !running_cancelled_);
}

void FrameScheduler::RunEntry(Id id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Poll fn = std::move(it->second.fn);
  int64_t frame = it->second.frame;
  entries_.erase(it);

  Id outer = std::exchange(running_, id);
  bool outer_cancelled = std::exchange(running_cancelled_, false);
  bool done = fn();
  bool cancelled = running_cancelled_;
  running_ = outer;
  running_cancelled_ = outer_cancelled;

  if (!done && !cancelled && !shut_down_) entries_.emplace(id, Entry{std::move(fn), frame});
}

void FrameScheduler::RunDue(Heap& heap, double now, int64_t frame) {
  std::vector<Timed> deferred;
  while (!heap.empty() && heap.top().due <= now) {
    Timed t = heap.top();
    heap.pop();
    if (!entries_.count(t.id)) continue;
    if (t.frame >= frame) {
      deferred.push_back(t);
      continue;
    }
    RunEntry(t.id);
  }
  for (auto& t : deferred) heap.push(t);
}

void FrameScheduler::RunUpdatePhase(const FrameTimes& now) {
  if (shut_down_) return;
  frame_ = now.frame;
  times_ = now;

  // Next-frame callbacks scheduled before this frame.
  {
    std::vector<Id> batch;
    batch.swap(next_frame_);
    for (Id id : batch) {
      auto it = entries_.find(id);
      if (it == entries_.end()) continue;
      if (it->second.frame >= frame_) {
        next_frame_.push_back(id);
        continue;
      }
      RunEntry(id);
    }
  }

  // Polls, in the order they were added; those added during this frame wait.
  {
    std::vector<Id> batch;
    batch.swap(polls_);
    for (Id id : batch) {
      auto it = entries_.find(id);
      if (it == entries_.end()) continue;
      if (it->second.frame < frame_) RunEntry(id);
    }
    // Keep the survivors first, then anything added while running.
    std::vector<Id> kept;
    kept.reserve(batch.size() + polls_.size());
    for (Id id : batch)
      if (entries_.count(id)) kept.push_back(id);
    for (Id id : polls_)
      if (entries_.count(id)) kept.push_back(id);
    polls_.swap(kept);
  }

  for (TimeKind kind : {TimeKind::Scaled, TimeKind::Unscaled, TimeKind::Realtime})
    RunDue(delays_[static_cast<int>(kind)], now.Now(kind), frame_);
}

void FrameScheduler::Shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  auto entries = std::move(entries_);
  entries_.clear();
  next_frame_.clear();
  polls_.clear();
  for (auto& heap : delays_) heap = Heap();
  // entries is destroyed here; callbacks that own suspended work release it.
}

}  // namespace platform::core
