#include "platform/render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/ui/redraw.hpp"

namespace platform::render {

ScreenPlacement FitScreen(int output_width, int output_height, int logical_width,
                          int logical_height) {
  if (output_width <= 0 || output_height <= 0 || logical_width <= 0 || logical_height <= 0)
    return {};
  double scale = std::min(static_cast<double>(output_width) / logical_width,
                          static_cast<double>(output_height) / logical_height);
  int w = std::clamp(static_cast<int>(std::lround(logical_width * scale)), 1, output_width);
  int h = std::clamp(static_cast<int>(std::lround(logical_height * scale)), 1, output_height);
  return {(output_width - w) / 2, (output_height - h) / 2, w, h};
}

ScreenPlacement PlaceScreen(int output_width, int output_height, int screen_width,
                            int screen_height) {
  if (screen_width > 0 && screen_height > 0 && screen_width <= output_width &&
      screen_height <= output_height)
    return {(output_width - screen_width) / 2, (output_height - screen_height) / 2, screen_width,
            screen_height};
  return {0, output_height - screen_height, screen_width, screen_height};
}

core::DisposablePtr AttachToFrameLoop(core::Engine& engine,
                                      const std::shared_ptr<IRenderer>& renderer) {
  std::weak_ptr<IRenderer> weak = renderer;
  // The version of the UI last drawn; none before the first frame.
  auto drawn = std::make_shared<std::optional<uint64_t>>();
  return engine.AddHook(core::FramePhase::Render, [weak, drawn] {
    auto alive = weak.lock();
    if (!alive) return;
    uint64_t version = ui::VisualVersion();
    if (*drawn == version) return;
    alive->DrawFrame();
    alive->Present();
    *drawn = version;
  });
}

}  // namespace platform::render
