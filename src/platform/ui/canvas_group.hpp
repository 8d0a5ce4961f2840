#pragma once
// CanvasGroup: one opacity for an object and everything under it, and
// switches for whether its elements react (interactable) and whether they
// take part in hit-testing at all (blocks raycasts). Nested groups multiply.

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/ui/ui_component.hpp"

namespace platform::ui {

class CanvasGroup : public UiComponent {
 public:
  CanvasGroup* AsCanvasGroup() override { return this; }

  float Alpha() const { return alpha_; }
  // Clamped to 0..1.
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool BlocksRaycasts() const { return blocks_raycasts_; }
  void SetBlocksRaycasts(bool on) {
    if (on == blocks_raycasts_) return;
    blocks_raycasts_ = on;
    detail::MarkHit();
  }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
};

// The product of the enabled groups' opacity on the object and its ancestors.
float GroupAlpha(const std::shared_ptr<core::GameObject>& object);
// False when an enabled group on the object or an ancestor is not interactable.
bool GroupsAllowInteraction(const std::shared_ptr<core::GameObject>& object);

}  // namespace platform::ui
