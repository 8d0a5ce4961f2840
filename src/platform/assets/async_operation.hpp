#pragma once
// Load handles of the asset catalogue. A load finishes on a later frame, never
// inside the call that started it; the caller polls IsDone once per frame,
// awaits Task(), or blocks with WaitForCompletion(). Copies of a handle share one load: releasing
// any copy gives that load's hold on the asset back to the catalogue and leaves every copy invalid.
// The asset itself is shared-owned, so a release never frees an asset that someone still holds.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/task/task.hpp"

namespace platform::assets {

enum class AsyncOperationStatus { None, Succeeded, Failed };

// The error of a failed load, thrown by awaiting its task.
class AssetLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {

class Operation {
 public:
  using Waiter = std::function<void(const Operation&)>;

  explicit Operation(std::type_index type) : type_(type) {}
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  std::type_index Type() const { return type_; }
  bool Done() const { return done_; }
  bool Released() const { return released_; }
  AsyncOperationStatus Status() const { return status_; }
  const std::shared_ptr<void>& Result() const { return result_; }
  const std::string& Error() const { return error_; }

  // Runs the waiter when the load ends or is released, at once if it has.
  void WhenDone(Waiter waiter);
  void Succeed(std::shared_ptr<void> result);
  void Fail(std::string error);
  // Gives the load's hold back; a pending load will not finish.
  void Release();
  // The catalogue went away: the handle turns invalid without calling back.
  void Invalidate();

  // Does the load's pending work at once, if it has not run yet; afterwards
  // the load is done unless it was released or the catalogue is gone.
  void CompleteNow();

  // Called once by Release on a finished load, for the catalogue's accounting.
  std::function<void(Operation&)> on_release;
  // Runs the load's work ahead of its frame; set by the catalogue.
  std::function<void()> run_now;

 private:
  void RunWaiters();

  std::type_index type_;
  bool done_ = false;
  bool released_ = false;
  AsyncOperationStatus status_ = AsyncOperationStatus::None;
  std::shared_ptr<void> result_;
  std::string error_;
  std::vector<Waiter> waiters_;
};

}  // namespace detail

template <class T>
class AsyncOperationHandle {
 public:
  AsyncOperationHandle() = default;
  explicit AsyncOperationHandle(std::shared_ptr<detail::Operation> operation)
      : operation_(std::move(operation)) {}

  // False for a default handle, after Release, and once the catalogue is gone.
  bool IsValid() const { return operation_ && !operation_->Released(); }
  // True once there is nothing left to wait for: the load ended, or the
  // handle is no longer valid.
  bool IsDone() const { return !IsValid() || operation_->Done(); }
  AsyncOperationStatus Status() const {
    return IsValid() ? operation_->Status() : AsyncOperationStatus::None;
  }
  // The asset of a valid, succeeded load; null otherwise.
  std::shared_ptr<T> Result() const {
    if (!IsValid() || operation_->Status() != AsyncOperationStatus::Succeeded) return nullptr;
    return std::static_pointer_cast<T>(operation_->Result());
  }
  // Why the load failed; empty unless it did.
  std::string Error() const { return operation_ ? operation_->Error() : std::string(); }
  void Release() {
    if (operation_) operation_->Release();
  }

  // Blocks until the load is done by doing its work now instead of on its
  // frame, then gives what the finished handle holds: the asset, or null when
  // the load failed or the handle is not valid.
  std::shared_ptr<T> WaitForCompletion() const {
    if (IsValid() && !operation_->Done()) operation_->CompleteNow();
    return Result();
  }

  // Completes with the asset; fails with AssetLoadError when the load fails or
  // the handle is not valid; is cancelled when the handle is released or the
  // catalogue goes away before the load ends.
  task::Task<std::shared_ptr<T>> Task() const {
    task::TaskCompletionSource<std::shared_ptr<T>> source;
    if (!IsValid()) {
      source.TrySetException(
          std::make_exception_ptr(AssetLoadError("The asset load handle is not valid")));
      return source.GetTask();
    }
    operation_->WhenDone([source](const detail::Operation& operation) {
      if (!operation.Done()) {
        source.TrySetCanceled();
      } else if (operation.Status() == AsyncOperationStatus::Succeeded) {
        source.TrySetResult(std::static_pointer_cast<T>(operation.Result()));
      } else {
        source.TrySetException(std::make_exception_ptr(AssetLoadError(operation.Error())));
      }
    });
    return source.GetTask();
  }

 private:
  std::shared_ptr<detail::Operation> operation_;
};

}  // namespace platform::assets
