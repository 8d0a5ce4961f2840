// What a player sees from launch, drawn by the software renderer from the
// composition root on the manual clock: the consent prompt above the splash
// in the EEA, the splash, the update prompt above the loader, and the lobby
// of a returning player. Screenshots go to screenshots/launch/.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/launch_fixture.hpp"
#include "monetization/consent/gdpr_pop_up.hpp"
#include "platform/console/debug_console.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "shell/update_prompt/update_popup.hpp"
#include "support/screenshots.hpp"
#include "support/ui_probe.hpp"

namespace {

using app_testing::kAccent;
using app_testing::kBackground;
using app_testing::LaunchTest;
using nlohmann::ordered_json;
using platform::render::Screenshot;
using testing_support::Near;

class FirstScreens : public LaunchTest {
 protected:
  // The fixture's options are headless; this switches the display to the software renderer's so
  // that a shot has pixels to read.
  app::GameOptions Drawn(app::GameOptions options) {
    options.display = app::Display::SoftwareWindow;
    return options;
  }
  Screenshot Shot(const std::string& name) {
    auto shot = game->Capture();
    testing_support::SaveScreenshot(shot, "launch", name);
    return shot;
  }
  // Looks through the active scene's roots rather than asking the UI service. Null means that no
  // prompt is there, which the test reads first as not yet shown and later as gone.
  std::shared_ptr<monetization::consent::GdprPopUp> ConsentPopup() {
    for (const auto& root : game->Engine().ActiveScene().roots)
      if (auto popup = root->GetComponentInChildren<monetization::consent::GdprPopUp>())
        return popup;
    return nullptr;
  }
};

// The reply replaces the fixture's "not in the EEA" and has to be set before the launch, which
// starts the chain. After the prompt appears, 90 frames (1.5 s) pass without an answer, and the
// chain must still be in its consent step.
TEST_F(FirstScreens, InTheEeaStartUpWaitsAboveTheSplashUntilThePlayerAccepts) {
  consent.Reply(app_testing::kConsentPath,
                testing_support::LoopbackReply::Json(R"({"is_request_in_eea_or_unknown": true})"));
  Launch(Drawn(Options()));
  ASSERT_TRUE(StepUntil([&] { return ConsentPopup() != nullptr; }));
  Step(90);
  EXPECT_EQ(CurrentStep(), "GdprState");
  auto shot = Shot("consent_over_splash");
  auto accept = ConsentPopup()->Owner()->Find("Card/AcceptButton");
  ASSERT_NE(accept, nullptr);
  auto [ax, ay] = testing_support::CentreOf(accept);
  EXPECT_TRUE(Near(shot.At(ax - 150, ay), kAccent)) << "the accept button is the accent pill";
  EXPECT_EQ(consent.Hits(app_testing::kConsentPath), 1);

  testing_support::TapOn(game->Engine(), accept);
  EXPECT_EQ(ConsentPopup(), nullptr);
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
}

TEST_F(FirstScreens, TheSplashShowsTheMakerThenTheGame) {
  auto options = Drawn(Options());
  // Empty braces bring back the default timings in place of the fixture's instant ones. The shots
  // fall at 1.25 s and 1.25 + 3 = 4.25 s after the launch, and the same pixel (315, 440) is accent
  // in the first and not in the second.
  options.splash_times = {};
  Launch(options);
  game->Engine().StepSeconds(1.25);
  auto maker = Shot("splash_maker_logo");
  EXPECT_TRUE(Near(maker.At(315, 440), kAccent, 30)) << "the maker's mark";
  EXPECT_TRUE(Near(maker.At(20, 20), kBackground));
  game->Engine().StepSeconds(3.0);
  auto logo = Shot("splash_game_logo");
  // The fourth letter tile is lit.
  EXPECT_TRUE(Near(logo.At(220, 478), kAccent, 20));
  EXPECT_FALSE(Near(logo.At(315, 440), kAccent, 30));
}

TEST_F(FirstScreens, AHardUpdatePromptStandsAboveTheLoader) {
  // Called for its side effect: it creates the backend, which is null until then. The call in
  // Launch finds it there and keeps the configuration set between the two.
  Online();
  backend->ConfigSucceeds(ordered_json{{"update_popup", R"({"hard": "9.0", "soft": "9.0"})"}});
  Launch(Drawn(Online()));
  ASSERT_TRUE(StepUntil([&] { return Shown<shell::update_prompt::UpdatePopup>(); }));
  Step(60);
  auto shot = Shot("hard_update_prompt");
  auto ui = game->Root().Resolve<foundation::ui_core::IUiService>();
  auto popup = *ui->ShownScreens().Find(typeid(shell::update_prompt::UpdatePopup));
  // The path repeats the node names given in UpdatePopupTemplate, so renaming one there makes Find
  // miss. The corner pixel checked last is the background at about 45%: 244 * 0.45 = 110 for red.
  auto [sx, sy] = testing_support::CentreOf(popup->Owner()->Find("Dimmer/Card/StoreButton"));
  EXPECT_TRUE(Near(shot.At(sx - 180, sy), kAccent));
  // The dimmer darkens the loader beneath.
  EXPECT_TRUE(Near(shot.At(20, 20), {110, 109, 105, 255}, 8));
}

TEST_F(FirstScreens, AReturningPlayerSeesTheLobby) {
  // This first run needs no picture, so it stays headless; it moves the player on a level and
  // leaves that in the data folder that both launches share.
  Launch();
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  ASSERT_TRUE(game->Console()->Run("Next level"));
  Step(5);
  Quit();

  Launch(Drawn(Options()));
  ASSERT_TRUE(StepUntil([&] { return Shown<shell::screens::LobbyScreen>(); }));
  Step(60);
  auto shot = Shot("lobby_returning_player");
  auto ui = game->Root().Resolve<foundation::ui_core::IUiService>();
  auto lobby = std::dynamic_pointer_cast<shell::screens::LobbyScreen>(
      *ui->ShownScreens().Find(typeid(shell::screens::LobbyScreen)));
  // The next level has no progress yet: Play, not Continue.
  ASSERT_TRUE(lobby->buttonPlay && lobby->buttonContinue);
  EXPECT_TRUE(lobby->buttonPlay->Owner()->ActiveInHierarchy());
  EXPECT_FALSE(lobby->buttonContinue->Owner()->ActiveInHierarchy());
  auto [cx, cy] = testing_support::CentreOf(lobby->buttonPlay->Owner());
  EXPECT_TRUE(Near(shot.At(cx - 150, cy), kAccent)) << "Play is the accent pill";
}

}  // namespace
