#pragma once
// The UI's state for one engine: the screen, the registered canvases, cameras
// and event systems, and what changed since the last frame. Made on first use
// for the current engine, with its input and layout hooks and its listener on
// the scene tree, and dropped when that engine goes away.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/ui/geometry.hpp"

namespace platform::ui {
class Camera;
class Canvas;
class EventSystem;
class RectTransform;
}  // namespace platform::ui

namespace platform::ui::detail {

class UiContext {
 public:
  // The context of core::Engine::Current(), made on first use.
  static UiContext& Current();
  // The current engine's context if there is one; never makes one.
  static UiContext* TryCurrent();

  int screen_width = 1080;
  int screen_height = 1920;
  bool safe_area_set = false;
  Rect safe_area;

  uint64_t next_registration = 1;
  std::vector<std::weak_ptr<Canvas>> canvases;
  std::vector<std::weak_ptr<Camera>> cameras;
  std::vector<std::weak_ptr<EventSystem>> event_systems;

  // Counted up by every visible change (the renderer draws when it moved),
  // and by every change that can move what the pointer hits.
  uint64_t visual_version = 1;
  uint64_t hit_version = 1;
  // Rectangles marked for a layout rebuild since the last layout phase.
  std::vector<std::weak_ptr<RectTransform>> layout_dirty;
  // While a layout is rebuilt, the rectangles it sets mark nothing more.
  bool rebuilding_layout = false;

  // Root canvases that are active, ordered for drawing (sort order, then
  // registration): the last one draws on top.
  std::vector<std::shared_ptr<Canvas>> RootCanvasesInDrawOrder();

  void RunInput();
  // Fits the root canvases to the screen and rebuilds the marked layouts.
  void RunLayout();
  // Lays a subtree out at once, widths first, then heights.
  void RebuildLayout(const core::GameObject& root);
  // An object's children, active flag or components changed.
  void OnTreeChanged(const core::GameObject& object);
};

template <class T>
void RemoveExpiredAnd(std::vector<std::weak_ptr<T>>& list, const T* also) {
  std::erase_if(list, [also](const std::weak_ptr<T>& w) {
    auto s = w.lock();
    return !s || s.get() == also;
  });
}

}  // namespace platform::ui::detail
