#include "shell/hand/hand_for_creative.hpp"

#include "platform/core/engine.hpp"
#include "platform/task/awaiters.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

using platform::core::GameObject;
using platform::core::Vector2;
using platform::core::Vector3;

std::shared_ptr<GameObject> HandForCreative::HandObject() const {
  return _handAnimator ? _handAnimator->Owner() : nullptr;
}

void HandForCreative::Start() {
  auto top = Owner();
  while (auto parent = top->Parent()) top = parent;
  RootUi = top->GetComponentInChildren<platform::ui::Canvas>(true);
}

void HandForCreative::OnEnable() {
  if (auto hand = HandObject()) hand->SetActive(true);
  if (_handAnimator) _handAnimator->SetTrigger("ClickIdle");
  if (HideCursor) platform::core::Engine::Current().Pointer().visible = false;
}

void HandForCreative::Update() {
  const auto& pointer = platform::core::Engine::Current().Pointer();
  // The pointer comes in window pixels with y down; the hand works in screen
  // pixels with y up.
  Vector2 position{pointer.position.x,
                   static_cast<float>(platform::ui::Screen::Height()) - pointer.position.y};
  Vector3 at{position.x, position.y, 0};
  bool moved =
      has_last_position_ && (position.x != last_position_.x || position.y != last_position_.y);
  last_position_ = position;
  has_last_position_ = true;

  if (pointer.primary_down && !was_down_) TouchControllerOnOnTouchStarted(at);
  if (moved) TouchControllerOnOnDragged(at);
  if (!pointer.primary_down && was_down_) Deactivate();
  was_down_ = pointer.primary_down;
}

void HandForCreative::TouchControllerOnOnTouchStarted(Vector3 obj) {
  auto hand = HandObject();
  if (hand && !hand->ActiveSelf()) {
    hand->SetActive(true);
    _handAnimator->SetTrigger("Click");
  }
  PlaceHand(obj);
}

void HandForCreative::TouchControllerOnOnDragged(Vector3 obj) {
  PlaceHand(obj);
}

void HandForCreative::TouchControllerOnOnTouchEnded(Vector3) {
  Deactivate();
}

Vector3 HandForCreative::GetPosition(const platform::ui::PointerEventData& data) {
  return {data.position.x, data.position.y, 0};
}

void HandForCreative::OnPointerDown(platform::ui::PointerEventData& data) {
  TouchControllerOnOnTouchStarted(GetPosition(data));
}

void HandForCreative::OnDrag(platform::ui::PointerEventData& data) {
  TouchControllerOnOnDragged(GetPosition(data));
}

void HandForCreative::OnPointerUp(platform::ui::PointerEventData& data) {
  TouchControllerOnOnTouchEnded(GetPosition(data));
}

void HandForCreative::PlaceHand(Vector3 position) {
  auto hand = HandObject();
  auto rect = hand ? platform::ui::RectOf(hand) : nullptr;
  if (!rect) return;
  float scale = RootUi ? RootUi->ScaleFactor() : 1.0f;
  // A root that is not laid out yet reports no scale; dividing by it would put
  // the hand at infinity.
  if (!(scale > 0)) scale = 1.0f;
  rect->SetAnchoredPosition({position.x / scale, position.y / scale});
}

void HandForCreative::Deactivate() {
  if (_hideRoutine) return;
  _hideRoutine = true;
  DiactivateRoutine(std::static_pointer_cast<HandForCreative>(shared_from_this())).Forget();
}

platform::task::Task<void> HandForCreative::DiactivateRoutine(
    std::shared_ptr<HandForCreative> self) {
  if (self->_handAnimator) self->_handAnimator->SetTrigger("Up");
  auto wait = platform::task::Delay(kHideDelay);
  co_await wait;
  if (!self->IsAlive()) co_return;
  if (auto hand = self->HandObject()) hand->SetActive(false);
  self->_hideRoutine = false;
}
