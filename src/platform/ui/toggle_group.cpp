#include "platform/ui/toggle_group.hpp"

#include <algorithm>

namespace platform::ui {

void ToggleGroup::RegisterToggle(const std::shared_ptr<Toggle>& toggle) {
  if (!toggle) return;
  std::erase_if(toggles_, [](const auto& weak) { return weak.expired(); });
  for (const auto& weak : toggles_)
    if (weak.lock() == toggle) return;
  toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(const Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const auto& weak) {
    auto listed = weak.lock();
    return !listed || listed.get() == toggle;
  });
}

void ToggleGroup::NotifyToggleOn(const Toggle& toggle, bool notify) {
  // A switched-off toggle's listeners may change the list.
  for (auto& other : RegisteredToggles()) {
    if (other.get() == &toggle || !other->IsOn()) continue;
    if (notify)
      other->SetIsOn(false);
    else
      other->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  auto toggles = RegisteredToggles();
  return std::any_of(toggles.begin(), toggles.end(), [](const auto& t) { return t->IsOn(); });
}

std::vector<std::shared_ptr<Toggle>> ToggleGroup::RegisteredToggles() const {
  std::vector<std::shared_ptr<Toggle>> out;
  for (const auto& weak : toggles_)
    if (auto toggle = weak.lock()) out.push_back(std::move(toggle));
  return out;
}

}  // namespace platform::ui
