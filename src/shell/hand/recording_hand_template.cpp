#include "shell/hand/recording_hand_template.hpp"

#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/ui/ui.hpp"
#include "shell/hand/hand_for_creative.hpp"

namespace shell::hand {
namespace {

using namespace platform::ui;

// "ClickIdle" rests at full size; "Click" presses the hand in and holds it;
// "Up" lets it spring back.
constexpr const char* kHandAnimation = R"({
  "layer": "Base Layer", "default_state": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true,
     "tracks": [{"target": "hand", "property": "scale", "keys": [{"time": 0, "value": 1}]}]},
    {"name": "ClickIdle", "length": 1, "loop": true,
     "tracks": [{"target": "hand", "property": "scale", "keys": [{"time": 0, "value": 1}]}]},
    {"name": "Click", "length": 0.12,
     "tracks": [{"target": "hand", "property": "scale",
                 "keys": [{"time": 0, "value": 1}, {"time": 0.12, "value": 0.85}]}]},
    {"name": "Up", "length": 0.2,
     "tracks": [{"target": "hand", "property": "scale",
                 "keys": [{"time": 0, "value": 0.85}, {"time": 0.2, "value": 1}]}]}],
  "transitions": [
    {"from": "*", "to": "ClickIdle", "trigger": "ClickIdle"},
    {"from": "*", "to": "Click", "trigger": "Click"},
    {"from": "*", "to": "Up", "trigger": "Up"}]
})";

}  // namespace

platform::assets::Template RecordingHandTemplate(std::shared_ptr<Sprite> sprite, bool hide_cursor) {
  static const auto controller = platform::anim::AnimatorController::FromJson(kHandAnimation);
  return platform::assets::Template(
      "RecordingHand",
      [sprite, hide_cursor](const std::shared_ptr<platform::core::GameObject>& parent) {
        auto root = CreateCanvas("RecordingHand", parent);
        root->GetComponent<Canvas>()->SetSortOrder(kRecordingHandSortOrder);
        auto hand = CreateUiObject("Hand", root);
        auto rect = RectOf(hand);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta({kHandSize, kHandSize});
        auto image = hand->AddComponent<Image>();
        image->SetSprite(sprite);
        image->SetRaycastTarget(false);
        auto animator = hand->AddComponent<platform::anim::Animator>();
        std::weak_ptr<RectTransform> weak = rect;
        animator->Bind("hand", "scale", [weak](float scale) {
          if (auto r = weak.lock()) r->SetLocalScale({scale, scale, 1});
        });
        animator->SetController(controller);
        auto component = root->AddComponent<HandForCreative>();
        component->_handAnimator = animator;
        component->HideCursor = hide_cursor;
        return root;
      });
}

}  // namespace shell::hand
