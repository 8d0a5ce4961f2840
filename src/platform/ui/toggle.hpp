#pragma once
// Toggle: a selectable with an on/off state that a click flips; its graphic
// (a checkmark) is shown only while it is on. A toggle in a group joins the
// group's list while it is enabled.

#include <memory>

#include "platform/core/event.hpp"
#include "platform/ui/selectable.hpp"

namespace platform::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool IsOn() const { return is_on_; }
  // Announces the new value when it changes; turning on turns the rest of
  // its group off first.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  std::shared_ptr<Graphic> GetGraphic() const { return graphic_.lock(); }
  void SetGraphic(const std::shared_ptr<Graphic>& graphic);
  core::Event<bool>& OnValueChanged() { return on_value_changed_; }

  std::shared_ptr<ToggleGroup> Group() const { return group_.lock(); }
  // Moves the toggle to the group; null takes it out of any.
  void SetGroup(const std::shared_ptr<ToggleGroup>& group);

  void OnPointerClick(PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();
  // The group when it is there and active.
  std::shared_ptr<ToggleGroup> ActiveGroup() const;

  bool is_on_ = false;
  std::weak_ptr<Graphic> graphic_;
  std::weak_ptr<ToggleGroup> group_;
  core::Event<bool> on_value_changed_;
};

}  // namespace platform::ui
