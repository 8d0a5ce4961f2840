#pragma once
// The seam between the frame loop and a drawing backend: the SDL renderer
// draws the UI tree; the headless one draws nothing, for tests and servers.

#include <memory>

#include "platform/core/disposable.hpp"
#include "platform/core/engine.hpp"

namespace platform::render {

// A rectangle of an output in pixels, from its top-left corner.
struct ScreenPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const ScreenPlacement&, const ScreenPlacement&) = default;
};

// The largest screen of the logical size's aspect that fits whole inside the
// output, centred (the letterbox); the margins are left to the background.
ScreenPlacement FitScreen(int output_width, int output_height, int logical_width,
                          int logical_height);

// Where the UI's screen of the given size is drawn in the output: centred
// when it fits, otherwise from the output's bottom-left corner.
ScreenPlacement PlaceScreen(int output_width, int output_height, int screen_width,
                            int screen_height);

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
