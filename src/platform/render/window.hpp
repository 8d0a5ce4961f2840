#pragma once
// The desktop window: an SDL window with its renderer and the UI renderer on
// it. It feeds the engine: the mouse as the single finger (pointer position
// in drawable pixels, primary button, cursor visibility), the drawable size as
// the UI's screen, focus and the close button; a window uncovered, restored or
// resized asks the UI for a new frame; keys going down and up become the
// engine's key events of the frame, and key presses also go to whoever
// listens to OnKeyDown. With SDL_VIDEODRIVER set to "dummy" or "offscreen" and
// SDL_RENDER_DRIVER to "software" it works without a display, which tests use
// to read frames back. The frame loop paces itself (see core::Engine), so the
// window neither trusts nor needs the renderer's vsync for that.

#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/render/sdl_renderer.hpp"

struct SDL_Window;
union SDL_Event;

namespace platform::render {

struct WindowOptions {
  std::string title = "Morvassel";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool hidden = false;
  bool vsync = true;
};

// A key pressed on the window, by SDL's name of the key ("F12", "Return",
// "7"); repeat is set for the presses a held key repeats.
struct KeyPress {
  std::string name;
  bool repeat = false;
};

class Window {
 public:
  // Null, with the reason in error, when SDL cannot make the window.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes every pending SDL event into the engine and reports the drawable
  // size to the UI's screen; call it before each frame.
  void PumpEvents(core::Engine& engine);
  void HandleEvent(const SDL_Event& event, core::Engine& engine);
  // Reports the renderer's output size as the UI's screen.
  void SyncScreen();

  // Told every key press as HandleEvent takes it.
  core::Event<const KeyPress&>& OnKeyDown() { return on_key_down_; }

  const std::shared_ptr<SdlRenderer>& Renderer() const { return renderer_; }
  SDL_Window* Handle() const { return window_; }

 private:
  Window() = default;
  core::Vector2 ToDrawable(int x, int y) const;

  SDL_Window* window_ = nullptr;
  struct SDL_Renderer* sdl_renderer_ = nullptr;
  std::shared_ptr<SdlRenderer> renderer_;
  int cursor_shown_ = -1;
  core::Event<const KeyPress&> on_key_down_;
};

}  // namespace platform::render
