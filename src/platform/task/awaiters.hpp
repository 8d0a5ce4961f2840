#pragma once
// Awaitables on the frame loop of the current engine: the next frame, a number
// of frames, delays on the scaled, unscaled or real clock, and conditions
// tested once per frame (first at the next frame's update). Each takes an
// optional cancellation token; a cancelled wait resumes at the next frame and
// throws OperationCanceledException.

#include <functional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/task/task.hpp"

namespace platform::task {

namespace detail {

// Resumes a coroutine from a frame poll, with an optional exception.
struct PollAwaiterBase {
  CancellationToken token;
  std::shared_ptr<std::exception_ptr> error = std::make_shared<std::exception_ptr>();
  bool await_ready() const noexcept { return false; }
  void await_resume() const {
    if (*error) std::rethrow_exception(*error);
    token.ThrowIfCancellationRequested();
  }
};

}  // namespace detail

struct NextFrameAwaiter : detail::PollAwaiterBase {
  void await_suspend(std::coroutine_handle<> h) const;
};

struct DelayFrameAwaiter : detail::PollAwaiterBase {
  int frames = 1;
  void await_suspend(std::coroutine_handle<> h) const;
};

struct DelayAwaiter : detail::PollAwaiterBase {
  double seconds = 0;
  core::TimeKind kind = core::TimeKind::Scaled;
  void await_suspend(std::coroutine_handle<> h) const;
};

struct WaitUntilAwaiter : detail::PollAwaiterBase {
  std::function<bool()> condition;
  void await_suspend(std::coroutine_handle<> h) const;
};

inline NextFrameAwaiter NextFrame(CancellationToken token = {}) {
  NextFrameAwaiter a;
  a.token = std::move(token);
  return a;
}
inline NextFrameAwaiter Yield(CancellationToken token = {}) {
  return NextFrame(std::move(token));
}

// Resumes after the given number of frames (at least one).
inline DelayFrameAwaiter DelayFrame(int frames, CancellationToken token = {}) {
  DelayFrameAwaiter a;
  a.token = std::move(token);
  a.frames = frames < 1 ? 1 : frames;
  return a;
}

inline DelayAwaiter Delay(double seconds, core::TimeKind kind = core::TimeKind::Scaled,
                          CancellationToken token = {}) {
  DelayAwaiter a;
  a.token = std::move(token);
  a.seconds = seconds;
  a.kind = kind;
  return a;
}
inline DelayAwaiter Delay(double seconds, CancellationToken token) {
  return Delay(seconds, core::TimeKind::Scaled, std::move(token));
}
// Delay in milliseconds on scaled time.
inline DelayAwaiter DelayMs(int milliseconds, CancellationToken token = {}) {
  return Delay(milliseconds / 1000.0, core::TimeKind::Scaled, std::move(token));
}

inline WaitUntilAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token = {}) {
  WaitUntilAwaiter a;
  a.token = std::move(token);
  a.condition = std::move(condition);
  return a;
}
inline WaitUntilAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token = {}) {
  return WaitUntil([c = std::move(condition)] { return !c(); }, std::move(token));
}

// Completes when every task has ended; then rethrows the first failure in list
// order, or reports cancellation when any was cancelled.
Task<void> WhenAll(std::vector<Task<void>> tasks);

}  // namespace platform::task
