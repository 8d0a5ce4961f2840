// What the desktop tells the game in place of the phone's system, through the
// composition root: the build's version where the game reports it, the
// system's language on a fresh start, the network's reachability with the
// consent's offline road and its refresh on focus, and F12's debug console in
// debug and release builds.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/launch_fixture.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "monetization/consent/gdpr_pop_up.hpp"
#include "platform/console/console_overlay.hpp"
#include "platform/ui/label.hpp"
#include "shell/localization/vort_localization.hpp"
#include "support/scoped_environment.hpp"

namespace {

using app_testing::LaunchTest;
using platform::core::NetworkReachability;
using testing_support::ScopedEnvironment;

class SystemFacts : public LaunchTest {
 protected:
  // The text parameter of the first event of a name; none without one.
  std::optional<std::string> EventText(const std::string& event, const std::string& parameter) {
    for (const auto& e : platform::sdk::AnalyticsSdk::Instance().Events()) {
      if (e.name != event) continue;
      for (const auto& p : e.parameters)
        if (p.name == parameter) {
          if (auto* text = std::get_if<std::string>(&p.value)) return *text;
        }
    }
    return std::nullopt;
  }
  std::shared_ptr<monetization::consent::GdprPopUp> ConsentPopup() {
    for (const auto& root : game->Engine().ActiveScene().roots)
      if (auto popup = root->GetComponentInChildren<monetization::consent::GdprPopUp>())
        return popup;
    return nullptr;
  }
};

TEST_F(SystemFacts, TheGameReportsTheBuildsVersionToTheLoginAndTheConfiguration) {
  Launch(Online());
  EXPECT_EQ(game->Engine().App().version, MORVASSEL_BUILD_VERSION);
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  auto logins = backend->AcceptedRequestData(backend->LoginPath());
  auto configs = backend->AcceptedRequestData(backend->ConfigPath());
  ASSERT_FALSE(logins.empty());
  ASSERT_FALSE(configs.empty());
  EXPECT_EQ(logins.front().value("version", ""), MORVASSEL_BUILD_VERSION);
  EXPECT_EQ(configs.front().value("version", ""), MORVASSEL_BUILD_VERSION);
}

TEST_F(SystemFacts, ARussianSystemGetsRussianTextsOnAFreshStart) {
  ScopedEnvironment environment;
  environment.Set("LANGUAGE", nullptr);
  environment.Set("LC_ALL", nullptr);
  environment.Set("LC_MESSAGES", nullptr);
  environment.Set("LANG", "ru_RU.UTF-8");
  auto options = Online();
  options.system_language.reset();
  Launch(options);
  EXPECT_EQ(game->Engine().App().system_language, "Russian");
  ASSERT_TRUE(StepUntil([&] { return Shown<game_screen::screen::GameScreenKeyboardInput>(); }));
  game->Engine().StepSeconds(1);

  auto localization = shell::localization::VortLocalization::GetInstance();
  EXPECT_EQ(localization->CurrentLanguage(), 1);
  EXPECT_EQ(localization->GetTextByPlace("game_screen", "level_header"), "Уровень");
  // The level header on the screen reads in Russian.
  auto screen = game->Root().Resolve<foundation::ui_core::IUiService>()->ShownScreens().Find(
      typeid(game_screen::screen::GameScreenKeyboardInput));
  bool russian_header = false;
  for (const auto& label : (*screen)->Owner()->GetComponentsInChildren<platform::ui::Label>())
    russian_header |= label->Text().rfind("Уровень", 0) == 0;
  EXPECT_TRUE(russian_header);
  // The device's language goes to the login and to the login event.
  auto logins = backend->AcceptedRequestData(backend->LoginPath());
  ASSERT_FALSE(logins.empty());
  EXPECT_EQ(logins.front().value("language", ""), "Russian");
  EXPECT_EQ(EventText("app_login", "device_locale"), "Russian");

  // The console's language switch goes to the other table.
  localization->ChangeLanguage();
  EXPECT_EQ(localization->GetTextByPlace("game_screen", "level_header"), "Level");
}

TEST_F(SystemFacts, ASystemLanguageWithoutATableKeepsTheStoredOne) {
  auto options = Options();
  options.system_language = "Japanese";
  Launch(options);
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  auto localization = shell::localization::VortLocalization::GetInstance();
  EXPECT_EQ(localization->CurrentLanguage(), 0);
  EXPECT_EQ(localization->GetTextByPlace("game_screen", "level_header"), "Level");
  Step();
  EXPECT_EQ(EventText("app_login", "device_locale"), "Japanese");
}

TEST_F(SystemFacts, OfflineANewPlayerIsAskedForConsentWithoutAQuery) {
  // Outside the consent region, online, the query settles consent silently.
  Launch();
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
  EXPECT_EQ(consent.Hits(app_testing::kConsentPath), 1);
  EXPECT_EQ(ConsentPopup(), nullptr);
  Quit();

  // Offline the region cannot be asked: a player who never saw the popup
  // gets it, and start-up waits for the answer.
  std::filesystem::remove_all(DataFolder());
  network->state = NetworkReachability::NotReachable;
  Launch();
  EXPECT_EQ(game->Engine().App().internet_reachability, NetworkReachability::NotReachable);
  ASSERT_TRUE(StepUntil([&] { return ConsentPopup() != nullptr; }, 600));
  Step(60);
  EXPECT_FALSE(InGameScene());
  EXPECT_EQ(consent.Hits(app_testing::kConsentPath), 1) << "no query offline";
  EXPECT_EQ(CurrentStep(), "GdprState");
  // The run stops here: past the consent, the ads' own connectivity probe
  // would reach for its public address while the network is down.
}

TEST_F(SystemFacts, TheReachabilityIsReadAgainWhenTheGameRegainsFocus) {
  network->state = NetworkReachability::NotReachable;
  Launch();
  auto& engine = game->Engine();
  EXPECT_EQ(engine.App().internet_reachability, NetworkReachability::NotReachable);
  network->state = NetworkReachability::ReachableViaLocalAreaNetwork;
  Step();
  EXPECT_EQ(engine.App().internet_reachability, NetworkReachability::NotReachable)
      << "read at start and on focus, not every frame";
  engine.SetFocus(false);
  engine.SetFocus(true);
  EXPECT_EQ(engine.App().internet_reachability, NetworkReachability::ReachableViaLocalAreaNetwork);
  network->state = NetworkReachability::NotReachable;
  engine.SetFocus(false);
  engine.SetFocus(true);
  EXPECT_EQ(engine.App().internet_reachability, NetworkReachability::NotReachable);
}

// F12 pressed on the window, as SDL delivers it.
void PressF12() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_F12;
  event.key.keysym.scancode = SDL_SCANCODE_F12;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST_F(SystemFacts, F12OpensTheConsoleInADebugBuildAndInAReleaseBuildOnlyWhenAsked) {
  struct Case {
    bool debug_build;
    bool console;
    bool opens;
  };
  const Case cases[] = {
      {true, false, true},
      {true, true, true},
      {false, false, false},
      {false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "debug " << c.debug_build << " --console " << c.console);
    auto options = Options();
    options.display = app::Display::SoftwareWindow;
    options.debug_build = c.debug_build;
    options.console = c.console;
    Launch(options);
    ASSERT_TRUE(StepUntil([&] { return InGameScene(); }));
    auto overlay = game->ConsoleOnScreen();
    EXPECT_EQ(overlay != nullptr, c.opens);
    PressF12();
    game->RunFrame();
    EXPECT_EQ(overlay && overlay->IsOpen(), c.opens);
    Quit();
  }
}

}  // namespace
