#include "platform/console/debug_console.hpp"

#include <algorithm>
#include <exception>

#include "platform/core/log.hpp"

namespace platform::console {

void IntVariable::SetValue(int value) {
  if (value == value_) return;
  value_ = value;
  on_shown_.Invoke(value);
  on_changed_.Invoke(value);
}

void IntVariable::SetValueWithoutNotify(int value) {
  if (value == value_) return;
  value_ = value;
  on_shown_.Invoke(value);
}

const std::shared_ptr<DebugConsole>& DebugConsole::Shared() {
  static const std::shared_ptr<DebugConsole> console = std::make_shared<DebugConsole>();
  return console;
}

void DebugConsole::RegisterAction(std::string label, std::function<void()> action) {
  if (label.empty() || !action) return;
  actions_.push_back({std::move(label), std::move(action)});
  on_changed_.Invoke();
}

void DebugConsole::RegisterVariable(std::shared_ptr<IntVariable> variable) {
  if (!variable || std::find(variables_.begin(), variables_.end(), variable) != variables_.end())
    return;
  variables_.push_back(std::move(variable));
  on_changed_.Invoke();
}

bool DebugConsole::Run(const std::string& label) {
  for (const auto& action : actions_) {
    if (action.label != label) continue;
    // A copy: the action may register more and move the list.
    auto run = action.run;
    try {
      run();
    } catch (const std::exception& e) {
      core::Log::Error("Debug console action \"" + label + "\" failed: " + e.what());
    }
    return true;
  }
  return false;
}

}  // namespace platform::console
