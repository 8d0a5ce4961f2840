// The whole game played from the physical keyboard: SDL key events pushed onto SDL's queue,
// several before a frame, reach the tutorial's game screen through the composition root's
// window; the settings screen opened above the game screen takes no typed letters and Enter
// presses none of its buttons; closed, the keys type again.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/launch_fixture.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "shell/screens/settings_screen.hpp"
#include "support/app/game_player.hpp"

namespace {

using app_testing::LaunchTest;
using game_screen::screen::GameScreenKeyboardInput;

class KeyboardPlay : public LaunchTest {
 protected:
  static void Push(SDL_Keycode sym, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // The keys typed, each down and up, onto the queue; then one frame of the game, which takes
  // them from the queue.
  void Type(const std::string& keys) {
    for (char c : keys) {
      SDL_Keycode sym = c == '\n' ? SDLK_RETURN : c == '\b' ? SDLK_BACKSPACE : c - 'A' + 'a';
      Push(sym, true);
      Push(sym, false);
    }
    game->RunFrame();
  }
  std::string Field() {
    return testing_support::GamePlayer(*game).GameScreen()->_inputField->Text();
  }
  bool Ready() {
    testing_support::GamePlayer player(*game);
    auto screen = player.GameScreen();
    return screen && !game->Loader().overlay->IsAlive() &&
           !screen->_gameUiBlocker->Owner()->ActiveSelf() && player.InputOn() &&
           player.Key('C')->blueLight->ActiveSelf();
  }
};

TEST_F(KeyboardPlay, KeysTypeOnTheGameScreenButNotThroughTheSettingsScreenAboveIt) {
  auto options = Options();
  options.display = app::Display::SoftwareWindow;
  Launch(options);
  ASSERT_TRUE(StepUntil([&] { return Ready(); }, 1200));
  testing_support::GamePlayer player(*game);

  // Locked keys first, then the lit ones, all before one frame.
  Type("QCHA");
  EXPECT_EQ(Field(), "CHA");

  auto screen = player.GameScreen();
  player.Tap(screen->_settingsButton->Owner());
  ASSERT_TRUE(
      StepUntil([&] { return Shown<shell::screens::SettingsScreen>() && player.InputOn(); }, 120));
  Step(30);
  auto settings = player.ShownScreen<shell::screens::SettingsScreen>();
  Type("T\n\bT\n");
  Step(30);
  EXPECT_EQ(Field(), "CHA");
  // Enter pressed none of the screen's buttons: it is still open on its first page.
  EXPECT_EQ(player.ShownScreen<shell::screens::SettingsScreen>(), settings);
  EXPECT_TRUE(settings->_settingsContainer->ActiveSelf());
  EXPECT_TRUE(Shown<GameScreenKeyboardInput>());

  player.Tap(settings->Owner()->Find("BackButton"));
  ASSERT_TRUE(
      StepUntil([&] { return !Shown<shell::screens::SettingsScreen>() && player.InputOn(); }, 120));
  Step(2);
  Type("TTER\n");
  EXPECT_EQ(Field(), "");
  // The word was sent and solved: it is the newest row of the solved words.
  std::string newest;
  for (const auto& row : screen->_wordsContainer->words)
    if (row->IsBusy()) newest = row->Text();
  EXPECT_EQ(newest, "CHATTER");
}

}  // namespace
