// The window at any size shows the whole 540x960 screen, aspect kept and
// centred, the margins in the look's background: the whole game on the
// software window resized tall, wide and small, its keyboard's last row
// inside the window, and a click at a key's centre (SDL mouse events through
// the window, as a player's mouse sends them) typing that key's letter; and
// a resize in the middle of a level, after which the clue card on show, the
// step card that slides in next and the one after a solved step, the window
// resized again during its slide, lie in the clue band.
// Screenshots go to screenshots/window/.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/launch_fixture.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game_screen/widgets/clues_info_setter.hpp"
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
using platform::render::Pixel;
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
  // The game on a software window, past the tutorial (whose keys are switched off but the one it
  // teaches) on the next level, its input on and the loader gone.
  void LaunchOnTheNextLevel() {
    auto options = Options();
    options.display = app::Display::SoftwareWindow;
    Launch(options);
    ASSERT_NE(game, nullptr);
    testing_support::GamePlayer player(*game);
    ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
    ASSERT_TRUE(game->Console()->Run("Next level"));
    auto ready = [&] {
      auto overlay = game->Loader().overlay;
      return player.GameScreen() && player.InputOn() && !(overlay && overlay->IsAlive());
    };
    for (int i = 0; i < 900 && !ready(); ++i) Frames(1);
    ASSERT_TRUE(ready());
  }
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
  // A point of the 1080x1920 reference canvas (y down from the top) in window pixels.
  SDL_Point InWindow(float x, float top) {
    ScreenPlacement screen = game->Window()->Placement();
    return {screen.x + static_cast<int>(x * screen.width / 1080.0f),
            screen.y + static_cast<int>(top * screen.height / 1920.0f)};
  }
  // Frames until the clue panel's cards have held still for half a second, their slides over.
  bool FramesUntilTheCluesAreStill(
      const std::shared_ptr<game_screen::widgets::CluesInfoSetter>& clues) {
    std::vector<float> last;
    for (int frame = 0, still = 0; frame < 600; ++frame) {
      Frames(1);
      std::vector<float> now;
      for (const auto& card : {clues->initClueView, clues->firstClueView, clues->secondClueView})
        now.push_back(platform::ui::RectOf(card->Owner())->Position().x);
      still = now == last ? still + 1 : 0;
      last = std::move(now);
      if (still >= 30) return true;
    }
    return false;
  }
  // The card on show lies in the look's clue band (220-820, the card 1000 wide and centred): its
  // face just inside its left and right edges and at its middle on a row of its upper and of its
  // lower padding, the background just outside the edges. The entry blocker's dimmer may lie
  // over the band; it darkens the card by the share it darkens the background below the band.
  void ExpectTheClueCardInItsBand(const std::string& name) {
    auto shot = game->Capture();
    testing_support::SaveScreenshot(shot, "window", name);
    SDL_Point gap = InWindow(540, 830);
    Pixel background = shot.At(gap.x, gap.y);
    float kept = background.g / static_cast<float>(kBackground.g);
    ASSERT_GT(kept, 0.3f) << name;
    auto dimmed = [&](uint8_t c) { return static_cast<uint8_t>(c * kept + 0.5f); };
    Pixel card{dimmed(kCard.r), dimmed(kCard.g), dimmed(kCard.b), 255};
    EXPECT_TRUE(testing_support::Near(
        background, {dimmed(kBackground.r), dimmed(kBackground.g), dimmed(kBackground.b), 255}))
        << name << ": the background below the band";
    for (float row : {236.0f, 804.0f}) {
      for (float x : {64.0f, 540.0f, 1016.0f}) {
        SDL_Point face = InWindow(x, row);
        EXPECT_TRUE(testing_support::Near(shot.At(face.x, face.y), card))
            << name << ": the card's face at " << x << "," << row;
      }
      for (float x : {16.0f, 1064.0f}) {
        SDL_Point margin = InWindow(x, row);
        EXPECT_TRUE(testing_support::Near(shot.At(margin.x, margin.y), background))
            << name << ": the band's margin at " << x << "," << row;
      }
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFit,
                         testing::Values(Size{"tall", 480, 1100}, Size{"wide", 1000, 600},
                                         Size{"small", 324, 576}),
                         [](const testing::TestParamInfo<Size>& info) {
                           return std::string(info.param.name);
                         });

TEST_P(WindowFit, TheWholeScreenFitsAndAClickOnAKeyTypesItsLetter) {
  ASSERT_NO_FATAL_FAILURE(LaunchOnTheNextLevel());
  testing_support::GamePlayer player(*game);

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

TEST_P(WindowFit, AfterAResizeMidLevelTheClueCardsLieInTheClueBand) {
  ASSERT_NO_FATAL_FAILURE(LaunchOnTheNextLevel());
  testing_support::GamePlayer player(*game);
  auto clues = player.GameScreen()->_cluesInfoSetter;
  ASSERT_TRUE(FramesUntilTheCluesAreStill(clues));
  ASSERT_EQ(clues->CurrentClueView(), clues->initClueView);

  // The level's introduction card on show as the window changes size.
  const Size size = GetParam();
  SDL_SetWindowSize(game->Window()->Handle(), size.width, size.height);
  Frames(30);
  ExpectTheClueCardInItsBand(std::string("resized_intro_") + size.name);

  // The entry blocker's tap starts the stage: its first step card slides in at the new size.
  ScreenPlacement screen = game->Window()->Placement();
  Click(screen.x + screen.width / 2, screen.y + screen.height - 10);
  ASSERT_TRUE(FramesUntilTheCluesAreStill(clues));
  ASSERT_EQ(clues->CurrentClueView(), clues->firstClueView);
  ExpectTheClueCardInItsBand(std::string("resized_first_clue_") + size.name);

  // The step's answer typed and sent; while the next card slides in, the window takes its first
  // size again.
  auto level = game->Root().Resolve<game::progress::ILevelProgressService>();
  auto step = level->CurrentStep().Value();
  ASSERT_NE(step, nullptr);
  for (char letter : step->answer) {
    auto key = player.Key(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    ASSERT_NE(key, nullptr) << letter;
    SDL_Rect r = KeyInWindow(key->Owner());
    Click(r.x + r.w / 2, r.y + r.h / 2);
  }
  SDL_Rect send = KeyInWindow(player.SendButton());
  Click(send.x + send.w / 2, send.y + send.h / 2);
  for (int i = 0; i < 300 && clues->CurrentClueView() != clues->secondClueView; ++i) Frames(1);
  ASSERT_EQ(clues->CurrentClueView(), clues->secondClueView);
  // Past the pause before the slide, the card on its way in.
  Frames(24);
  EXPECT_GT(platform::ui::RectOf(clues->secondClueView->Owner())->Position().x,
            clues->ClueVisiblePositionX() + 10);
  SDL_SetWindowSize(game->Window()->Handle(), 540, 960);
  ASSERT_TRUE(FramesUntilTheCluesAreStill(clues));
  EXPECT_EQ(game->Window()->Placement().width, 540);
  ExpectTheClueCardInItsBand(std::string("resized_next_clue_") + size.name);
}
