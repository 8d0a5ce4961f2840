#pragma once
// The seam between the frame loop and a drawing backend: the SDL renderer
// draws the UI tree; the headless one draws nothing, for tests and servers.

#include <memory>

#include "platform/core/disposable.hpp"
#include "platform/core/engine.hpp"

namespace platform::render {

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  // Draws the current engine's UI as it stands now.
  virtual void DrawFrame() = 0;
  // Puts the drawn frame on the screen.
  virtual void Present() = 0;
};

class HeadlessRenderer final : public IRenderer {
 public:
  void DrawFrame() override { ++frames_; }
  void Present() override {}
  long FramesDrawn() const { return frames_; }

 private:
  long frames_ = 0;
};

// Draws and presents in the render phase of the engine until disposed: in the
// first frame, and then in each frame where something visible changed since
// the last one drawn (the UI's visual version moved); a still frame draws and
// presents nothing. The hook holds the renderer weakly: its owner (the
// window) decides when it goes, and a renderer that is gone is skipped.
core::DisposablePtr AttachToFrameLoop(core::Engine& engine,
                                      const std::shared_ptr<IRenderer>& renderer);

}  // namespace platform::render
