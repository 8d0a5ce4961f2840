#pragma once
// The one trigger of the first scene: its class selects the start-up chain.

#include "foundation/state_machine/states.hpp"

namespace shell::startup {

class StartLoadTrigger final : public foundation::state_machine::BaseStateTrigger {};

}  // namespace shell::startup
