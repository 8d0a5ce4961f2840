// The chain's last steps: the ads, the wait for the splash, and the resting
// state that loads the game scene.

#include <stdexcept>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/type_name.hpp"
#include "platform/task/awaiters.hpp"
#include "shell/startup/states/startup_states.hpp"

namespace shell::startup::states {
namespace {

using platform::core::SimpleTypeName;

}  // namespace

// ---------------------------------------------------------------- ads

std::shared_ptr<AdsInitState> AdsInitState::Create(platform::di::Resolver& resolver) {
  return std::make_shared<AdsInitState>(
      resolver.Resolve<monetization::ads::IAdsService>(),
      resolver.Resolve<monetization::ads::IBaseMarketingEventsSystem>());
}

// This step takes no IPreloader, which is why it does not add to the progress.
AdsInitState::AdsInitState(
    std::shared_ptr<monetization::ads::IAdsService> adsService,
    std::shared_ptr<monetization::ads::IBaseMarketingEventsSystem> marketingEvents)
    : _adsService(Required(std::move(adsService), "AdsInitState")),
      _baseMarketingEventsSystem(Required(std::move(marketingEvents), "AdsInitState")) {}

Task<void> AdsInitState::Thru(CancellationToken cancellation_token) {
  return ReportingFailure(SimpleTypeName<AdsInitState>(),
                          Run(SelfAs<AdsInitState>(), std::move(cancellation_token)));
}

// Starts the ads first and the marketing events second. An exception from either call reaches
// ReportingFailure and stops the chain before the splash wait.
Task<void> AdsInitState::Run(std::shared_ptr<AdsInitState> self, CancellationToken token) {
  // Both return at once; the ad SDK finishes its start in the background.
  self->_adsService->Init();
  self->_baseMarketingEventsSystem->Init();
  // Means that both starts were requested, not that ads are ready to show.
  self->_is_load_complete = true;
  auto wait = self->BaseThru(token);
  co_await wait;
}

// ---------------------------------------------------------------- splash

std::shared_ptr<AppSplashLoadingState> AppSplashLoadingState::Create(
    platform::di::Resolver& resolver) {
  return std::make_shared<AppSplashLoadingState>(resolver.Resolve<IPreloader>(),
                                                 resolver.Resolve<IAppLoadingService>());
}

AppSplashLoadingState::AppSplashLoadingState(std::shared_ptr<IPreloader> preloader,
                                             std::shared_ptr<IAppLoadingService> appLoadingService)
    : _preloader(Required(std::move(preloader), "AppSplashLoadingState")),
      _appLoadingService(Required(std::move(appLoadingService), "AppSplashLoadingState")) {}

Task<void> AppSplashLoadingState::Thru(CancellationToken cancellation_token) {
  return ReportingFailure(SimpleTypeName<AppSplashLoadingState>(),
                          Run(SelfAs<AppSplashLoadingState>(), std::move(cancellation_token)));
}

// Joins the chain with the splash, which runs alongside it: the game scene is not loaded until
// both are done. If the splash takes 5.5 s and the earlier steps 2 s, this step waits about 3.5 s;
// if the steps take longer, the flag is already set and the wait passes at its first test.
Task<void> AppSplashLoadingState::Run(std::shared_ptr<AppSplashLoadingState> self,
                                      CancellationToken token) {
  std::weak_ptr<IAppLoadingService> flag = self->_appLoadingService;
  // Here a vanished service reads as not complete, unlike the steps' own predicates, where a
  // vanished step ends the wait. Only the flag or a cancellation ends it.
  auto splash = platform::task::WaitUntil(
      [flag] {
        auto service = flag.lock();
        return service && service->IsSplashScreenComplete();
      },
      token);
  co_await splash;
  // The base wait needs its own flag, as it does not look at the splash's.
  self->_is_load_complete = true;
  auto wait = self->BaseThru(token);
  co_await wait;
  self->_preloader->UpdateProgress();
}

// ---------------------------------------------------------------- target

void InitializationCompleteState::Enter() {
  // The scene is chosen by build index here, while the loader overlay recognises it by the name
  // "Game". Both must mean the same scene, or the overlay does not see it load and stays up.
  platform::core::Engine::Current().LoadScene(GAME_SCENE_BUILD_INDEX);
}

}  // namespace shell::startup::states
