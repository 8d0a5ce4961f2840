#pragma once
// Helpers for tests that drive screens the way a player does: the pointer
// pressed and released on an object's centre through the engine's pointer,
// which the UI's event system reads each frame, and pixels compared with a
// tolerance.

#include <memory>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

namespace testing_support {

// The centre of an object in window pixels (y down).
inline std::pair<int, int> CentreOf(const std::shared_ptr<platform::core::GameObject>& object) {
  auto rect = platform::ui::RectOf(object);
  platform::ui::Rect local = rect->GetRect();
  platform::core::Vector2 p =
      rect->TransformPoint({local.x + local.width / 2, local.y + local.height / 2});
  return {static_cast<int>(p.x), platform::ui::Screen::Height() - 1 - static_cast<int>(p.y)};
}

// A press and a release at a point in window pixels, a frame each.
inline void Tap(platform::core::Engine& engine, int x, int y) {
  auto& pointer = engine.Pointer();
  pointer.position = {static_cast<float>(x), static_cast<float>(y)};
  engine.StepFrame();
  pointer.primary_down = true;
  engine.StepFrame();
  pointer.primary_down = false;
  engine.StepFrame();
}

inline void TapOn(platform::core::Engine& engine,
                  const std::shared_ptr<platform::core::GameObject>& object) {
  auto [x, y] = CentreOf(object);
  Tap(engine, x, y);
}

// Whether two pixels are within tolerance on every colour channel.
inline bool Near(platform::render::Pixel a, platform::render::Pixel b, int tolerance = 6) {
  auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

}  // namespace testing_support
