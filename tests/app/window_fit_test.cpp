// The window at any size shows the whole 540x960 screen, aspect kept and
// centred, the margins in the look's background: the whole game on the
// software window resized tall, wide and small, its keyboard's last row
// inside the window, and a click at a key's centre (SDL mouse events through
// the window, as a player's mouse sends them) typing that key's letter.
// Screenshots go to screenshots/window/.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/launch_fixture.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/window.hpp"
#include "support/app/game_player.hpp"
#include "support/screenshots.hpp"
#include "support/ui_probe.hpp"

namespace {

using app_testing::kBackground;
using app_testing::kCard;
using app_testing::LaunchTest;
using platform::render::ScreenPlacement;

struct Size {
  const char* name;
  int width, height;
};

class WindowFit : public LaunchTest, public testing::WithParamInterface<Size> {
 protected:
  // Frames with the window's events taken in, as the game's own loop does.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      game->Window()->PumpEvents(game->Engine());
      game->Engine().StepFrame();
    }
  }
  // A press and a release of the left button at a point of the window.
  void Click(int x, int y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(game->Window()->Handle());
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    Frames(1);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event button{};
      button.type = type;
      button.button.windowID = motion.motion.windowID;
      button.button.button = SDL_BUTTON_LEFT;
      button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      button.button.x = x;
      button.button.y = y;
      SDL_PushEvent(&button);
      Frames(1);
    }
  }
  // A key's rectangle in window pixels: its corners on the UI's screen moved
  // by where the screen sits in the window.
  SDL_Rect KeyInWindow(const std::shared_ptr<platform::core::GameObject>& key) {
    auto rect = platform::ui::RectOf(key);
    platform::ui::Rect local = rect->GetRect();
    auto low = rect->TransformPoint({local.x, local.y});
    auto high = rect->TransformPoint({local.x + local.width, local.y + local.height});
    ScreenPlacement screen = game->Window()->Placement();
    int left = screen.x + static_cast<int>(low.x);
    int top = screen.y + screen.height - static_cast<int>(high.y);
    return {left, top, static_cast<int>(high.x - low.x), static_cast<int>(high.y - low.y)};
  }
};

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFit,
                         testing::Values(Size{"tall", 480, 1100}, Size{"wide", 1000, 600},
                                         Size{"small", 324, 576}),
                         [](const testing::TestParamInfo<Size>& info) {
                           return std::string(info.param.name);
                         });

TEST_P(WindowFit, TheWholeScreenFitsAndAClickOnAKeyTypesItsLetter) {
  auto options = Options();
  options.display = app::Display::SoftwareWindow;
  Launch(options);
  ASSERT_NE(game, nullptr);
  testing_support::GamePlayer player(*game);
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  // Past the tutorial, whose keys are switched off but the one it teaches.
  ASSERT_TRUE(game->Console()->Run("Next level"));
  auto ready = [&] {
    auto overlay = game->Loader().overlay;
    return player.GameScreen() && player.InputOn() && !(overlay && overlay->IsAlive());
  };
  for (int i = 0; i < 900 && !ready(); ++i) Frames(1);
  ASSERT_TRUE(ready());

  const Size size = GetParam();
  SDL_SetWindowSize(game->Window()->Handle(), size.width, size.height);
  Frames(30);
  ScreenPlacement screen = game->Window()->Placement();
  // Whole, aspect kept, centred.
  EXPECT_TRUE(screen.width == size.width || screen.height == size.height);
  EXPECT_NEAR(screen.width * 960.0 / screen.height, 540, 2);
  EXPECT_NEAR(screen.x * 2 + screen.width, size.width, 1);
  EXPECT_NEAR(screen.y * 2 + screen.height, size.height, 1);
  EXPECT_EQ(platform::ui::Screen::Width(), screen.width);

  // The entry blocker goes with a tap low on the screen.
  Click(screen.x + screen.width / 2, screen.y + screen.height - 10);
  Frames(60);

  auto shot = game->Capture();
  testing_support::SaveScreenshot(shot, "window", std::string("game_screen_") + size.name);
  ASSERT_EQ(shot.Width(), size.width);
  ASSERT_EQ(shot.Height(), size.height);
  // The margins (where there are any) are the background.
  if (screen.x > 2) {
    EXPECT_TRUE(testing_support::Near(shot.At(1, size.height / 2), kBackground));
  }
  if (screen.y > 2) {
    EXPECT_TRUE(testing_support::Near(shot.At(size.width / 2, 1), kBackground));
  }

  // The keyboard's last row lies inside the window, its key faces drawn.
  for (char letter : {'Z', 'M'}) {
    auto key = player.Key(letter);
    ASSERT_NE(key, nullptr);
    SDL_Rect r = KeyInWindow(key->Owner());
    EXPECT_GE(r.x, 0) << letter;
    EXPECT_GE(r.y, 0) << letter;
    EXPECT_LE(r.x + r.w, size.width) << letter;
    EXPECT_LE(r.y + r.h, size.height) << letter;
    // A point of the face beside the letter.
    EXPECT_TRUE(testing_support::Near(shot.At(r.x + r.w / 6, r.y + r.h / 2), kCard, 10))
        << letter << " at " << r.x << "," << r.y;
  }

  // A click at a key's centre types its letter.
  std::string before = player.GameScreen()->_inputField->Text();
  SDL_Rect w = KeyInWindow(player.Key('W')->Owner());
  Click(w.x + w.w / 2, w.y + w.h / 2);
  Frames(10);
  EXPECT_EQ(player.GameScreen()->_inputField->Text(), before + "W");
}

}  // namespace
