#include "platform/render/window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/log.hpp"
#include "platform/ui/redraw.hpp"
#include "platform/ui/screen.hpp"

namespace platform::render {
namespace {

bool DisplayLess(const std::string& driver) {
  return driver == "offscreen" || driver == "dummy";
}

// Whether the machine has a GPU that a GL driver could draw with: a DRM
// device or the proprietary driver's. Without one the GL renderer can only
// be a software rasteriser, and making it costs more than drawing.
bool HasGpuDevice() {
#ifdef __linux__
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", ec);
#else
  return true;
#endif
}

// The GL renderer's rasteriser, as its driver names it; empty for other
// renderers.
std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  std::string name = info.name;
  if (name.rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  // GL_RENDERER
  const unsigned char* text = get ? get(0x1F01) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

bool SoftwareRasteriser(const std::string& gl_renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl_renderer.find(name) != std::string::npos) return true;
  return false;
}

// The window's first size: the logical size at the display's density,
// shrunk, aspect kept, to fit the display's usable area.
void FirstSize(const WindowOptions& options, bool real_display, int* width, int* height) {
  *width = options.width;
  *height = options.height;
  if (!real_display) return;
  float dpi = 0;
  double density = 1;
  // Where the system reports points, not pixels, SDL scales by itself.
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 96 * 1.25f)
    density = std::min(3.0, dpi / 96.0);
  double w = options.width * density, h = options.height * density;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    double shrink = std::min({1.0, usable.w / w, usable.h / h});
    w *= shrink;
    h *= shrink;
  }
  *width = std::max(kMinimumWindowWidth, static_cast<int>(std::lround(w)));
  *height = std::max(kMinimumWindowHeight, static_cast<int>(std::lround(h)));
}

void SetIcon(SDL_Window* window, const std::string& path) {
  if (path.empty()) return;
  SDL_Surface* picture = IMG_Load(path.c_str());
  if (!picture) {
    core::Log::Warning(std::string("The window's icon cannot be read: ") + IMG_GetError());
    return;
  }
  // The art centred on a square, as window managers show icons.
  constexpr int kSize = 128;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon) {
    double scale =
        std::min(static_cast<double>(kSize) / picture->w, static_cast<double>(kSize) / picture->h);
    int w = std::max(1, static_cast<int>(picture->w * scale));
    int h = std::max(1, static_cast<int>(picture->h * scale));
    SDL_Rect to{(kSize - w) / 2, (kSize - h) / 2, w, h};
    SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(picture, nullptr, icon, &to);
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  SDL_FreeSurface(picture);
}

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
  // The one video initialisation of the run: the display check is made on
  // it, and the window is opened on it.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error)
      *error = std::string(options.require_display ? "No display to open the game window on: "
                                                   : "SDL video: ") +
               SDL_GetError();
    return nullptr;
  }
  // From here the window's destructor quits the subsystem again.
  std::unique_ptr<Window> window(new Window());
  window->logical_width_ = std::max(1, options.width);
  window->logical_height_ = std::max(1, options.height);
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (options.require_display && DisplayLess(driver) && !(asked && *asked)) {
    if (error)
      *error =
          "No display to open the game window on: DISPLAY and WAYLAND_DISPLAY are unset or "
          "cannot be reached";
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  int width = 0, height = 0;
  FirstSize(options, !DisplayLess(driver), &width, &height);
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window->window_) {
    if (error) *error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  if (options.resizable)
    SDL_SetWindowMinimumSize(window->window_, std::min(width, kMinimumWindowWidth),
                             std::min(height, kMinimumWindowHeight));
  SetIcon(window->window_, options.icon);

  const char* asked_renderer = std::getenv("SDL_RENDER_DRIVER");
  bool chosen = asked_renderer && *asked_renderer;
  if (chosen || HasGpuDevice()) {
    Uint32 renderer_flags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    window->sdl_renderer_ = SDL_CreateRenderer(window->window_, -1, renderer_flags);
    std::string rasteriser =
        window->sdl_renderer_ && !chosen ? GlRendererName(window->sdl_renderer_) : std::string();
    if (SoftwareRasteriser(rasteriser)) {
      core::Log::Info("The GL renderer is " + rasteriser +
                      ", a software rasteriser: drawing with SDL's software renderer instead");
      SDL_DestroyRenderer(window->sdl_renderer_);
      window->sdl_renderer_ = nullptr;
    }
  }
  // Without a GPU, the software renderer draws the same frame into the
  // window's surface, which the display's own protocol presents (X shared
  // memory): SDL would otherwise put that surface in a texture of a GL
  // renderer made for it, which on a software rasteriser costs tens of
  // milliseconds to make and more per frame than the drawing.
  if (!window->sdl_renderer_) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window->sdl_renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  }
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

ScreenPlacement Window::Placement() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_renderer_, &w, &h) != 0) return {};
  return FitScreen(w, h, logical_width_, logical_height_);
}

core::Vector2 Window::ToScreen(int x, int y) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdl_renderer_, &dw, &dh);
  float sx = ww > 0 ? static_cast<float>(dw) / ww : 1;
  float sy = wh > 0 ? static_cast<float>(dh) / wh : 1;
  ScreenPlacement screen = PlaceScreen(dw, dh, ui::Screen::Width(), ui::Screen::Height());
  return {x * sx - static_cast<float>(screen.x), y * sy - static_cast<float>(screen.y)};
}

void Window::SyncScreen() {
  ScreenPlacement screen = Placement();
  if (screen.width > 0 && screen.height > 0) ui::Screen::SetSize(screen.width, screen.height);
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
      pointer.position = ToScreen(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Only the primary button is the finger.
      if (event.button.button != SDL_BUTTON_LEFT) break;
      pointer.position = ToScreen(event.button.x, event.button.y);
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
          renderer_->ForgetFrame();
          ui::RequestRedraw();
          break;
        // What was on the window may be gone: it is drawn again, whole, even
        // where nothing in the UI changed.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          renderer_->ForgetFrame();
          ui::RequestRedraw();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      renderer_->ForgetFrame();
      ui::RequestRedraw();
      break;
    default:
      break;
  }
}

}  // namespace platform::render
