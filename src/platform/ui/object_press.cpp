#include "platform/ui/object_press.hpp"

#include <optional>

#include "platform/core/engine.hpp"
#include "platform/ui/draw_order.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_context.hpp"

namespace platform::ui {
namespace {

using core::GameObject;

std::optional<Vector2> CentreOf(const std::shared_ptr<GameObject>& target) {
  auto rect = target && target->IsAlive() ? RectOf(target) : nullptr;
  if (!rect) return std::nullopt;
  auto corners = rect->GetWorldCorners();
  return (corners[0] + corners[2]) * 0.5f;
}

bool Within(std::shared_ptr<GameObject> object, const std::shared_ptr<GameObject>& target) {
  for (; object; object = object->Parent())
    if (object == target) return true;
  return false;
}

// The topmost hit at the target's centre when it is the target or one of its
// children.
std::optional<RaycastResult> HitOn(const std::shared_ptr<GameObject>& target) {
  if (!EventSystem::Current()) return std::nullopt;
  auto centre = CentreOf(target);
  if (!centre || !target->ActiveInHierarchy()) return std::nullopt;
  auto hit = RaycastTopmost(*centre);
  if (!hit || !Within(hit->game_object, target)) return std::nullopt;
  return hit;
}

}  // namespace

bool ObjectPress::Reaches(const std::shared_ptr<GameObject>& target) {
  return HitOn(target).has_value();
}

std::unique_ptr<ObjectPress> ObjectPress::Begin(const std::shared_ptr<GameObject>& target) {
  auto hit = HitOn(target);
  if (!hit) return nullptr;
  auto system = EventSystem::Current();
  std::unique_ptr<ObjectPress> press(new ObjectPress());
  press->target_ = target;
  press->system_ = system;
  press->hit_version_ = detail::UiContext::Current().hit_version;
  auto& data = press->data_;
  data.event_system = system;
  data.pointer_id = kPointerId;
  data.position = data.press_position = hit->screen_position;
  data.pointer_current_raycast = data.pointer_press_raycast = *hit;

  // Enter comes first, while no press runs yet, as the mouse's does.
  data.pointer_enter = hit->game_object;
  for (auto t = hit->game_object; t; t = t->Parent()) {
    data.hovered.push_back(t);
    events::Execute<IPointerEnterHandler>(t,
                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    if (t == target) break;
  }

  auto over = hit->game_object;
  if (events::GetHandler<ISelectHandler>(over) != system->CurrentSelectedGameObject())
    system->SetSelectedGameObject(nullptr);
  auto origin = events::GetHandler<IPointerDownHandler>(over);
  if (!origin) origin = events::GetHandler<IPointerClickHandler>(over);
  data.eligible_for_click = true;
  // A key's presses are single presses, never a run of quick ones.
  data.click_count = 1;
  data.click_time = core::Engine::Current().UnscaledTime();
  data.pointer_press = origin;
  data.raw_pointer_press = over;
  events::Execute<IPointerDownHandler>(origin,
                                       [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  return press;
}

void ObjectPress::Release() {
  if (released_) return;
  released_ = true;
  auto origin = data_.pointer_press;
  events::Execute<IPointerUpHandler>(origin, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  auto click = events::GetHandler<IPointerClickHandler>(data_.pointer_current_raycast.game_object);
  if (origin && origin == click && data_.eligible_for_click)
    events::Execute<IPointerClickHandler>(
        origin, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  data_.pointer_press = nullptr;
  data_.raw_pointer_press = nullptr;
  data_.eligible_for_click = false;
  data_.click_count = 0;
}

void ObjectPress::Click() {
  auto origin = data_.pointer_press;
  auto click = events::GetHandler<IPointerClickHandler>(data_.pointer_current_raycast.game_object);
  if (!origin || origin != click || !data_.eligible_for_click) return;
  // One click per press.
  data_.eligible_for_click = false;
  events::Execute<IPointerClickHandler>(origin,
                                        [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
}

void ObjectPress::Lift() {
  data_.eligible_for_click = false;
  Release();
  Leave();
}

void ObjectPress::Follow() {
  auto system = system_.lock();
  if (!system || system != EventSystem::Current()) {
    // Input went off under the finger: the press is dropped without an up.
    released_ = true;
    data_.pointer_press = nullptr;
    data_.raw_pointer_press = nullptr;
    data_.eligible_for_click = false;
    data_.click_count = 0;
    Leave();
    return;
  }
  uint64_t version = detail::UiContext::Current().hit_version;
  if (!IsOver() || version == hit_version_) return;
  hit_version_ = version;
  auto hit = HitOn(target_);
  if (hit) return;
  // Something now lies over the spot, or the target stopped taking the
  // pointer: the finger is over something else and the press ends without a
  // click.
  auto centre = CentreOf(target_);
  data_.pointer_current_raycast = {nullptr, nullptr, centre.value_or(data_.position)};
  data_.eligible_for_click = false;
  Leave();
}

void ObjectPress::Leave() {
  auto hovered = std::move(data_.hovered);
  data_.hovered.clear();
  data_.pointer_enter = nullptr;
  for (auto& object : hovered)
    events::Execute<IPointerExitHandler>(object,
                                         [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
}

}  // namespace platform::ui
