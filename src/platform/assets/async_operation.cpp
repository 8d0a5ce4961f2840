#include "platform/assets/async_operation.hpp"

#include <utility>

namespace platform::assets::detail {

void Operation::WhenDone(Waiter waiter) {
  if (done_ || released_)
    waiter(*this);
  else
    waiters_.push_back(std::move(waiter));
}

void Operation::Succeed(std::shared_ptr<void> result) {
  if (done_ || released_) return;
  done_ = true;
  status_ = AsyncOperationStatus::Succeeded;
  result_ = std::move(result);
  RunWaiters();
}

void Operation::Fail(std::string error) {
  if (done_ || released_) return;
  done_ = true;
  status_ = AsyncOperationStatus::Failed;
  error_ = std::move(error);
  RunWaiters();
}

void Operation::Release() {
  if (released_) return;
  released_ = true;
  result_.reset();
  if (!done_) {
    RunWaiters();
    return;
  }
  if (auto release = std::exchange(on_release, nullptr)) release(*this);
}

void Operation::CompleteNow() {
  if (done_ || released_) return;
  if (auto run = std::exchange(run_now, nullptr)) run();
}

void Operation::Invalidate() {
  released_ = true;
  result_.reset();
  on_release = nullptr;
  run_now = nullptr;
  // Dropping a waiter may end a coroutine whose clean-up touches this load.
  auto waiters = std::move(waiters_);
  waiters_.clear();
}

void Operation::RunWaiters() {
  // A waiter may resume code that releases this very load.
  auto waiters = std::move(waiters_);
  waiters_.clear();
  for (auto& waiter : waiters) waiter(*this);
}

}  // namespace platform::assets::detail
