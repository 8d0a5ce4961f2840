#pragma once
// EventSystem: turns the engine's pointer state into pointer events in the
// input phase of each frame. The mouse is a finger: only while its primary
// button is held does the pointer touch the UI. It hit-tests the topmost
// raycast target, tells objects when the pointer enters and leaves them
// (entering where the press begins, sliding while it is held, leaving all at
// the release), sends down to the nearest object that takes it (the press
// origin), up to that same object and click when the release is over it
// again, and drags. A pointer moved without a press is told to nobody. It
// also keeps the selected object. Switching the component off switches all UI pointer input off:
// the hovered objects get their exit, the press in progress is dropped without an up or a click,
// and a button held down across the switch does not count as a new press. The tree is hit-tested
// only when the pointer moved or the tree changed since the last time.

#include <cstdint>
#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/ui/pointer_event.hpp"

namespace platform::ui {

class EventSystem : public core::Component {
 public:
  // Presses closer together than this on one object count as one run.
  static constexpr double kMultiClickSeconds = 0.3;

  // The first enabled event system of the current engine, or null; only this
  // one handles the pointer.
  static std::shared_ptr<EventSystem> Current();

  std::shared_ptr<core::GameObject> CurrentSelectedGameObject() const { return selected_.lock(); }
  // Sends deselect to the old object and select to the new one.
  void SetSelectedGameObject(const std::shared_ptr<core::GameObject>& object);

  // Whether the pointer is over a raycast target.
  bool IsPointerOverGameObject(int pointer_id = 0) const;
  // A fresh event record tied to this system.
  std::shared_ptr<PointerEventData> NewPointerEvent();
  const PointerEventData& Pointer() const { return pointer_; }

  // Pixels the pointer must travel from the press before a drag begins.
  float DragThreshold() const { return drag_threshold_; }
  void SetDragThreshold(float pixels) { drag_threshold_ = pixels; }

  // One step of pointer handling; the input phase calls it every frame.
  void Process();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<EventSystem> Self();
  void UpdateHover(const std::shared_ptr<core::GameObject>& over);
  void Press(const std::shared_ptr<core::GameObject>& over);
  void Drag();
  void Release(const std::shared_ptr<core::GameObject>& over);
  void DropPointer();

  PointerEventData pointer_;
  bool was_down_ = false;
  bool has_position_ = false;
  // Where and against which state of the tree the last hit-test ran.
  bool has_raycast_ = false;
  Vector2 raycast_position_;
  uint64_t raycast_version_ = 0;
  float drag_threshold_ = 10;
  std::weak_ptr<core::GameObject> selected_;
  bool selecting_ = false;
  std::weak_ptr<core::GameObject> last_press_;
  int run_count_ = 0;
};

}  // namespace platform::ui
