/*
 * Runs the two ways out of a lost level as coroutines that wait for an ad and then act on the game
 * progress. A button handler takes the shared lock and starts its road, and the road's Release
 * object gives the lock back on whichever path it ends. Since the popup can vanish during the
 * wait, a road checks the component and its screen again before it changes progress.
 */
#include "shell/popups/lose_popup.hpp"

namespace shell::popups {

using platform::task::Task;

void LosePopup::Inject(platform::di::Resolver& resolver) {
  Construct(resolver.Resolve<game::progress::IGameProgressService>(),
            resolver.Resolve<game::services::IGameAnalyticsService>(),
            resolver.Resolve<game::services::IGameAdsService>(),
            resolver.Resolve<game::data::IDataProvider>());
}

void LosePopup::Construct(std::shared_ptr<game::progress::IGameProgressService> gameProgressService,
                          std::shared_ptr<game::services::IGameAnalyticsService> analyticsService,
                          std::shared_ptr<game::services::IGameAdsService> adsService,
                          std::shared_ptr<game::data::IDataProvider> dataProvider) {
  _gameProgressService = std::move(gameProgressService);
  _analyticsService = std::move(analyticsService);
  _adsService = std::move(adsService);
  _adsSettings = dataProvider->GetData<game::data::InitialAdsSettings>();
}

// Serves as both check and handle: it is null when the owner is gone, has no screen, or the screen
// is no longer alive.
std::shared_ptr<foundation::ui_core::UIScreen> LosePopup::Screen() const {
  auto owner = Owner();
  auto screen = owner ? owner->GetComponent<foundation::ui_core::UIScreen>() : nullptr;
  return screen && screen->IsAlive() ? screen : nullptr;
}

void LosePopup::SendEventFailLevel() {
  _analyticsService->g_fail_level("fail");
}

void LosePopup::SendEventStartLevel() {
  _analyticsService->g_start_level("restart");
}

void LosePopup::SendEventSecondChance(const std::string& action) {
  _analyticsService->g_second_chance_action(action);
}

Task<bool> LosePopup::TryShowInterRestart() {
  // Without the record the interstitial's switch counts as off.
  if (!_adsSettings || !_adsSettings->InterRestartLosePopup) return Task<bool>::FromResult(false);
  return _adsService->ShowInterstitialAsync("restart_lose_popup");
}

void LosePopup::OnRestart() {
  // The lock is taken before the coroutine starts and is shared with OnGetLife, so a second tap on
  // either button returns here.
  if (!roads_.TryTake()) return;
  RestartRoad(std::static_pointer_cast<LosePopup>(shared_from_this())).Forget();
}

void LosePopup::OnGetLife() {
  if (!roads_.TryTake()) return;
  GetLifeRoad(std::static_pointer_cast<LosePopup>(shared_from_this())).Forget();
}

// Static, with the popup passed by value: the coroutine frame then owns a reference that keeps the
// component valid across the wait.
Task<void> LosePopup::RestartRoad(std::shared_ptr<LosePopup> self) {
  RoadLock::Release release(self->roads_);
  // The failure and the choice are reported before the ad, so they count even if the popup
  // disappears meanwhile; the start event waits until the restart is certain.
  self->SendEventFailLevel();
  self->SendEventSecondChance("restart");
  auto interstitial = self->TryShowInterRestart();
  // The result is ignored: the level restarts whether or not an interstitial was shown.
  co_await interstitial;
  if (!self->IsAlive() || !self->Screen()) co_return;
  self->SendEventStartLevel();
  self->_gameProgressService->StartActualLevel();
  if (auto screen = self->Screen()) screen->Hide(true);
}

Task<void> LosePopup::GetLifeRoad(std::shared_ptr<LosePopup> self) {
  RoadLock::Release release(self->roads_);
  auto video = self->_adsService->ShowRewardedAsync("get_life_lose_popup");
  bool rewarded = co_await video;
  // The reward belongs to the level this popup was lost on: gone, or
  // already on its way out, the popup grants nothing.
  auto screen = self->Screen();
  // A video that earned no reward leaves the popup standing, and both buttons work again once the
  // lock is released.
  if (!self->IsAlive() || !screen || !rewarded) co_return;
  auto& shown = screen->UIService()->ShownScreens();
  // The lookup uses the screen's runtime class, as typeid of a dereferenced polymorphic pointer
  // gives the derived type and not UIScreen.
  if (!shown.Find(typeid(*screen))) co_return;
  self->SendEventSecondChance("second_chance");
  self->_gameProgressService->GetLife();
  // The level progress has hidden the popup already through the UI service;
  // the popup's own hide then only finishes what was begun.
  if (auto still = self->Screen()) still->Hide(true);
}

}  // namespace shell::popups
