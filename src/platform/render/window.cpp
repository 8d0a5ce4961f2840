#include "platform/render/window.hpp"

#include <SDL.h>

#include "platform/ui/redraw.hpp"
#include "platform/ui/screen.hpp"

namespace platform::render {
namespace {

unsigned Modifiers(Uint16 mod) {
  unsigned held = 0;
  if (mod & KMOD_SHIFT) held |= core::KeyEvent::kShift;
  if (mod & KMOD_CTRL) held |= core::KeyEvent::kCtrl;
  // AltGr comes as the mode key on some layouts.
  if (mod & (KMOD_ALT | KMOD_MODE)) held |= core::KeyEvent::kAlt;
  if (mod & KMOD_GUI) held |= core::KeyEvent::kGui;
  return held;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!window->window_) {
    if (error) *error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  Uint32 renderer_flags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  window->sdl_renderer_ = SDL_CreateRenderer(window->window_, -1, renderer_flags);
  // Without a GPU driver, the software renderer still draws the same frame.
  if (!window->sdl_renderer_)
    window->sdl_renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!window->sdl_renderer_) {
    if (error) *error = std::string("SDL renderer: ") + SDL_GetError();
    return nullptr;
  }
  window->renderer_ = std::make_shared<SdlRenderer>(window->sdl_renderer_);
  return window;
}

Window::~Window() {
  renderer_.reset();
  if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

core::Vector2 Window::ToDrawable(int x, int y) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdl_renderer_, &dw, &dh);
  float sx = ww > 0 ? static_cast<float>(dw) / ww : 1;
  float sy = wh > 0 ? static_cast<float>(dh) / wh : 1;
  return {x * sx, y * sy};
}

void Window::SyncScreen() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_renderer_, &w, &h) == 0) ui::Screen::SetSize(w, h);
}

void Window::PumpEvents(core::Engine& engine) {
  // The UI reads the pointer as a state once per frame, so a press and its
  // release must not land in the same frame: after a button change the rest
  // of the queue waits for the next frame, and a quick click still clicks.
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    bool was_down = engine.Pointer().primary_down;
    HandleEvent(event, engine);
    if (engine.Pointer().primary_down != was_down) break;
  }
  SyncScreen();
  int shown = engine.Pointer().visible ? SDL_ENABLE : SDL_DISABLE;
  if (shown != cursor_shown_) {
    SDL_ShowCursor(shown);
    cursor_shown_ = shown;
  }
}

void Window::HandleEvent(const SDL_Event& event, core::Engine& engine) {
  auto& pointer = engine.Pointer();
  switch (event.type) {
    case SDL_QUIT:
      engine.Quit();
      break;
    case SDL_MOUSEMOTION:
      pointer.position = ToDrawable(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Only the primary button is the finger.
      if (event.button.button != SDL_BUTTON_LEFT) break;
      pointer.position = ToDrawable(event.button.x, event.button.y);
      pointer.primary_down = event.type == SDL_MOUSEBUTTONDOWN;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::string name = SDL_GetKeyName(event.key.keysym.sym);
      bool down = event.type == SDL_KEYDOWN;
      // The system's repeats of a held key are not presses: the frame's key
      // events hold each key going down once and up once, in the order typed.
      if (!down || event.key.repeat == 0)
        engine.KeyEvents().push_back({name, down, Modifiers(event.key.keysym.mod)});
      if (down) on_key_down_.Invoke(KeyPress{std::move(name), event.key.repeat != 0});
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine.SetFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          engine.SetFocus(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          SyncScreen();
          ui::RequestRedraw();
          break;
        // What was on the window may be gone: it is drawn again even where
        // nothing in the UI changed.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          ui::RequestRedraw();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      ui::RequestRedraw();
      break;
    default:
      break;
  }
}

}  // namespace platform::render
