/*
 * Chooses which start button the lobby shows and leads both of them down one road into the game.
 * The services must be injected before Start, which reads the progress, and before showing, which
 * brings up the banner. The road holds the lock through an optional interstitial, then reports the
 * level start, opens the game screen and hides the lobby.
 */
#include "shell/screens/lobby_screen.hpp"

#include "shell/screens/settings_screen.hpp"

namespace shell::screens {

using platform::task::Task;

void LobbyScreen::Inject(platform::di::Resolver& resolver) {
  UIScreen::Inject(resolver);
  Construct(resolver.Resolve<foundation::ui_core::IUiService>(),
            resolver.Resolve<game::user_progress::IUserProgressService>(),
            resolver.Resolve<game::services::IGameAnalyticsService>(),
            resolver.Resolve<game::services::IGameAdsService>(),
            resolver.Resolve<game::data::IDataProvider>(),
            resolver.Resolve<game::entry::IStartScreens>());
}

void LobbyScreen::Construct(
    std::shared_ptr<foundation::ui_core::IUiService> uiService,
    std::shared_ptr<game::user_progress::IUserProgressService> userProgressService,
    std::shared_ptr<game::services::IGameAnalyticsService> analyticsService,
    std::shared_ptr<game::services::IGameAdsService> adsService,
    std::shared_ptr<game::data::IDataProvider> dataProvider,
    std::shared_ptr<game::entry::IStartScreens> startScreens) {
  _uiService = std::move(uiService);
  _userProgressService = std::move(userProgressService);
  _analyticsService = std::move(analyticsService);
  _adsService = std::move(adsService);
  // Only the ads record is kept, not the provider, and dataProvider must not be null here.
  _adsSettings = dataProvider->GetData<game::data::InitialAdsSettings>();
  start_screens_ = std::move(startScreens);
}

void LobbyScreen::Start() {
  bool progress = _userProgressService->HasProgressOnLevel();
  // The two flags are opposites, so one button is active at a time: with progress true, Play goes
  // off and Continue comes on.
  if (buttonPlay) buttonPlay->Owner()->SetActive(!progress);
  if (buttonContinue) buttonContinue->Owner()->SetActive(progress);
}

void LobbyScreen::OnShow() {
  _adsService->ShowBanner();
}

void LobbyScreen::GoToGame() {
  // Play and Continue share this lock, so pressing one while the other's road waits on an
  // interstitial does nothing.
  if (!roads_.TryTake()) return;
  GoToGameRoad(Self<LobbyScreen>()).Forget();
}

Task<void> LobbyScreen::GoToGameRoad(std::shared_ptr<LobbyScreen> self) {
  popups::RoadLock::Release release(self->roads_);
  // Without the record the interstitial's switch counts as off.
  if (self->_adsSettings && self->_adsSettings->InterNextLevelLobby) {
    auto interstitial = self->_adsService->ShowInterstitialAsync("next_level_lobby");
    co_await interstitial;
    // If the lobby went away during the interstitial, no level start is reported and no game
    // screen is opened.
    if (!self->IsAlive()) co_return;
  }
  self->_analyticsService->g_start_level("main");
  self->start_screens_->ShowGameScreen();
  // Hiding comes last, after the game screen has been asked for, so the lobby does not leave
  // before its successor is requested.
  self->Hide(true);
}

void LobbyScreen::OpenSettings() {
  // The lobby has no running level, so the settings open without their main menu and restart
  // buttons.
  _uiService->ShowScreen<SettingsScreen, SettingsScreenData>(
      SettingsScreenData{.showButtonMainMenu = false, .showButtonRestart = false}, true);
}

}  // namespace shell::screens
