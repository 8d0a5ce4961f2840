#include "platform/ui/toggle.hpp"

#include "platform/ui/toggle_group.hpp"

namespace platform::ui {

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
  bool changed = on != is_on_;
  if (!changed && notify) return;
  auto keep = shared_from_this();
  is_on_ = on;
  ShowGraphic();
  if (!changed) return;
  if (on)
    if (auto group = ActiveGroup()) group->NotifyToggleOn(*this, notify);
  if (notify) on_value_changed_.Invoke(on);
}

void Toggle::SetGraphic(const std::shared_ptr<Graphic>& graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (auto graphic = graphic_.lock()) graphic->SetEnabled(is_on_);
}

std::shared_ptr<ToggleGroup> Toggle::ActiveGroup() const {
  auto group = group_.lock();
  return group && group->IsActiveAndEnabled() ? group : nullptr;
}

void Toggle::SetGroup(const std::shared_ptr<ToggleGroup>& group) {
  auto old = group_.lock();
  if (old == group) return;
  if (old) old->UnregisterToggle(this);
  group_ = group;
  if (!group || !IsActiveAndEnabled()) return;
  group->RegisterToggle(std::static_pointer_cast<Toggle>(shared_from_this()));
  if (is_on_ && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  if (is_on_) {
    auto group = ActiveGroup();
    if (group && !group->allowSwitchOff) return;
  }
  SetIsOn(!is_on_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (auto group = group_.lock())
    group->RegisterToggle(std::static_pointer_cast<Toggle>(shared_from_this()));
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (auto group = group_.lock()) group->UnregisterToggle(this);
  Selectable::OnDisable();
}

}  // namespace platform::ui
