// The software renderer draws only where a frame changed, over the frame it
// kept: the whole game played through its screens while a second window
// draws every frame whole from the same UI, and the two compared pixel for
// pixel as the game screen is typed on, the settings popup opens over it,
// the look turns dark and back, and the lobby comes. A frame that differs is
// written to screenshots/redraw/ with its whole twin.

#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <memory>
#include <string>

#include "app/launch_fixture.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/window.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "shell/screens/settings_screen.hpp"
#include "support/app/game_player.hpp"
#include "support/screenshots.hpp"
#include "support/ui_probe.hpp"

namespace {

using app_testing::LaunchTest;
using platform::render::Screenshot;

class RedrawChanges : public LaunchTest {
 protected:
  void Start() {
    auto options = Options();
    options.display = app::Display::SoftwareWindow;
    Launch(options);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->Window()->Renderer()->RedrawsChangesOnly());
    std::string error;
    platform::render::WindowOptions whole_options;
    whole_options.hidden = true;
    whole_options.vsync = false;
    whole = platform::render::Window::Open(whole_options, &error);
    ASSERT_NE(whole, nullptr) << error;
    whole->Renderer()->SetRedrawChangesOnly(false);
    hook = platform::render::AttachToFrameLoop(game->Engine(), whole->Renderer());
  }
  void TearDown() override {
    if (hook) hook->Dispose();
    whole.reset();
  }

  // Steps frames, comparing the kept frame with the whole one after each, and
  // adds up how much of the window the changes redrew.
  void Frames(int count, const std::string& where) {
    for (int i = 0; i < count; ++i) {
      game->Engine().StepFrame();
      Compare(where);
    }
  }
  void Compare(const std::string& where) {
    const auto& stats = game->Window()->Renderer()->LastFrame();
    if (stats.redrawn_rects > 0) {
      ++drawn_frames;
      if (stats.redrawn_pixels < 540L * 960) ++partial_frames;
    }
    // Reading back draws nothing new: the version has not moved.
    Screenshot kept = game->Window()->Renderer()->Capture();
    Screenshot all = whole->Renderer()->Capture();
    ASSERT_EQ(kept.Width(), all.Width());
    ASSERT_EQ(kept.Height(), all.Height());
    int differ = 0;
    for (size_t i = 0; i < kept.Rgba().size(); ++i)
      if (kept.Rgba()[i] != all.Rgba()[i]) ++differ;
    ++compared;
    if (differ != 0 && saved < 3) {
      ++saved;
      std::string name = where + "-" + std::to_string(compared);
      testing_support::SaveScreenshot(kept, "redraw", name + "-changes");
      testing_support::SaveScreenshot(all, "redraw", name + "-whole");
    }
    EXPECT_EQ(differ, 0) << where << ", frame " << compared;
  }
  void TapAndCompare(const std::shared_ptr<platform::core::GameObject>& object,
                     const std::string& where) {
    ASSERT_NE(object, nullptr) << where;
    auto [x, y] = testing_support::CentreOf(object);
    TapAt(x, y, where);
  }
  void TapAt(int x, int y, const std::string& where) {
    auto& pointer = game->Engine().Pointer();
    pointer.position = {static_cast<float>(x), static_cast<float>(y)};
    Frames(1, where);
    pointer.primary_down = true;
    Frames(1, where);
    pointer.primary_down = false;
    Frames(1, where);
  }
  template <class TScreen>
  bool WaitFor(const std::string& where) {
    for (int i = 0; i < 600; ++i) {
      if (Shown<TScreen>()) return true;
      Frames(1, where);
    }
    return Shown<TScreen>();
  }
  std::shared_ptr<shell::screens::SettingsScreen> Settings() {
    return testing_support::GamePlayer(*game).ShownScreen<shell::screens::SettingsScreen>();
  }
  // Until the game screen takes touches, and a second for its entry.
  void WaitUntilReady(const std::string& where) {
    testing_support::GamePlayer player(*game);
    auto ready = [&] {
      auto overlay = game->Loader().overlay;
      return player.GameScreen() && player.InputOn() && !(overlay && overlay->IsAlive());
    };
    for (int i = 0; i < 900 && !ready(); ++i) Frames(1, where);
    ASSERT_TRUE(ready()) << where;
    Frames(60, where);
  }
  // Types the first letters of the tutorial's first answer, then a wrong one.
  void TypeOnTheGameScreen(const std::string& look) {
    testing_support::GamePlayer player(*game);
    WaitUntilReady(look + " game screen arrives");
    ASSERT_FALSE(HasFatalFailure());
    std::string answer = testing_support::TutorialAnswers().at(0);
    for (char& c : answer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char letter : answer.substr(0, 2) + "Q") {
      TapAndCompare(player.Key(letter) ? player.Key(letter)->Owner() : nullptr,
                    look + " key " + std::string(1, letter));
      Frames(12, look + " key " + std::string(1, letter) + " animates");
    }
    testing_support::SaveScreenshot(game->Capture(), "redraw", look + "-typed");
  }
  // Opens the settings over the game screen, switches the look and goes to
  // the lobby.
  void SettingsThenLobby(const std::string& look) {
    testing_support::GamePlayer player(*game);
    // Past the tutorial, whose overlay keeps the settings button for later.
    ASSERT_TRUE(game->Console()->Run("Next level"));
    WaitUntilReady(look + " next level");
    ASSERT_FALSE(HasFatalFailure());
    // The entry blocker goes with a tap.
    TapAt(270, 910, look + " blocker");
    Frames(40, look + " blocker goes");
    TapAndCompare(player.GameScreen()->_settingsButton->Owner(), look + " settings button");
    ASSERT_TRUE(WaitFor<shell::screens::SettingsScreen>(look + " settings opens"));
    Frames(40, look + " settings popup");
    testing_support::SaveScreenshot(game->Capture(), "redraw", look + "-settings");
    TapAndCompare(Settings()->_darkModeButton, look + " look switched");
    Frames(30, look + " look switched");
    TapAndCompare(Settings()->_mainMenuButton, look + " main menu");
    ASSERT_TRUE(WaitFor<shell::screens::LobbyScreen>(look + " lobby opens"));
    Frames(60, look + " lobby");
    testing_support::SaveScreenshot(game->Capture(), "redraw", "lobby-after-" + look);
  }

  std::unique_ptr<platform::render::Window> whole;
  platform::core::DisposablePtr hook;
  int compared = 0;
  int saved = 0;
  int drawn_frames = 0;
  int partial_frames = 0;
};

TEST_F(RedrawChanges, EveryScreenInBothLooksMatchesTheWholeFramePixelForPixel) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  TypeOnTheGameScreen("light");
  ASSERT_FALSE(HasFatalFailure());
  SettingsThenLobby("light");
  ASSERT_FALSE(HasFatalFailure());

  // The lobby's Play brings the game screen back, now dark.
  auto lobby = testing_support::GamePlayer(*game).ShownScreen<shell::screens::LobbyScreen>();
  auto play = lobby->buttonContinue && lobby->buttonContinue->Owner()->ActiveInHierarchy()
                  ? lobby->buttonContinue->Owner()
                  : lobby->buttonPlay->Owner();
  TapAndCompare(play, "dark play");
  TypeOnTheGameScreen("dark");
  ASSERT_FALSE(HasFatalFailure());
  SettingsThenLobby("dark");

  // Most frames drew only their changes; the test would prove nothing if
  // every frame were whole.
  EXPECT_GT(partial_frames, drawn_frames / 2) << drawn_frames << " frames drawn";
  std::cout << compared << " frames compared, " << drawn_frames << " drawn, " << partial_frames
            << " of them in part\n";
}

}  // namespace
