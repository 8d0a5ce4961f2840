#pragma once
// The desktop window: an SDL window with its renderer and the UI renderer on
// it. It feeds the engine: the mouse as the single finger (pointer position
// in the UI screen's pixels, primary button, cursor visibility), the screen's
// size, focus and the close button; a window uncovered, restored or resized
// asks the UI for a new frame; keys going down and up become the engine's
// key events of the frame, and key presses also go to whoever listens to
// OnKeyDown.
//
// The logical screen (540x960 by default) always fits whole in the window:
// the UI's screen is the largest rectangle of its aspect inside the drawable
// area, in drawable pixels (so a high-density display draws at its own
// density), centred, the margins in the background's colour; the pointer is
// mapped through the same placement.
//
// On a display without a GPU, where the GL renderer would be a software
// rasteriser, SDL's software renderer draws into the window's surface
// instead; a GPU keeps the accelerated renderer. With SDL_VIDEODRIVER set to "dummy" or "offscreen"
// and SDL_RENDER_DRIVER to "software" it works without a display, which tests use to read frames
// back. The frame loop paces itself (see core::Engine), so the window neither trusts nor needs the
// renderer's vsync for that.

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
  // The logical screen, and the window's first size in the display's
  // points before it is shrunk to fit the display.
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool hidden = false;
  bool vsync = true;
  // Refuse SDL's display-less video drivers unless SDL_VIDEODRIVER asks for
  // one: without a display the game says so rather than drawing unseen.
  bool require_display = false;
  // The window's icon, a picture file; none when empty or unreadable.
  std::string icon;
};

// The smallest window, in the display's points: the smallest text (40
// reference units) stays at 12 pixels.
inline constexpr int kMinimumWindowWidth = 324;
inline constexpr int kMinimumWindowHeight = 576;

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
  // Reports the logical screen fitted into the renderer's output as the UI's
  // screen.
  void SyncScreen();
  // Where the UI's screen lies in the drawable area.
  ScreenPlacement Placement() const;

  // Told every key press as HandleEvent takes it.
  core::Event<const KeyPress&>& OnKeyDown() { return on_key_down_; }

  const std::shared_ptr<SdlRenderer>& Renderer() const { return renderer_; }
  SDL_Window* Handle() const { return window_; }

 private:
  Window() = default;
  core::Vector2 ToScreen(int x, int y) const;

  SDL_Window* window_ = nullptr;
  struct SDL_Renderer* sdl_renderer_ = nullptr;
  std::shared_ptr<SdlRenderer> renderer_;
  int cursor_shown_ = -1;
  int logical_width_ = 540;
  int logical_height_ = 960;
  core::Event<const KeyPress&> on_key_down_;
};

}  // namespace platform::render
