#include "platform/ui/canvas_group.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void CanvasGroup::SetAlpha(float alpha) {
  float value = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0f, 1.0f);
  if (value == alpha_) return;
  alpha_ = value;
  detail::MarkVisual();
}

namespace {
// Calls visit on every enabled group of the object and its ancestors until it
// returns false.
template <class Visit>
void ForEachGroup(std::shared_ptr<core::GameObject> object, Visit visit) {
  for (; object; object = object->Parent())
    for (auto& component : object->Components()) {
      if (!component->IsAlive() || !component->Enabled()) continue;
      auto* ui = detail::AsUi(component.get());
      auto* group = ui ? ui->AsCanvasGroup() : nullptr;
      if (group && !visit(*group)) return;
    }
}
}  // namespace

float GroupAlpha(const std::shared_ptr<core::GameObject>& object) {
  float alpha = 1;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    alpha *= group.Alpha();
    return true;
  });
  return alpha;
}

bool GroupsAllowInteraction(const std::shared_ptr<core::GameObject>& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    allowed = group.Interactable();
    return allowed;
  });
  return allowed;
}

}  // namespace platform::ui
