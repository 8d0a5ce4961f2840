// The whole game screen through the software renderer at 540x960, in the light and the dark
// look: the entry blocker with the tutorial's introduction, a wrong letter in the field, a stage
// transition and the tutorial's hand. Pixels are read where the look puts its colours; the
// frames are written to screenshots/game_screen/ under the build folder.

#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.hpp"
#include "support/game_screen/screen_world.hpp"
#include "support/game_screen/widget_world.hpp"
#include "support/screenshots.hpp"

namespace screen_testing {
namespace {

using game_screen_testing::Near;
using platform::render::Pixel;
using platform::render::Screenshot;

class GameScreenShots : public testing_support::EngineTest,
                        public testing::WithParamInterface<bool> {
 protected:
  bool Dark() const { return GetParam(); }
  const look::Palette& P() const { return Dark() ? look::kDark : look::kLight; }
  std::string Name(const std::string& what) const {
    return "game_screen_" + what + (Dark() ? "_dark" : "_light");
  }
  std::unique_ptr<ScreenWorld> Open(int levelIndex) {
    ScreenWorldOptions options;
    std::string error;
    options.window = testing_support::OpenOffscreenWindow(&error);
    EXPECT_NE(options.window, nullptr) << error;
    options.levelIndex = levelIndex;
    auto world = std::make_unique<ScreenWorld>(*engine, std::move(options));
    world->SetDark(Dark());
    if (levelIndex > 1) world->PlayFromLobby();
    EXPECT_TRUE(world->WaitForScreen());
    // Once the clue panel has laid itself out, a frame after the screen was made.
    world->Seconds(0.3);
    return world;
  }
  Screenshot Shot(ScreenWorld& world, const std::string& what) {
    auto shot = world.Shot();
    testing_support::SaveScreenshot(shot, "game_screen", Name(what));
    return shot;
  }
  // The pixel at a point of the reference canvas (y down from the top).
  static Pixel At(const Screenshot& shot, float x, float top) {
    return shot.At(static_cast<int>(x / 2), static_cast<int>(top / 2));
  }
  // Pixels of a rectangle of the reference canvas near a colour; every second pixel is read.
  static int CountNear(const Screenshot& shot, float left, float top, float right, float bottom,
                       platform::core::Color color, int tolerance = 12) {
    int n = 0;
    for (float y = top; y < bottom; y += 2)
      for (float x = left; x < right; x += 2)
        if (Near(At(shot, x, y), color, tolerance)) ++n;
    return n;
  }
  static platform::core::Color Over(platform::core::Color top, platform::core::Color under) {
    float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
            top.b * a + under.b * (1 - a), 1};
  }
};

INSTANTIATE_TEST_SUITE_P(Looks, GameScreenShots, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Dark" : "Light";
                         });

TEST_P(GameScreenShots, TheEntryBlockerDimsTheScreenUnderTheTutorialsIntroduction) {
  auto world = Open(1);
  world->Seconds(0.7);
  auto shot = Shot(*world, "blocker");
  // The dimmer over the background beside the card, and over the card itself.
  EXPECT_TRUE(Near(At(shot, 10, 1000), Over(P().dimmer, P().background)));
  EXPECT_TRUE(Near(At(shot, 80, 760), Over(P().dimmer, P().card)));
  // The introduction in white above the dimmer, in the solved words' band.
  EXPECT_GT(CountNear(shot, 40, 870, 1040, 1022, {1, 1, 1, 1}, 20), 400);
}

TEST_P(GameScreenShots, AWrongLetterStaysRedInTheFieldWhileTheRestIsInk) {
  auto world = Open(2);
  world->TapBlocker();
  world->Seconds(0.7);
  world->TypeWord("WILL");
  world->TapSend();
  world->Seconds(0.6);
  auto shot = Shot(*world, "wrong_letter");
  EXPECT_TRUE(Near(At(shot, 80, 1240), P().card));
  // The marked I in the marks' red, the other letters in ink, on the field's card.
  EXPECT_GT(CountNear(shot, 60, 1100, 700, 1240, look::kLight.wrong, 40), 60);
  EXPECT_GT(CountNear(shot, 60, 1100, 700, 1240, P().ink, 40), 300);
  // Health has gone down to two.
  EXPECT_EQ(world->screen->_health->GetComponentInChildren<platform::ui::Label>()->Text(), "2");
}

TEST_P(GameScreenShots, AStageTransitionShowsTheSolvedWordHighlightedAndTheIntroductionCard) {
  auto world = Open(2);
  world->TapBlocker();
  world->Seconds(0.7);
  for (const char* answer : {"WALL", "WAIL"}) {
    world->TypeWord(answer);
    world->TapSend();
    world->Seconds(0.9);
  }
  world->Seconds(0.3);
  auto shot = Shot(*world, "stage_transition");
  EXPECT_TRUE(Near(At(shot, 80, 760), P().card));
  // The stage's last word highlighted at the bottom of the list, with its checkmark.
  auto highlight = Over(look::WithAlpha(P().success, Dark() ? 0.22f : 0.16f), P().background);
  EXPECT_TRUE(Near(At(shot, 300, 1028), highlight, 10));
  EXPECT_GT(CountNear(shot, 60, 1004, 108, 1052, P().success, 40), 10);
  // The booster has faded out for the pause.
  EXPECT_EQ(CountNear(shot, 760, 1110, 860, 1230, P().booster, 30), 0);
}

TEST_P(GameScreenShots, TheTutorialHandPointsAtTheLitKey) {
  auto world = Open(1);
  world->Seconds(3.3);
  // The first answer's first letter typed; its second is lit.
  world->TapKey('C');
  world->Seconds(0.3);
  auto shot = Shot(*world, "tutorial_hand");
  auto key = world->CentreOf(world->Key('H')->Owner());
  // In reference units: the window draws at half size.
  float x = key.x * 2, y = key.y * 2;
  // The key's glow in the accent colour just outside its face.
  EXPECT_GT(CountNear(shot, x - 60, y - 82, x + 60, y - 68, P().accent, 60), 10);
  // The hand's skin below the key's centre.
  EXPECT_GT(CountNear(shot, x - 40, y + 40, x + 40, y + 140, look::Hex(0xF6C9A0), 30), 50);
  // The step's tip in the accent colour above the keyboard.
  EXPECT_GT(CountNear(shot, 40, 1266, 1040, 1350, P().accent, 40), 100);
}

}  // namespace
}  // namespace screen_testing
