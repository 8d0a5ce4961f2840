#pragma once
// The debug console on screen: a UI root of its own above every other canvas,
// kept across scene loads, that lists the console's actions as buttons and its
// variables as editable numbers. F12 opens and closes it in every build; while
// it is open a full-screen dimmer takes every touch, so nothing underneath
// reacts.
//
// A variable's number changes by its minus and plus buttons, or by typing:
// a tap on the number selects it, then digits, "-" and "Backspace" edit it and
// "Return" sets it; closing the console or selecting elsewhere drops the edit.
// Keys reach the overlay through HandleKey, which the window's key hook calls.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/debug_console.hpp"
#include "platform/core/disposable.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/input_field.hpp"

namespace platform::console {

class ConsoleOverlay : public core::Component {
 public:
  static constexpr int kSortOrder = 32000;
  static constexpr std::string_view kToggleKey = "F12";

  // The overlay object, closed, at the scene root and kept across loads.
  static std::shared_ptr<ConsoleOverlay> Create(
      std::shared_ptr<DebugConsole> console = DebugConsole::Shared());

  bool IsOpen() const;
  void Open();
  void Close();
  void Toggle() { IsOpen() ? Close() : Open(); }

  // A key pressed on the window, named as SDL names keys ("F12", "7",
  // "Backspace", "Return"). True when the console used it.
  bool HandleKey(std::string_view key);

  // The objects the console shows, for tests and tools.
  std::shared_ptr<core::GameObject> Panel() const { return panel_.lock(); }
  std::shared_ptr<core::GameObject> ActionButton(const std::string& label) const;
  std::shared_ptr<ui::InputField> VariableField(const std::string& name) const;

  void Update() override;
  void OnDestroy() override;

 private:
  struct VariableRow {
    std::shared_ptr<IntVariable> variable;
    std::weak_ptr<ui::InputField> field;
    core::DisposablePtr shown;
  };

  void Build(std::shared_ptr<DebugConsole> console);
  // Makes the list again from the console's registrations.
  void Rebuild();
  void AddVariableRow(const std::shared_ptr<IntVariable>& variable, float top);
  void Step(const std::shared_ptr<IntVariable>& variable, int delta);
  // The row whose number is being typed, or null.
  VariableRow* Editing();
  void Commit(VariableRow& row);
  void DropEdits();

  std::shared_ptr<DebugConsole> console_;
  std::weak_ptr<core::GameObject> canvas_;
  std::weak_ptr<core::GameObject> panel_;
  std::weak_ptr<core::GameObject> list_;
  std::vector<std::pair<std::string, std::weak_ptr<core::GameObject>>> buttons_;
  std::vector<VariableRow> rows_;
  core::DisposablePtr console_changed_;
  bool dirty_ = true;
};

}  // namespace platform::console
