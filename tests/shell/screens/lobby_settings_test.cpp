// The lobby and the settings screen on their real templates, driven by the
// mouse, over the game's root services: which buttons show, what each press
// does to the game services and the analytics, in order, and the settings'
// page chain.

#include <gtest/gtest.h>

#include "platform/sdk/advertising_id.hpp"
#include "shell/popups/delete_data_popups.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "shell/screens/settings_screen.hpp"
#include "support/shell/shell_world.hpp"

namespace {
using namespace shell_testing;
using shell::screens::LobbyScreen;
using shell::screens::SettingsScreen;
using shell::screens::SettingsScreenData;
using Names = std::vector<std::string>;

// Each test starts with a running game and an initialised level. The advertising-id service is one
// shared instance that outlives a test, so it is reset at both ends of the fixture.
class ShellLobby : public ShellWorld {
 protected:
  // The reset stands before the game starts, so nothing that starts here can read an answer
  // scripted earlier.
  ShellLobby() {
    platform::sdk::AdvertisingIdSdk::Instance().Reset();
    StartGame();
    InitLevel();
  }
  // One test scripts limited ad tracking; this keeps that answer from reaching whichever test runs
  // next in the same process.
  ~ShellLobby() override { platform::sdk::AdvertisingIdSdk::Instance().Reset(); }

  // The lobby's services again, with the ad policy's interstitials recorded.
  void Gate(const std::shared_ptr<LobbyScreen>& lobby, const std::shared_ptr<GatedGameAds>& ads) {
    // Needs a lobby that is already shown and must come before the press under test, because the
    // press goes to the ads object handed over here. The other services are the world's own, so
    // analytics and progress still land where the tests look.
    lobby->Construct(uiService, world->Get<game::user_progress::IUserProgressService>(),
                     world->Get<game::services::IGameAnalyticsService>(), ads,
                     world->Get<game::data::IDataProvider>(),
                     world->Get<game::entry::IStartScreens>());
  }
  std::shared_ptr<game::data::InitialAdsSettings> AdsSettings() {
    // The cast drops the const without copying, so a switch written through the result changes the
    // very object the provider returned.
    return std::const_pointer_cast<game::data::InitialAdsSettings>(
        world->Get<game::data::IDataProvider>()->GetData<game::data::InitialAdsSettings>());
  }
};

TEST_F(ShellLobby, PlayOrContinueFollowsTheLevelsProgressAndGoesToTheGame) {
  // Step 0 is an untouched level and shows Play; step 2 stands for a level under way and shows
  // Continue.
  for (int step : {0, 2}) {
    SCOPED_TRACE(step);
    world->Get<game::user_progress::IUserProgressService>()->UpdateLevelStep(step);
    // Without this the second round would still hold the first round's start event, and the list
    // would read main, main.
    world->firebase->events.clear();
    auto lobby = Show<LobbyScreen>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->buttonPlay->Owner()->ActiveSelf(), step == 0);
    EXPECT_EQ(lobby->buttonContinue->Owner()->ActiveSelf(), step != 0);
    Tap(step == 0 ? lobby->buttonPlay->Owner() : lobby->buttonContinue->Owner());
    EXPECT_EQ(Placements("g_start_level"), Names{"main"});
    Settle();
    EXPECT_FALSE(Shown<LobbyScreen>());
    // The local pointer still holds the object, so it can be asked; the lobby is gone for good,
    // and the next round shows a new one.
    EXPECT_FALSE(lobby->IsAlive());
  }
}

TEST_F(ShellLobby, TheInterstitialSwitchDecidesTheRequestAndPressesWaitForTheRoad) {
  auto adsSettings = AdsSettings();
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    // Written before the lobby is shown and pressed, so that the press finds the switch in this
    // round's position.
    adsSettings->InterNextLevelLobby = on;
    world->firebase->events.clear();
    auto lobby = Show<LobbyScreen>();
    auto ads = GatedAds();
    // Holding leaves the interstitial pending until Release, which makes room for a second press.
    // With the switch off no request is made, so the hold has nothing to act on.
    ads->hold = true;
    Gate(lobby, ads);
    Tap(lobby->buttonPlay->Owner());
    if (on) {
      // The interstitial is up: a second press starts nothing more.
      EXPECT_EQ(ads->interstitials, Names{"next_level_lobby"});
      Tap(lobby->buttonPlay->Owner());
      EXPECT_EQ(ads->interstitials.size(), 1u);
      // No event yet: the start is reported after the interstitial has ended, not at the press.
      EXPECT_TRUE(Events().empty());
      ads->Release();
      Step();
    } else {
      EXPECT_TRUE(ads->interstitials.empty());
    }
    // Exactly one start in both rounds, so the second press was dropped and not queued behind the
    // interstitial.
    EXPECT_EQ(Placements("g_start_level"), Names{"main"});
    Settle();
    EXPECT_FALSE(Shown<LobbyScreen>());
  }
}

TEST_F(ShellLobby, SettingsFromTheLobbyHideThePlayActionsAndWalkTheirPagesBack) {
  auto lobby = Show<LobbyScreen>();
  Tap(lobby, "SettingsButton");
  Settle();
  auto settings = Current<SettingsScreen>();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->_mainMenuButton->ActiveSelf());
  EXPECT_FALSE(settings->_restartButton->ActiveSelf());
  EXPECT_TRUE(settings->_darkModeButton->ActiveSelf());
  EXPECT_EQ(settings->Page(), "settings");

  Tap(settings, "AboutButton");
  EXPECT_EQ(settings->Page(), "about");
  EXPECT_FALSE(settings->_settingsContainer->ActiveSelf());
  Tap(settings, "PrivacySettingsButton");
  EXPECT_EQ(settings->Page(), "privacy_settings");
  Tap(settings, "AdsPreferencesButton");
  EXPECT_EQ(settings->Page(), "ads_preferences");
  EXPECT_TRUE(settings->_adsPreferencesContainer->ActiveInHierarchy());
  // No advertising-id service on the desktop: logged, and personalization on.
  EXPECT_EQ(settings->_adsPreferenceStatus->Text(), "Ad personalization: on");
  // Still one error after walking through three pages, so turning pages does not log it again.
  EXPECT_EQ(log->Count(platform::core::LogLevel::Error), 1u);

  // Back retraces the path one page at a time: ads_preferences, privacy_settings, about, settings.
  // The fourth press finds no page to return to and closes the screen.
  Tap(settings, "BackButton");
  EXPECT_EQ(settings->Page(), "privacy_settings");
  EXPECT_TRUE(settings->_privacySettingsContainer->ActiveSelf());
  EXPECT_FALSE(settings->_adsPreferencesContainer->ActiveSelf());
  Tap(settings, "BackButton");
  EXPECT_EQ(settings->Page(), "about");
  Tap(settings, "BackButton");
  EXPECT_EQ(settings->Page(), "settings");
  EXPECT_TRUE(settings->_settingsContainer->ActiveSelf());
  Tap(settings, "BackButton");
  Settle();
  EXPECT_FALSE(Shown<SettingsScreen>());
  EXPECT_TRUE(Shown<LobbyScreen>());
}

TEST_F(ShellLobby, LimitedAdTrackingShowsPersonalizationOff) {
  // Has to come before Show: the label is read below without opening the ads page, so its text is
  // already settled when the screen appears.
  platform::sdk::AdvertisingIdSdk::Instance().Script(
      platform::sdk::AdvertisingIdInfo{"id", /*limitAdTracking=*/true});
  auto settings = Show<SettingsScreen>(SettingsScreenData{});
  EXPECT_EQ(settings->_adsPreferenceStatus->Text(), "Ad personalization: off");
  EXPECT_EQ(log->Count(platform::core::LogLevel::Error), 0u);
}

TEST_F(ShellLobby, RestartFromTheSettingsStartsTheLevelAgainBetweenItsTwoEvents) {
  auto game = world->Get<game::progress::IGameProgressService>();
  int starts = 0;
  // Subscribed after the fixture has set up its level, so the count covers the restart alone.
  auto counting = game->OnLevelStart().Subscribe([&] { ++starts; });
  auto settings = Show<SettingsScreen>(
      SettingsScreenData{.showButtonMainMenu = true, .showButtonRestart = true});
  EXPECT_TRUE(settings->_mainMenuButton->ActiveSelf());
  EXPECT_TRUE(settings->_restartButton->ActiveSelf());
  auto ads = GatedAds();
  ads->hold = true;
  AdsSettings()->InterRestartSettings = true;
  // Handed over after Show and before the first press, so that the restart asks the held ads.
  settings->Construct(uiService, game, world->Get<game::services::IGameAnalyticsService>(), ads,
                      world->Get<game::data::IDataProvider>(),
                      world->Get<game::dark_mode::DarkModeService>());
  world->firebase->events.clear();

  Tap(settings, "RestartButton");
  // The failure is reported at the press, while the interstitial is still up; the start has to
  // wait for its end.
  EXPECT_EQ(ScreenEvents(), Names{"g_fail_level"});
  EXPECT_EQ(Placements("g_fail_level"), Names{"pause"});
  EXPECT_EQ(ads->interstitials, Names{"restart_settings"});
  // While the interstitial is up, neither action starts again.
  Tap(settings, "RestartButton");
  // A main menu press that got through would add a second g_fail_level, with the placement main.
  Tap(settings, "MainMenuButton");
  EXPECT_EQ(ScreenEvents(), Names{"g_fail_level"});
  EXPECT_EQ(starts, 0);

  ads->Release();
  Step();
  // Two restart presses and one release give one start.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ScreenEvents(), (Names{"g_fail_level", "g_start_level"}));
  EXPECT_EQ(Placements("g_start_level"), Names{"pause"});
  Settle();
  EXPECT_FALSE(Shown<SettingsScreen>());
}

TEST_F(ShellLobby, MainMenuShowsTheLobbyAndLeavesTheLevelAsItWas) {
  auto game = world->Get<game::progress::IGameProgressService>();
  int starts = 0;
  auto counting = game->OnLevelStart().Subscribe([&] { ++starts; });
  auto settings = Show<SettingsScreen>(
      SettingsScreenData{.showButtonMainMenu = true, .showButtonRestart = true});
  world->firebase->events.clear();
  Tap(settings, "MainMenuButton");
  // The placement tells the two ways out apart: main for leaving to the lobby, pause for a
  // restart.
  EXPECT_EQ(Placements("g_fail_level"), Names{"main"});
  Settle();
  EXPECT_TRUE(Shown<LobbyScreen>());
  EXPECT_FALSE(Shown<SettingsScreen>());
  EXPECT_EQ(starts, 0);
}

TEST_F(ShellLobby, TheDarkModeSwitchTogglesThePlayersChoiceAndHidesWhileARareLevelForcesIt) {
  auto darkMode = world->Get<game::dark_mode::DarkModeService>();
  auto settings = Show<SettingsScreen>(SettingsScreenData{});
  Tap(settings, "DarkModeButton");
  EXPECT_TRUE(darkMode->DarkModeUserToggle());
  Tap(settings, "DarkModeButton");
  EXPECT_FALSE(darkMode->DarkModeUserToggle());
  Tap(settings, "BackButton");
  Settle();

  // The locker is a token: the same pointer that was added is the one to remove, and the number it
  // holds plays no part here.
  auto locker = std::make_shared<int>(0);
  darkMode->AddDarkModeLocker(locker);
  // A new screen is shown once the locker is in place, and it comes up with the switch hidden.
  settings = Show<SettingsScreen>(SettingsScreenData{});
  EXPECT_FALSE(settings->_darkModeButton->ActiveSelf());
  darkMode->RemoveDarkModeLocker(locker);
}

TEST_F(ShellLobby, ThePageButtonsOpenTheConfiguredAddresses) {
  std::vector<std::string> opened;
  // Takes the place of opening a page, so the addresses are collected in the order of the presses.
  engine->App().open_url = [&](const std::string& url) { opened.push_back(url); };
  auto settings = Show<SettingsScreen>(SettingsScreenData{});
  Tap(settings, "AboutButton");
  Tap(settings, "PrivacySettingsButton");
  Tap(settings, "PrivacyPolicyButton");
  Tap(settings, "TermsOfServiceButton");
  // The expected addresses come from the settings file and not from literals, so editing that file
  // does not break the test.
  auto pages = monetization::consent::GdprPopUp::Settings::Load(
      monetization::consent::GdprPopUp::Settings::DefaultFile());
  ASSERT_TRUE(pages);
  EXPECT_EQ(opened, (Names{pages->PrivacyPolicyURL(), pages->TermsOfServiceURL()}));
}

}  // namespace
