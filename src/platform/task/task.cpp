#include "platform/task/task.hpp"

#include "platform/core/log.hpp"
#include "platform/task/awaiters.hpp"

namespace platform::task {
namespace detail {

void LogTaskException(const std::exception_ptr& error, bool unobserved) {
  std::string what = "unknown exception";
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  core::Log::Error(std::string(unobserved ? "Unobserved task exception: "
                                          : "Unhandled exception in a forgotten task: ") +
                   what);
}

}  // namespace detail

void NextFrameAwaiter::await_suspend(std::coroutine_handle<> h) const {
  auto owner = detail::Own(h);
  core::Engine::Current().Scheduler().PostNextFrame([owner] { owner->Resume(); });
}

void DelayFrameAwaiter::await_suspend(std::coroutine_handle<> h) const {
  auto owner = detail::Own(h);
  core::Engine::Current().Scheduler().AddPoll([owner, remaining = frames, token = token]() mutable {
    if (token.IsCancellationRequested() || --remaining <= 0) {
      owner->Resume();
      return true;
    }
    return false;
  });
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> h) const {
  auto owner = detail::Own(h);
  auto& scheduler = core::Engine::Current().Scheduler();
  if (!token.CanBeCanceled()) {
    scheduler.PostDelay(seconds, kind, [owner] { owner->Resume(); });
    return;
  }
  double due = core::Engine::Current().Now(kind) + (seconds > 0 ? seconds : 0);
  scheduler.AddPoll([owner, due, kind = kind, token = token] {
    if (token.IsCancellationRequested() || core::Engine::Current().Now(kind) >= due) {
      owner->Resume();
      return true;
    }
    return false;
  });
}

void WaitUntilAwaiter::await_suspend(std::coroutine_handle<> h) const {
  auto owner = detail::Own(h);
  core::Engine::Current().Scheduler().AddPoll(
      [owner, condition = condition, token = token, error = error] {
        bool done = token.IsCancellationRequested();
        if (!done) {
          try {
            done = condition();
          } catch (...) {
            *error = std::current_exception();
            done = true;
          }
        }
        if (done) owner->Resume();
        return done;
      });
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  TaskCompletionSource<void> all;
  auto remaining = std::make_shared<size_t>(tasks.size());
  auto finish = [all, tasks, remaining] {
    if (--*remaining > 0) return;
    for (auto& t : tasks) {
      if (t.IsFaulted()) {
        all.TrySetException(t.Exception());
        return;
      }
    }
    for (auto& t : tasks) {
      if (t.IsCanceled()) {
        all.TrySetCanceled();
        return;
      }
    }
    all.TrySetResult();
  };
  if (tasks.empty()) return CompletedTask();
  for (auto& t : tasks) t.ContinueWith(finish);
  return all.GetTask();
}

}  // namespace platform::task
