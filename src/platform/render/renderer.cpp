#include "platform/render/renderer.hpp"

#include <cstdint>
#include <optional>

#include "platform/ui/redraw.hpp"

namespace platform::render {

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
