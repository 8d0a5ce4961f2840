#pragma once
// The in-game debug console's registry: labelled actions and named integer
// variables, in the order they were registered. The overlay (ConsoleOverlay)
// shows them; game code registers them at start-up. Main thread only.
//
//   console.RegisterAction("Next level", [&] { game.StartNextLevel(); });
//   auto level = std::make_shared<IntVariable>("Level index", 0);
//   level->OnChanged().Subscribe([&](int value) { ... });
//   console.RegisterVariable(level);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.hpp"

namespace platform::console {

enum class VariableFlags { None = 0 };

// An integer the developer edits in the console. SetValue announces a change
// only when the value differs; SetValueWithoutNotify is for the game's own
// updates of what the console shows.
class IntVariable {
 public:
  IntVariable(std::string name, int defaultValue, VariableFlags flags = VariableFlags::None)
      : name_(std::move(name)), default_(defaultValue), value_(defaultValue), flags_(flags) {}

  const std::string& Name() const { return name_; }
  int DefaultValue() const { return default_; }
  VariableFlags Flags() const { return flags_; }
  int Value() const { return value_; }
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  // Told every value the developer sets.
  core::Event<int>& OnChanged() { return on_changed_; }
  // Told every value, the game's own updates too, for what shows it.
  core::Event<int>& OnShownValueChanged() { return on_shown_; }

 private:
  std::string name_;
  int default_;
  int value_;
  VariableFlags flags_;
  core::Event<int> on_changed_;
  core::Event<int> on_shown_;
};

struct ConsoleAction {
  std::string label;
  std::function<void()> run;
};

class DebugConsole {
 public:
  // The game's console, which the overlay shows unless it is given another.
  static const std::shared_ptr<DebugConsole>& Shared();

  // An empty label or an empty action is ignored.
  void RegisterAction(std::string label, std::function<void()> action);
  // Null is ignored, and so is a variable registered already.
  void RegisterVariable(std::shared_ptr<IntVariable> variable);

  const std::vector<ConsoleAction>& Actions() const { return actions_; }
  const std::vector<std::shared_ptr<IntVariable>>& Variables() const { return variables_; }
  // Runs the first action with the label; false when there is none. An
  // exception from the action is logged, never passed on.
  bool Run(const std::string& label);
  // Told after every registration, so what shows the console can rebuild.
  core::Event<>& OnChanged() { return on_changed_; }

 private:
  std::vector<ConsoleAction> actions_;
  std::vector<std::shared_ptr<IntVariable>> variables_;
  core::Event<> on_changed_;
};

}  // namespace platform::console
