// The game as ./scripts/play starts it: its executable on an X display of its
// own (a virtual one made by Xvfb), looked at through the X server the way a
// player sees it: the splash first, then the tutorial's game screen. Skipped where no
// X server can be started. The game runs on real time here, so the test
// polls the screen, with a deadline, rather than stepping a clock.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/screenshot.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/screenshots.hpp"
#include "support/ui_probe.hpp"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status

namespace {

using platform::render::Pixel;
using platform::render::Screenshot;
using Clock = std::chrono::steady_clock;
using testing_support::GameEnvironment;
using testing_support::Spawn;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Polls until the condition holds or the deadline passes.
bool PollUntil(const std::function<bool()>& condition, std::chrono::seconds deadline) {
  auto end = Clock::now() + deadline;
  while (Clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

// Without a display the game says so and stops, instead of drawing an
// invisible window in software on every core.
TEST(PlayWithoutDisplay, TheGameSaysThereIsNoDisplayAndExitsWithAFailure) {
  testing_support::TempDir dir;
  struct Case {
    const char* what;
    std::optional<std::string> display;
  };
  for (const Case& c : {Case{"no display set", std::nullopt},
                        Case{"a display nobody serves", std::string(":89")}}) {
    SCOPED_TRACE(c.what);
    auto output = (dir.Path() / "output.txt").string();
    pid_t game = Spawn({MORVASSEL_EXECUTABLE}, GameEnvironment(c.display, dir.Str()), output);
    ASSERT_GT(game, 0);
    int status = 0;
    bool ended = PollUntil([&] { return waitpid(game, &status, WNOHANG) == game; },
                           std::chrono::seconds(30));
    if (!ended) Stop(game);
    ASSERT_TRUE(ended) << "the game kept running without a display";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("No display to open the game window on"), std::string::npos)
        << text.str();
  }
}

class PlayOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 90; n < 100 && !x_display_; ++n) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      display_ = ":" + std::to_string(n);
      xvfb_ = Spawn(
          {"Xvfb", display_, "-screen", "0",
           std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", "-nolisten", "tcp"},
          {});
      if (xvfb_ <= 0) break;
      PollUntil(
          [&] {
            x_display_ = XOpenDisplay(display_.c_str());
            return x_display_ != nullptr || waitpid(xvfb_, nullptr, WNOHANG) == xvfb_;
          },
          std::chrono::seconds(5));
      if (!x_display_) {
        Stop(xvfb_);
        xvfb_ = -1;
      }
    }
    if (!x_display_) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
  }
  void TearDown() override {
    Stop(game_);
    if (x_display_) XCloseDisplay(x_display_);
    Stop(xvfb_);
  }

  // What the X server shows now, as the player sees it.
  Screenshot Look() {
    XImage* image = XGetImage(x_display_, DefaultRootWindow(x_display_), 0, 0, kWidth, kHeight,
                              AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        unsigned long p = XGetPixel(image, x, y);
        uint8_t* out = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
        out[0] = static_cast<uint8_t>((p & image->red_mask) >> 16);
        out[1] = static_cast<uint8_t>((p & image->green_mask) >> 8);
        out[2] = static_cast<uint8_t>(p & image->blue_mask);
        out[3] = 255;
      }
    XDestroyImage(image);
    return Screenshot(kWidth, kHeight, std::move(rgba));
  }

  std::string display_;
  Display* x_display_ = nullptr;
  pid_t xvfb_ = -1;
  pid_t game_ = -1;
  testing_support::TempDir data_dir;
};

bool Near(Pixel a, Pixel b) {
  return testing_support::Near(a, b, 30);
}

TEST_F(PlayOnX, TheGameShowsTheSplashThenTheTutorialsGameScreen) {
  game_ = Spawn({MORVASSEL_EXECUTABLE}, GameEnvironment(display_, data_dir.Str()));
  ASSERT_GT(game_, 0);
  const Pixel background{0xF4, 0xF1, 0xEA, 255};
  const Pixel accent{0x1C, 0x73, 0xFF, 255};

  // The maker's mark: its accent tile above the middle of the screen.
  Screenshot shot;
  ASSERT_TRUE(PollUntil(
      [&] {
        shot = Look();
        return !shot.Empty() && Near(shot.At(315, 440), accent) &&
               Near(shot.At(20, 20), background);
      },
      std::chrono::seconds(60)))
      << "no splash";
  testing_support::SaveScreenshot(shot, "play", "splash_maker_logo");

  // The game's own splash: its row of letter tiles, the fourth one lit.
  ASSERT_TRUE(PollUntil(
      [&] {
        shot = Look();
        return !shot.Empty() && Near(shot.At(220, 477), accent) && !Near(shot.At(315, 440), accent);
      },
      std::chrono::seconds(30)))
      << "no game splash";
  testing_support::SaveScreenshot(shot, "play", "splash_game_logo");

  // Then the loader fades away and the tutorial's game screen is left: the
  // keyboard's white keys on the camera's background and its accent send key.
  const Pixel key_face{0xFF, 0xFF, 0xFF, 255};
  bool game_screen = PollUntil(
      [&] {
        shot = Look();
        return !shot.Empty() && testing_support::Near(shot.At(30, 738), key_face, 4) &&
               testing_support::Near(shot.At(15, 700), key_face, 4) &&
               testing_support::Near(shot.At(5, 955), background, 4) &&
               Near(shot.At(500, 875), accent);
      },
      std::chrono::seconds(60));
  testing_support::SaveScreenshot(shot, "play", "game_screen");
  ASSERT_TRUE(game_screen) << "no game screen";
  EXPECT_EQ(waitpid(game_, nullptr, WNOHANG), 0) << "the game is still running";
}

}  // namespace
