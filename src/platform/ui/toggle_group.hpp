#pragma once
// ToggleGroup: the toggles that join it are on one at a time. Turning one on
// turns the others off; clicking the one that is on leaves it on unless the
// group allows switching off.

#include <memory>
#include <vector>

#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_behaviour.hpp"

namespace platform::ui {

class ToggleGroup : public UiBehaviour {
 public:
  // Whether the toggle that is on may be clicked off, leaving none on.
  bool allowSwitchOff = false;

  // Called by a toggle that joins or leaves; a toggle is listed once.
  void RegisterToggle(const std::shared_ptr<Toggle>& toggle);
  void UnregisterToggle(const Toggle* toggle);
  // Turns every other listed toggle off, announcing each change when notify.
  void NotifyToggleOn(const Toggle& toggle, bool notify = true);
  bool AnyTogglesOn() const;
  // The listed toggles, in the order they joined.
  std::vector<std::shared_ptr<Toggle>> RegisteredToggles() const;

 private:
  std::vector<std::weak_ptr<Toggle>> toggles_;
};

}  // namespace platform::ui
