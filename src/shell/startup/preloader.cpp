/*
 * Raises the trigger that starts the start-up chain and keeps the count of finished steps as a
 * fraction.
 */
#include "shell/startup/preloader.hpp"

#include <stdexcept>

#include "shell/startup/start_load_trigger.hpp"

namespace shell::startup {

std::shared_ptr<Preloader> Preloader::Create(platform::di::Resolver& resolver) {
  return std::make_shared<Preloader>(
      resolver.Resolve<foundation::state_machine::IStateTriggerDispatcher>());
}

Preloader::Preloader(
    std::shared_ptr<foundation::state_machine::IStateTriggerDispatcher> trigger_dispatcher)
    : _trigger_dispatcher(std::move(trigger_dispatcher)) {
  if (!_trigger_dispatcher) throw std::invalid_argument("Preloader needs the trigger dispatcher");
}

void Preloader::Initialize() {
  _trigger_dispatcher->Dispatch<StartLoadTrigger>();
}

// Both counts are floats, so the third call gives 3 / 5 = 0.6. The result is not clamped: a sixth
// call gives 1.2.
void Preloader::UpdateProgress() {
  _passed_states += 1;
  _progress.SetValue(_passed_states / _total_states);
}

}  // namespace shell::startup
