#pragma once
// Screens drawn without a display: a hidden 540x960 window on SDL's
// display-less video driver with the software renderer, and screenshots
// written as PNGs under the build folder's screenshots/ folder (or
// $MORVASSEL_SCREENSHOT_DIR) for a person to look at. Header-only, so only
// the test programs that draw link the renderer.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/render/window.hpp"

namespace testing_support {

// The hidden window at the game's half-size portrait, its size reported to
// the UI as the screen's. Null, with the reason in *error, when SDL cannot
// open it.
inline std::unique_ptr<platform::render::Window> OpenOffscreenWindow(std::string* error) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  platform::render::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  auto window = platform::render::Window::Open(options, error);
  if (window) window->SyncScreen();
  return window;
}

// The folder for screenshots of one group of tests; empty when it cannot be
// made.
inline std::filesystem::path ScreenshotFolder(const std::string& group) {
  std::filesystem::path root;
  if (const char* env = std::getenv("MORVASSEL_SCREENSHOT_DIR"); env && *env) {
    root = env;
  } else {
#ifdef MORVASSEL_SCREENSHOT_DIR_DEFAULT
    root = MORVASSEL_SCREENSHOT_DIR_DEFAULT;
#else
    root = std::filesystem::temp_directory_path() / "morvassel-screenshots";
#endif
  }
  std::filesystem::path folder = group.empty() ? root : root / group;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return ec ? std::filesystem::path() : folder;
}

// Writes the screenshot as <group>/<name>.png; a failed write fails the test.
inline void SaveScreenshot(const platform::render::Screenshot& shot, const std::string& group,
                           const std::string& name) {
  auto folder = ScreenshotFolder(group);
  ASSERT_FALSE(folder.empty()) << "no folder for the screenshots of " << group;
  std::string file = name;
  for (char& c : file)
    if (c == '/') c = '_';
  EXPECT_TRUE(shot.SavePng((folder / (file + ".png")).string())) << file;
}

}  // namespace testing_support
