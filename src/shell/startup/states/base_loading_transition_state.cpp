/*
 * Supplies the frame-by-frame wait on the load-complete flag and the wrapper that logs a step's
 * failure before passing it on.
 */
#include "shell/startup/states/base_loading_transition_state.hpp"

#include <exception>

#include "platform/core/log.hpp"
#include "platform/task/awaiters.hpp"

namespace shell::startup::states {

Task<void> BaseLoadingTransitionState::Thru(CancellationToken cancellation_token) {
  return Wait(shared_from_this(), std::move(cancellation_token));
}

Task<void> BaseLoadingTransitionState::Wait(std::shared_ptr<BaseLoadingTransitionState> self,
                                            CancellationToken cancellation_token) {
  // The coroutine's self keeps the step alive while it waits. The predicate holds it weakly and
  // treats a vanished step as complete, so a leftover poll neither extends its life nor runs on.
  std::weak_ptr<BaseLoadingTransitionState> weak = self;
  auto complete = platform::task::WaitUntil(
      [weak] {
        auto state = weak.lock();
        return !state || state->_is_load_complete;
      },
      cancellation_token);
  co_await complete;
}

Task<void> BaseLoadingTransitionState::ReportingFailure(std::string step, Task<void> pass) {
  std::exception_ptr error;
  std::string failure = "unknown exception";
  try {
    // Success returns from inside the try, so the log and the rethrow below are reached only after
    // a failure.
    co_await pass;
    co_return;
  } catch (const platform::task::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    failure = e.what();
    error = std::current_exception();
  } catch (...) {
    error = std::current_exception();
  }
  platform::core::Log::Error("Start-up step " + step + " failed, start-up stops here: " + failure);
  std::rethrow_exception(error);
}

}  // namespace shell::startup::states
