/*
 * Runs the settings screen: it moves between four page containers, shows the play actions the
 * payload asks for, and leaves the current level by restart or main menu. The page name and the
 * visible container are changed together, which lets OnBack undo one step at a time. Inject has to
 * come first, as the handlers use its services unchecked. Restart and main menu are coroutines
 * behind one shared lock, so while one waits for its ad a second press on either does nothing.
 */
#include "shell/screens/settings_screen.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/sdk/advertising_id.hpp"
#include "platform/ui/layout_rebuilder.hpp"
#include "shell/localization/localization_keys.hpp"
#include "shell/localization/vort_localization.hpp"
#include "shell/popups/delete_data_popups.hpp"
#include "shell/screens/lobby_screen.hpp"

namespace shell::screens {

using platform::core::Log;
using platform::task::Task;
using shell::localization::LocalizationKeys;
using shell::localization::VortLocalization;

// Null objects are skipped, so a template may leave a page or button out.
void SettingsScreen::SetActive(const std::shared_ptr<platform::core::GameObject>& object,
                               bool active) {
  if (object) object->SetActive(active);
}

// Page settings handed over earlier through SetPageSettings win over the container's. They are
// optional: when neither source has them, the two document links do nothing.
void SettingsScreen::Inject(platform::di::Resolver& resolver) {
  UIScreen::Inject(resolver);
  Construct(resolver.Resolve<foundation::ui_core::IUiService>(),
            resolver.Resolve<game::progress::IGameProgressService>(),
            resolver.Resolve<game::services::IGameAnalyticsService>(),
            resolver.Resolve<game::services::IGameAdsService>(),
            resolver.Resolve<game::data::IDataProvider>(),
            resolver.Resolve<game::dark_mode::DarkModeService>());
  // The page addresses are the consent popup's own record.
  if (!_settings) _settings = resolver.TryResolve<monetization::consent::GdprPopUp::Settings>();
}

void SettingsScreen::Construct(
    std::shared_ptr<foundation::ui_core::IUiService> uiService,
    std::shared_ptr<game::progress::IGameProgressService> gameProgressService,
    std::shared_ptr<game::services::IGameAnalyticsService> analyticsService,
    std::shared_ptr<game::services::IGameAdsService> adsService,
    std::shared_ptr<game::data::IDataProvider> dataProvider,
    std::shared_ptr<game::dark_mode::DarkModeService> darkModeService) {
  _uiService = std::move(uiService);
  _gameProgressService = std::move(gameProgressService);
  _analyticsService = std::move(analyticsService);
  _adsService = std::move(adsService);
  _adsSettings = dataProvider->GetData<game::data::InitialAdsSettings>();
  _darkModeService = std::move(darkModeService);
}

// Both buttons are set on every show, so one left visible by the last payload is hidden again; a
// default payload hides both. The layout is rebuilt after the switches, because it has to measure
// the rows that remain.
Task<void> SettingsScreen::ShowAsync(SettingsScreenData data, bool animate) {
  SetActive(_mainMenuButton, data.showButtonMainMenu);
  SetActive(_restartButton, data.showButtonRestart);
  if (_settingsButtonsContainerRect)
    platform::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(_settingsButtonsContainerRect);
  return UIScreen::ShowAsync(animate);
}

void SettingsScreen::Start() {
  // The callback holds the screen weakly, so it neither keeps the screen alive nor touches one
  // that is gone.
  std::weak_ptr<SettingsScreen> weak = Self<SettingsScreen>();
  CheckIdfa([weak](bool limited) {
    auto self = weak.lock();
    if (!self || !self->_adsPreferenceStatus) return;
    self->_adsPreferenceStatus->SetText(VortLocalization::GetInstance()->GetTextByPlace(
        LocalizationKeys::SettingsScreen, limited ? LocalizationKeys::AdsPersonalizationOFF
                                                  : LocalizationKeys::AdsPersonalizationON));
  });
  if (_adsPreferenceDescription)
    _adsPreferenceDescription->SetText(VortLocalization::GetInstance()->GetTextByPlace(
        LocalizationKeys::SettingsScreen, LocalizationKeys::AdsUpdateDescriptionAndroid));
}

void SettingsScreen::OnEnable() {
  if (_darkModeButton && _darkModeButton->ActiveSelf())
    _darkModeButton->SetActive(!_darkModeService->DarkModeHardLock());
}

void SettingsScreen::OnSwitchDarkMode() {
  // Flips the player's own choice, which is separate from the hard lock OnEnable looks at.
  _darkModeService->SetDarkModeUserToggle(!_darkModeService->DarkModeUserToggle());
}

void SettingsScreen::OnAbout() {
  // Each page opens only from the one before it, so hiding that single container is enough. A
  // second way into a page would have to hide its own origin too.
  _page = kPageAbout;
  SetActive(_settingsContainer, false);
  SetActive(_aboutContainer, true);
}

void SettingsScreen::OnPrivacySettings() {
  _page = kPagePrivacySettings;
  SetActive(_aboutContainer, false);
  SetActive(_privacySettingsContainer, true);
}

void SettingsScreen::OnAdsPreferences() {
  _page = kPageAdsPreferences;
  SetActive(_privacySettingsContainer, false);
  SetActive(_adsPreferencesContainer, true);
}

// Steps back along the chain by comparing the page's text. From the ads preferences, three presses
// lead through privacy settings and about to the settings, and a fourth hides the screen.
void SettingsScreen::OnBack() {
  if (_page == kPageSettings) {
    Hide(true);
  } else if (_page == kPageAbout) {
    _page = kPageSettings;
    SetActive(_aboutContainer, false);
    SetActive(_settingsContainer, true);
  } else if (_page == kPagePrivacySettings) {
    _page = kPageAbout;
    SetActive(_privacySettingsContainer, false);
    SetActive(_aboutContainer, true);
  } else if (_page == kPageAdsPreferences) {
    _page = kPagePrivacySettings;
    SetActive(_adsPreferencesContainer, false);
    SetActive(_privacySettingsContainer, true);
  }
}

void SettingsScreen::OnPrivacyPolicy() {
  if (_settings) platform::core::Application::OpenURL(_settings->PrivacyPolicyURL());
}

void SettingsScreen::OnTermsOfService() {
  if (_settings) platform::core::Application::OpenURL(_settings->TermsOfServiceURL());
}

void SettingsScreen::OnCopyUserId() {
  Log::Info("Copy user ID");
}

void SettingsScreen::OnDeleteData() {
  _uiService->ShowScreen<popups::DeleteDataPopup>(true);
}

// The callback runs before this returns. It is called outside the try block, so an exception of
// its own is not taken for a failed query.
void SettingsScreen::CheckIdfa(const std::function<void(bool)>& status) {
  bool limited = false;
  try {
    limited = platform::sdk::AdvertisingIdSdk::Instance().GetAdvertisingIdInfo().limitAdTracking;
  } catch (const std::exception& e) {
    Log::Error(e.what());
    limited = false;
  }
  if (status) status(limited);
}

void SettingsScreen::SendEventStartLevel() {
  _analyticsService->g_start_level("pause");
}

void SettingsScreen::SendEventFailLevel(const std::string& placement) {
  _analyticsService->g_fail_level(placement);
}

// Without ads settings, or with this placement turned off, the task is already complete with
// false. RestartRoad ignores the result and goes on whether or not an ad was shown.
Task<bool> SettingsScreen::TryShowInterRestart() {
  if (!_adsSettings || !_adsSettings->InterRestartSettings) return Task<bool>::FromResult(false);
  return _adsService->ShowInterstitialAsync("restart_settings");
}

Task<bool> SettingsScreen::TryShowInterGoToMenu() {
  if (!_adsSettings || !_adsSettings->InterMainSettings) return Task<bool>::FromResult(false);
  return _adsService->ShowInterstitialAsync("main_settings");
}

void SettingsScreen::OnRestart() {
  if (!roads_.TryTake()) return;
  // The static coroutine takes a shared pointer, which keeps the screen's memory valid across its
  // waits. The lock taken above is released inside the coroutine, so nothing that can return early
  // may come between the two.
  RestartRoad(Self<SettingsScreen>()).Forget();
}

void SettingsScreen::OnGotoMainMenu() {
  if (!roads_.TryTake()) return;
  MainMenuRoad(Self<SettingsScreen>()).Forget();
}

Task<void> SettingsScreen::RestartRoad(std::shared_ptr<SettingsScreen> self) {
  // Frees the lock on every way out, early returns included. As a local it is destroyed before the
  // self parameter, so the lock still exists then.
  popups::RoadLock::Release release(self->roads_);
  self->SendEventFailLevel("pause");
  auto interstitial = self->TryShowInterRestart();
  co_await interstitial;
  // The shared pointer keeps the object but not the screen, which may have been destroyed during
  // the ad.
  if (!self->IsAlive()) co_return;
  self->_gameProgressService->StartActualLevel();
  self->SendEventStartLevel();
  self->Hide(true);
}

Task<void> SettingsScreen::MainMenuRoad(std::shared_ptr<SettingsScreen> self) {
  popups::RoadLock::Release release(self->roads_);
  self->SendEventFailLevel("main");
  auto interstitial = self->TryShowInterGoToMenu();
  co_await interstitial;
  if (!self->IsAlive()) co_return;
  // The lobby is awaited before this screen hides, so the level is not uncovered in between. Each
  // wait is followed by a new check that the screen is alive.
  auto lobby = self->_uiService->ShowScreenAsync<LobbyScreen>(true);
  co_await lobby;
  if (!self->IsAlive()) co_return;
  self->Hide(true);
}

}  // namespace shell::screens
