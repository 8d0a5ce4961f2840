#pragma once
// HandForCreative: draws an animated pointing hand where the mouse or the
// finger presses, so that screen recordings of the game show the player's
// presses. It polls the pointer every frame; its pointer operations may also
// be bound to UI events. The hand's rectangle is anchored at the lower-left
// corner of the UI root and placed in its units.

#include <memory>

#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/task/task.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/pointer_event.hpp"

class HandForCreative : public platform::core::Component {
 public:
  // Game-time seconds between the release and the hand going away.
  static constexpr float kHideDelay = 0.5f;

  // Set by the template: the hand picture with its animation (states reached
  // by the triggers "ClickIdle", "Click" and "Up").
  std::shared_ptr<platform::anim::Animator> _handAnimator;
  // Hides the system pointer while the component is enabled.
  bool HideCursor = false;
  // Found on the first frame: its scale factor turns screen pixels into UI
  // units.
  std::shared_ptr<platform::ui::Canvas> RootUi;

  // Positions are screen pixels, origin at the bottom-left, y up.
  void TouchControllerOnOnTouchStarted(platform::core::Vector3 obj);
  void TouchControllerOnOnDragged(platform::core::Vector3 obj);
  void TouchControllerOnOnTouchEnded(platform::core::Vector3 obj);
  void OnPointerDown(platform::ui::PointerEventData& data);
  void OnDrag(platform::ui::PointerEventData& data);
  void OnPointerUp(platform::ui::PointerEventData& data);
  // Starts the hide unless one is running.
  void Deactivate();

  bool IsHiding() const { return _hideRoutine; }
  static platform::core::Vector3 GetPosition(const platform::ui::PointerEventData& data);

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  std::shared_ptr<platform::core::GameObject> HandObject() const;
  void PlaceHand(platform::core::Vector3 position);
  static platform::task::Task<void> DiactivateRoutine(std::shared_ptr<HandForCreative> self);

  bool _hideRoutine = false;
  bool was_down_ = false;
  bool has_last_position_ = false;
  platform::core::Vector2 last_position_;
};
