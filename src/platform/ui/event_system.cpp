// Pointer dispatch: hover (enter and exit along the hierarchy), presses and
// their click runs, releases and clicks, drags, and selection.

#include "platform/ui/event_system.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/ui_context.hpp"

namespace platform::ui {
namespace {

using core::GameObject;

std::shared_ptr<GameObject> CommonRoot(const std::shared_ptr<GameObject>& a,
                                       const std::shared_ptr<GameObject>& b) {
  for (auto x = a; x; x = x->Parent())
    for (auto y = b; y; y = y->Parent())
      if (x == y) return x;
  return nullptr;
}

}  // namespace

std::shared_ptr<EventSystem> EventSystem::Current() {
  for (auto& weak : detail::UiContext::Current().event_systems)
    if (auto system = weak.lock(); system && system->IsActiveAndEnabled()) return system;
  return nullptr;
}

std::shared_ptr<EventSystem> EventSystem::Self() {
  return std::static_pointer_cast<EventSystem>(shared_from_this());
}

void EventSystem::SetSelectedGameObject(const std::shared_ptr<GameObject>& object) {
  // A select or deselect handler that selects again would loop.
  if (selecting_) return;
  auto old = selected_.lock();
  if (old == object) return;
  selecting_ = true;
  selected_ = object;
  events::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  events::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointer_id) const {
  return pointer_id == pointer_.pointer_id && pointer_.pointer_enter != nullptr;
}

std::shared_ptr<PointerEventData> EventSystem::NewPointerEvent() {
  return std::make_shared<PointerEventData>(Self());
}

void EventSystem::OnEnable() {
  auto& context = detail::UiContext::Current();
  detail::RemoveExpiredAnd(context.event_systems, this);
  context.event_systems.push_back(Self());
  pointer_.event_system = Self();
  // A button still held from before does not become a press.
  was_down_ = core::Engine::Current().Pointer().primary_down;
  has_position_ = false;
  has_raycast_ = false;
}

void EventSystem::OnDisable() {
  DropPointer();
  detail::RemoveExpiredAnd(detail::UiContext::Current().event_systems, this);
}

void EventSystem::OnDestroy() {
  pointer_ = PointerEventData();
  has_raycast_ = false;
  selected_.reset();
  last_press_.reset();
}

void EventSystem::DropPointer() {
  if (pointer_.pointer_drag && pointer_.dragging)
    events::Execute<IEndDragHandler>(pointer_.pointer_drag,
                                     [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
  pointer_.pointer_press = nullptr;
  pointer_.raw_pointer_press = nullptr;
  pointer_.pointer_drag = nullptr;
  pointer_.dragging = false;
  pointer_.eligible_for_click = false;
  pointer_.click_count = 0;
  // An interrupted press starts no run of quick presses.
  last_press_.reset();
  UpdateHover(nullptr);
  pointer_.pointer_current_raycast = {};
  has_raycast_ = false;
}

void EventSystem::Process() {
  auto self = Self();
  const auto& state = core::Engine::Current().Pointer();
  Vector2 position{state.position.x, static_cast<float>(Screen::Height()) - state.position.y};
  pointer_.delta = has_position_ ? position - pointer_.position : Vector2{};
  pointer_.position = position;
  has_position_ = true;

  bool down = state.primary_down;
  // The mouse stands in for a finger, and a finger that does not touch the
  // screen is nowhere: without the button held, or let go in this frame,
  // nothing is hit-tested, hovered or told.
  if (!down && !was_down_) {
    UpdateHover(nullptr);
    pointer_.pointer_current_raycast = {nullptr, nullptr, position};
    has_raycast_ = false;
    return;
  }

  // The tree is hit-tested again only when the pointer moved or something
  // changed that can move what lies under it.
  uint64_t version = detail::UiContext::Current().hit_version;
  if (!has_raycast_ || position != raycast_position_ || version != raycast_version_) {
    auto hit = RaycastTopmost(position);
    pointer_.pointer_current_raycast = hit ? *hit : RaycastResult{nullptr, nullptr, position};
    has_raycast_ = true;
    raycast_position_ = position;
    raycast_version_ = version;
  }
  auto over = pointer_.pointer_current_raycast.game_object;

  UpdateHover(over);
  // A handler may switch the system off; the rest of the step then stops.
  if (!IsActiveAndEnabled()) return;
  if (down && !was_down_) Press(over);
  if (!IsActiveAndEnabled()) return;
  if (down) Drag();
  if (!IsActiveAndEnabled()) return;
  if (!down && was_down_) {
    Release(pointer_.pointer_current_raycast.game_object);
    if (!IsActiveAndEnabled()) return;
    // The finger has left the screen: whatever it was over hears it leave.
    UpdateHover(nullptr);
  }
  was_down_ = down;
}

void EventSystem::UpdateHover(const std::shared_ptr<GameObject>& over) {
  std::erase_if(pointer_.hovered, [](const auto& o) { return !o->IsAlive(); });
  if (pointer_.pointer_enter && !pointer_.pointer_enter->IsAlive())
    pointer_.pointer_enter = nullptr;
  if (!over || !pointer_.pointer_enter) {
    auto hovered = std::move(pointer_.hovered);
    pointer_.hovered.clear();
    for (auto& object : hovered)
      events::Execute<IPointerExitHandler>(
          object, [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    if (!over) {
      pointer_.pointer_enter = nullptr;
      return;
    }
  }
  if (pointer_.pointer_enter == over) return;
  auto root = CommonRoot(pointer_.pointer_enter, over);
  for (auto t = pointer_.pointer_enter; t && t != root; t = t->Parent()) {
    std::erase(pointer_.hovered, t);
    events::Execute<IPointerExitHandler>(
        t, [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
  }
  pointer_.pointer_enter = over;
  for (auto t = over; t && t != root; t = t->Parent()) {
    pointer_.hovered.push_back(t);
    events::Execute<IPointerEnterHandler>(
        t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
  }
}

void EventSystem::Press(const std::shared_ptr<GameObject>& over) {
  pointer_.eligible_for_click = true;
  pointer_.dragging = false;
  pointer_.press_position = pointer_.position;
  pointer_.pointer_press_raycast = pointer_.pointer_current_raycast;

  // Pressing anything that cannot be selected drops the selection.
  if (events::GetHandler<ISelectHandler>(over) != CurrentSelectedGameObject())
    SetSelectedGameObject(nullptr);

  auto press = events::GetHandler<IPointerDownHandler>(over);
  if (!press) press = events::GetHandler<IPointerClickHandler>(over);
  double now = core::Engine::Current().UnscaledTime();
  if (press && press == last_press_.lock() && now - pointer_.click_time < kMultiClickSeconds)
    ++run_count_;
  else
    run_count_ = 1;
  pointer_.click_count = run_count_;
  pointer_.click_time = now;
  pointer_.pointer_press = press;
  pointer_.raw_pointer_press = over;
  pointer_.pointer_drag = events::GetHandler<IDragHandler>(over);
  last_press_ = press;
  events::Execute<IPointerDownHandler>(press,
                                       [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
}

void EventSystem::Drag() {
  auto drag = pointer_.pointer_drag;
  if (!drag || !drag->IsAlive()) return;
  if (!pointer_.dragging) {
    if ((pointer_.position - pointer_.press_position).Length() < drag_threshold_) return;
    pointer_.dragging = true;
    events::Execute<IBeginDragHandler>(drag,
                                       [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
    // A drag that another object takes ends the press: no click follows.
    if (pointer_.pointer_press && pointer_.pointer_press != drag) {
      events::Execute<IPointerUpHandler>(pointer_.pointer_press,
                                         [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
      pointer_.eligible_for_click = false;
      pointer_.pointer_press = nullptr;
      pointer_.raw_pointer_press = nullptr;
    }
  }
  if (pointer_.dragging && pointer_.IsPointerMoving())
    events::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::Release(const std::shared_ptr<GameObject>& over) {
  auto press = pointer_.pointer_press;
  events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
  auto click = events::GetHandler<IPointerClickHandler>(over);
  if (press && press == click && pointer_.eligible_for_click)
    events::Execute<IPointerClickHandler>(
        press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
  if (pointer_.pointer_drag && pointer_.dragging)
    events::Execute<IEndDragHandler>(pointer_.pointer_drag,
                                     [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
  pointer_.pointer_press = nullptr;
  pointer_.raw_pointer_press = nullptr;
  pointer_.pointer_drag = nullptr;
  pointer_.dragging = false;
  pointer_.eligible_for_click = false;
  pointer_.click_count = 0;
}

}  // namespace platform::ui
