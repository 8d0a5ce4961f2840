// What the earlier layers reach through their seams, as the shell's installer
// binds them over the UI service: the game screen's win screen, skip question
// and settings, the entry's first screens, and the localization.

#include <gtest/gtest.h>

#include "game/debug/language_switcher.hpp"
#include "game/entry/start_screens.hpp"
#include "game/progress/i_language_change_source.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "game_screen/widgets/localized_texts.hpp"
#include "game_screen/widgets/popups.hpp"
#include "shell/popups/choice_popup.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "shell/screens/settings_screen.hpp"
#include "shell/screens/win_screen.hpp"
#include "support/shell/shell_world.hpp"

namespace {
using namespace shell_testing;
using game_screen::widgets::IShellScreens;

// The screens are opened through the interfaces that the game screen and the entry use, so a wrong
// binding shows up here even when the screens themselves work.
class ShellSeams : public ShellWorld {
 protected:
  ShellSeams() {
    StartGame();
    InitLevel();
    shell = world->Get<IShellScreens>();
  }
  std::shared_ptr<IShellScreens> shell;
};

TEST_F(ShellSeams, TheGameScreenOpensTheWinScreenTheSkipQuestionAndTheSettings) {
  world->Get<game::progress::IGameProgressService>()->WinLevel();
  auto win = shell->ShowWinScreenAsync();
  Settle();
  // This task completes without any press, unlike the question below.
  ASSERT_TRUE(win.IsCompletedSuccessfully());
  EXPECT_TRUE(Shown<shell::screens::WinScreen>());
  Current<shell::screens::WinScreen>()->Hide(false);

  for (auto [press, skip] : {std::pair{"YesButton", true}, std::pair{"NoButton", false}}) {
    auto ask = shell->AskRareLevelSkipAsync();
    Settle();
    // The question has to stay open until a button answers it, so the caller cannot go on with a
    // made-up result.
    ASSERT_FALSE(ask.IsCompleted());
    Tap(Current<shell::popups::RareLevelSkipPopup>(), press);
    Step();
    ASSERT_TRUE(ask.IsCompleted());
    EXPECT_EQ(ask.Result(), skip);
    // Lets the answered popup go, so that Current finds the second question and not the first.
    Settle();
  }

  // One flag off and the other on: swapped or ignored flags would show in the two checks below.
  shell->ShowSettingsScreen({.showButtonMainMenu = false, .showButtonRestart = true});
  Settle();
  auto settings = Current<shell::screens::SettingsScreen>();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->_mainMenuButton->ActiveSelf());
  EXPECT_TRUE(settings->_restartButton->ActiveSelf());
}

TEST_F(ShellSeams, TheEntrysFirstScreensAndTheLocalization) {
  auto start = world->Get<game::entry::IStartScreens>();
  start->ShowLobbyScreen();
  Settle();
  EXPECT_TRUE(Shown<shell::screens::LobbyScreen>());
  start->ShowGameScreen();
  Settle();
  EXPECT_TRUE(Shown<game_screen::screen::GameScreenKeyboardInput>());

  auto texts = world->Get<game_screen::widgets::ILocalizedTexts>();
  EXPECT_EQ(texts->GetTextByPlace("lobby_screen", "button_play"), "Play");
  int changes = 0;
  // Subscribed before the switch, and one switch must bring exactly one call.
  auto watching = world->Get<game::progress::ILanguageChangeSource>()->SubscribeLanguageChanged(
      [&] { ++changes; });
  world->Get<game::debug::ILanguageSwitcher>()->ChangeLanguage();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(texts->GetTextByPlace("lobby_screen", "button_play"),
            localization->GetTextByPlace("lobby_screen", "button_play"));
  // Together with the check above: the seam gives the same text as the localization, and that text
  // really has changed from English.
  EXPECT_NE(texts->GetTextByPlace("lobby_screen", "button_play"), "Play");
  // Ended before the counter that the callback refers to goes out of scope.
  watching->Dispose();
}

}  // namespace
