#pragma once
// The base of the start-up chain's steps: a transition state whose own pass
// waits, testing once per frame from the next update phase on, until the
// step has set its load-complete flag. A step that sets the flag before the
// base wait passes it at that first test, so such a step takes one frame.
//
// An exception that escapes a step is logged as an error naming the step,
// then passed on: the chain stops at that step with the loader showing, and
// the log says where.

#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/state_machine/states.hpp"
#include "platform/core/type_name.hpp"
#include "shell/startup/start_load_trigger.hpp"

namespace shell::startup::states {

using foundation::state_machine::CancellationToken;
using foundation::state_machine::Task;

class BaseLoadingTransitionState
    : public foundation::state_machine::TransitionState<StartLoadTrigger>,
      public std::enable_shared_from_this<BaseLoadingTransitionState> {
 public:
  // The base wait; ends with a cancellation when the token is cancelled.
  Task<void> Thru(CancellationToken cancellation_token) override;
  // Sets the flag. Nothing in the game calls it.
  void CompleteLoading() { _is_load_complete = true; }
  bool IsLoadComplete() const { return _is_load_complete; }

 protected:
  // The base wait itself, for the steps' own passes to await.
  Task<void> BaseThru(CancellationToken cancellation_token) {
    return BaseLoadingTransitionState::Thru(std::move(cancellation_token));
  }
  // Awaits a step's pass; a failure is logged with the step's name and
  // passed on. A cancellation is no failure.
  static Task<void> ReportingFailure(std::string step, Task<void> pass);

  // The service, or std::invalid_argument naming the step and the service.
  template <class T>
  static std::shared_ptr<T> Required(std::shared_ptr<T> service, const char* step) {
    if (!service)
      throw std::invalid_argument(std::string(step) + " needs " +
                                  platform::core::SimpleTypeName<T>());
    return service;
  }

  template <class T>
  std::shared_ptr<T> SelfAs() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  bool _is_load_complete = false;

 private:
  static Task<void> Wait(std::shared_ptr<BaseLoadingTransitionState> self,
                         CancellationToken cancellation_token);
};

}  // namespace shell::startup::states
