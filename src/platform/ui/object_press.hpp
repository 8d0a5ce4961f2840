#pragma once
// ObjectPress: a press of its own on one UI object, as a second finger put
// down at the object's centre would make it. A physical key plays an
// on-screen control through it, so the control gets the same pointer events
// as from a finger and every rule that decides whether a finger reaches it
// holds unchanged: the press happens only when the current event system is
// on and the topmost raycast target at the centre is the object or one of
// its children (no blocker, popup or screen above it, its own graphic still
// hit-tested). The events follow the event system's order: enter from the
// object hit up to the target, down to the press origin (dropping a
// selection that the press does not take), then up and click or a click
// alone, and exit when the finger lifts. While held, a press whose spot gets
// covered, or whose event system goes off, slides off or is dropped the way
// the mouse's press is.

#include <cstdint>
#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/ui/pointer_event.hpp"

namespace platform::ui {

class EventSystem;

class ObjectPress {
 public:
  // The mouse is pointer 0; a key's press is a finger of its own.
  static constexpr int kPointerId = 1;

  // Whether a press at the target's centre would reach it now.
  static bool Reaches(const std::shared_ptr<core::GameObject>& target);
  // Puts the finger down on the target: enter and down. Null, with no event
  // sent, when the press would not reach it.
  static std::unique_ptr<ObjectPress> Begin(const std::shared_ptr<core::GameObject>& target);

  ObjectPress(const ObjectPress&) = delete;
  ObjectPress& operator=(const ObjectPress&) = delete;

  // The release as a finger's at the same spot: up to the press origin, then
  // click when the object under the finger takes clicks there. The finger
  // stays on the object until Lift.
  void Release();
  // A click while the finger stays down: the press acts at once and keeps
  // its pressed look until Lift.
  void Click();
  // The finger leaves the screen: the up, without a click, if it has not
  // been sent, then exit to what it was over.
  void Lift();
  // Once a frame while held: a press whose event system went off is dropped
  // (exit, no up); one whose spot no longer reaches the target has slid off
  // it (exit; the up at Lift comes without a click).
  void Follow();

  bool IsOver() const { return !data_.hovered.empty(); }
  const PointerEventData& Data() const { return data_; }

 private:
  ObjectPress() = default;
  void Leave();

  std::shared_ptr<core::GameObject> target_;
  std::weak_ptr<EventSystem> system_;
  PointerEventData data_;
  bool released_ = false;
  uint64_t hit_version_ = 0;
};

}  // namespace platform::ui
