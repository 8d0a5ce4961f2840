// The game's executable: opens the portrait window and runs the frame loop on
// real time until the window is closed.

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/demo_screen.hpp"
#include "foundation/snapshot/camera_snapshot.hpp"
#include "platform/console/console_overlay.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/window.hpp"

int main(int, char**) {
  using namespace platform;
  core::EngineOptions options;
  options.real_time = true;
  core::Engine engine(options);
  std::string error;
  auto window = render::Window::Open(render::WindowOptions{}, &error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  engine.App().open_url = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
  window->SyncScreen();
  foundation::snapshot::CameraExtensions::UseSnapshotRenderer(
      std::make_shared<foundation::snapshot::SdlSnapshotRenderer>(window->Renderer()));
  app::BuildDemoScreen();
  // F12 opens the debug console over every screen; a held key's repeats are
  // not presses of their own.
  auto overlay = console::ConsoleOverlay::Create();
  auto keys = window->OnKeyDown().Subscribe([&overlay](const render::KeyPress& key) {
    if (!key.repeat) overlay->HandleKey(key.name);
  });
  auto drawing = render::AttachToFrameLoop(engine, window->Renderer());
  // The engine paces each frame to the target frame rate.
  while (!engine.App().quit_requested) {
    window->PumpEvents(engine);
    engine.RunFrame();
  }
  keys->Dispose();
  drawing->Dispose();
  foundation::snapshot::CameraExtensions::UseSnapshotRenderer(nullptr);
  return 0;
}
