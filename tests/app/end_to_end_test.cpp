// The game the way a player meets it, in one run of the composition root
// through the software renderer on the manual clock: the splash waited out,
// the tutorial level played by pointer presses on its lit keys to the win
// screen, the next level started, the game quit, and the relaunch on the
// same data folder landing in the lobby with that level ready. Screenshots
// of each step go to screenshots/end_to_end/.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/launch_fixture.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "game_screen/widgets/level_header.hpp"
#include "shell/popups/rare_level_popup.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "shell/screens/win_screen.hpp"
#include "support/app/game_player.hpp"
#include "support/screenshots.hpp"
#include "support/ui_probe.hpp"

namespace {

using app_testing::kAccent;
using app_testing::kBackground;
using app_testing::kCard;
using app_testing::LaunchTest;
using game_screen::screen::GameScreenKeyboardInput;
using testing_support::Near;

class EndToEnd : public LaunchTest {
 protected:
  platform::render::Screenshot Shot(const std::string& name) {
    auto shot = game->Capture();
    testing_support::SaveScreenshot(shot, "end_to_end", name);
    return shot;
  }
  template <class TScreen>
  std::shared_ptr<TScreen> ShownScreen() {
    return testing_support::GamePlayer(*game).ShownScreen<TScreen>();
  }
  std::shared_ptr<game_screen::keyboard::KeyboardCharButton> Key(char letter) {
    return testing_support::GamePlayer(*game).Key(letter);
  }
  void Tap(const std::shared_ptr<platform::core::GameObject>& object) {
    testing_support::TapOn(game->Engine(), object);
  }
  int CurrentLevel() {
    return game->Root().Resolve<game::progress::IGameProgressService>()->CurrentLevelIndex();
  }
  std::string LevelHeader() {
    auto header = ShownScreen<GameScreenKeyboardInput>()
                      ->Owner()
                      ->GetComponentInChildren<game_screen::widgets::LevelInfoSetterKeyboard>();
    return header ? header->_levelCounter->Text() : std::string();
  }
  bool InputOn() { return testing_support::GamePlayer(*game).InputOn(); }
  // The loader has gone and the game screen takes touches.
  bool GameScreenUp() {
    auto screen = ShownScreen<GameScreenKeyboardInput>();
    return screen && !game->Loader().overlay->IsAlive() &&
           !screen->_gameUiBlocker->Owner()->ActiveSelf();
  }
};

TEST_F(EndToEnd, ThePlayerWinsTheTutorialGoesOnQuitsAndComesBackToTheLobby) {
  auto answers = testing_support::TutorialAnswers();
  ASSERT_EQ(answers.size(), 8u);
  auto options = Options();
  options.display = app::Display::SoftwareWindow;
  options.splash_times = {};
  Launch(options);

  // The splash, then the tutorial's game screen once the loader has faded.
  game->Engine().StepSeconds(1.25);
  auto splash = Shot("1_splash");
  EXPECT_TRUE(Near(splash.At(315, 440), kAccent, 30)) << "the maker's mark";
  ASSERT_TRUE(StepUntil([&] { return GameScreenUp(); }, 1200));
  EXPECT_GT(game->Engine().TimeSeconds(), 5.5) << "the splash was waited out";
  EXPECT_EQ(CurrentLevel(), 1);
  auto first = Shot("2_tutorial");
  EXPECT_NE(LevelHeader().find('1'), std::string::npos) << LevelHeader();
  auto [kx, ky] = testing_support::CentreOf(Key('Q')->Owner());
  EXPECT_TRUE(Near(first.At(kx, ky + 25), kCard)) << "a key's white face";
  EXPECT_TRUE(Near(first.At(5, 955), kBackground)) << "the camera's background under the keyboard";

  // Each step: the lit keys of its answer, then send.
  for (size_t step = 0; step < answers.size(); ++step) {
    SCOPED_TRACE(answers[step]);
    for (size_t i = 0; i < answers[step].size(); ++i) {
      auto key = Key(answers[step][i]);
      // Lit, and taking touches: after a step, input comes back a moment later.
      ASSERT_TRUE(StepUntil([&] { return key->blueLight->ActiveSelf() && InputOn(); }, 400))
          << "letter " << i << " never lit";
      Tap(key->Owner());
      if (step == 0 && i == 2) {
        auto typing = Shot("3_tutorial_typing");
        auto next = Key(answers[0][3]);
        auto [nx, ny] = testing_support::CentreOf(next->Owner());
        EXPECT_FALSE(Near(typing.At(nx, ny - 38), kBackground))
            << "the next key is lit around its face";
      }
    }
    EXPECT_EQ(ShownScreen<GameScreenKeyboardInput>()->_inputField->Text(), answers[step]);
    auto send = testing_support::GamePlayer(*game).SendButton();
    ASSERT_TRUE(send);
    Tap(send);
  }

  // The win screen, then the next level.
  ASSERT_TRUE(StepUntil([&] { return ShownScreen<shell::screens::WinScreen>() != nullptr; }, 600));
  game->Engine().StepSeconds(3);
  auto win = ShownScreen<shell::screens::WinScreen>();
  auto won = Shot("4_win_screen");
  auto [bx, by] = testing_support::CentreOf(win->buttonNextLevel->Owner());
  EXPECT_TRUE(Near(won.At(bx - 150, by), kAccent)) << "the next-level button is the accent pill";
  // The win has moved the saved progress on to the next level.
  EXPECT_EQ(game->Root().Resolve<game::user_progress::IUserProgressService>()->LevelIndex(), 2);
  Tap(win->buttonNextLevel->Owner());
  if (StepUntil([&] { return ShownScreen<shell::popups::RareLevelPopup>() != nullptr; }, 30))
    Tap(ShownScreen<shell::popups::RareLevelPopup>()->buttonNo->Owner());
  ASSERT_TRUE(StepUntil([&] { return ShownScreen<shell::screens::WinScreen>() == nullptr; }, 300));
  ASSERT_TRUE(StepUntil([&] { return GameScreenUp(); }, 600));
  game->Engine().StepSeconds(1);
  Shot("5_level_2");
  EXPECT_NE(LevelHeader().find('2'), std::string::npos) << LevelHeader();

  // Quit, and come back on the same data folder: the lobby, level 2 ready.
  Quit();
  Launch(options);
  ASSERT_TRUE(StepUntil(
      [&] {
        return ShownScreen<shell::screens::LobbyScreen>() && !game->Loader().overlay->IsAlive();
      },
      1200));
  EXPECT_EQ(ShownScreen<GameScreenKeyboardInput>(), nullptr);
  EXPECT_EQ(CurrentLevel(), 2);
  game->Engine().StepSeconds(0.5);
  auto lobby_screen = ShownScreen<shell::screens::LobbyScreen>();
  auto lobby = Shot("6_lobby_after_relaunch");
  auto play = lobby_screen->buttonPlay->Owner()->ActiveInHierarchy() ? lobby_screen->buttonPlay
                                                                     : lobby_screen->buttonContinue;
  auto [px, py] = testing_support::CentreOf(play->Owner());
  EXPECT_TRUE(Near(lobby.At(px - 150, py), kAccent));

  Tap(play->Owner());
  ASSERT_TRUE(StepUntil([&] { return GameScreenUp(); }, 600));
  EXPECT_NE(LevelHeader().find('2'), std::string::npos) << LevelHeader();
  Shot("7_level_2_from_the_lobby");
}

}  // namespace
