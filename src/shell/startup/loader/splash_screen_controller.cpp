/*
 * Drives the splash from start to finish and reports its end through the loading service, whose
 * flag AppSplashLoadingState waits for. Initialize awaits ShowScreensRoutine, which polls AtRest
 * once per frame.
 */
#include "shell/startup/loader/splash_screen_controller.hpp"

#include "platform/task/awaiters.hpp"

namespace shell::startup::loader {

void SplashScreenController::Inject(platform::di::Resolver& resolver) {
  Construct(resolver.Resolve<IAppLoadingService>());
}

void SplashScreenController::Construct(std::shared_ptr<IAppLoadingService> appLoadingService) {
  _appLoadingService = std::move(appLoadingService);
}

platform::task::Task<void> SplashScreenController::Initialize(
    std::shared_ptr<SplashScreenController> self) {
  if (auto owner = self->Owner()) owner->SetActive(true);
  auto routine = ShowScreensRoutine(self);
  co_await routine;
  // The routine also ends when the component has died, and then neither the service nor the owner
  // is touched.
  if (!self->IsAlive()) co_return;
  if (self->_appLoadingService) self->_appLoadingService->CompleteLoadScreen();
  if (auto owner = self->Owner()) owner->SetActive(false);
}

platform::task::Task<void> SplashScreenController::ShowScreensRoutine(
    std::shared_ptr<SplashScreenController> self) {
  // Speed is the inverse of the time: 2.5 s gives 1 / 2.5 = 0.4.
  if (self->animator) {
    // A screen time of 0 or less plays the animation through in one frame.
    self->animator->SetSpeed(self->screenTime > 0 ? 1.0f / self->screenTime : 1e6f);
    self->animator->SetTrigger(kShowTrigger);
  }
  // One frame passes before the first test, because the animator may still report the rest state
  // right after the trigger.
  auto first = platform::task::NextFrame();
  co_await first;
  while (self->IsAlive() && !self->AtRest()) {
    auto next = platform::task::NextFrame();
    co_await next;
  }
}

// A missing animator or splash counts as finished, so it cannot hold up the wait.
bool SplashScreenController::AtRest() const {
  bool rest = !animator || animator->CurrentStateInfo().IsName(kRestState);
  bool showed = !splashScreen || splashScreen->Showed();
  return rest && showed;
}

void SplashScreenController::OnDisable() {
  if (_appLoadingService) _appLoadingService->CompleteLoadScreen();
}

}  // namespace shell::startup::loader
