#pragma once
// The desktop window: an SDL window with its renderer and the UI renderer on
// it. It feeds the engine: the mouse as the single finger (pointer position
// in drawable pixels, primary button, cursor visibility), the drawable size as
// the UI's screen, focus and the close button; a window uncovered, restored or
// resized asks the UI for a new frame; key presses go to whoever listens to
// OnKey. With SDL_VIDEODRIVER set to "dummy" or "offscreen" and
// SDL_RENDER_DRIVER to "software" it works without a display, which tests use
// to read frames back. The frame loop paces itself (see core::Engine), so the
// window neither trusts nor needs the renderer's vsync for that.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/render/sdl_renderer.hpp"

struct SDL_Window;
union SDL_Event;

namespace platform::render {

// A key pressed or released on the keyboard.
struct KeyEvent {
  // SDL's key code: SDLK_F12, SDLK_ESCAPE, SDLK_a and so on.
  int32_t key = 0;
  bool pressed = true;
  // A press the keyboard repeats while the key is held.
  bool repeat = false;
};

struct WindowOptions {
  std::string title = "Morvassel";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool hidden = false;
  bool vsync = true;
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
  // Every key press and release, with the window focused.
  core::Event<const KeyEvent&>& OnKey() { return on_key_; }

  const std::shared_ptr<SdlRenderer>& Renderer() const { return renderer_; }
  SDL_Window* Handle() const { return window_; }

 private:
  Window() = default;
  core::Vector2 ToDrawable(int x, int y) const;

  SDL_Window* window_ = nullptr;
  struct SDL_Renderer* sdl_renderer_ = nullptr;
  std::shared_ptr<SdlRenderer> renderer_;
  int cursor_shown_ = -1;
  core::Event<const KeyEvent&> on_key_;
};

}  // namespace platform::render
