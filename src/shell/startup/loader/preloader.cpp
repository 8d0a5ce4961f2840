/*
 * Keeps the overlay up until two things have happened, in either order: the splash is over and the
 * game scene is loaded. Each sets its flag and checks the other's, so the later one starts the
 * hiding: a hold, a fade, then the destruction of the object.
 */
#include "shell/startup/loader/preloader.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/task/awaiters.hpp"

namespace shell::startup::loader {

using platform::core::Engine;
using platform::core::GameObject;

void Preloader::Start() {
  auto owner = Owner();
  // The overlay has to outlive the scene it was built in, as it covers the change to the game
  // scene.
  GameObject::DontDestroyOnLoad(owner);
  auto& engine = Engine::Current();
  // The overlay may go before the engine does: the handler ends with it.
  std::weak_ptr<Preloader> weak = std::static_pointer_cast<Preloader>(shared_from_this());
  scene_loaded_subscription_ = engine.OnSceneLoaded().Subscribe([weak](const std::string& scene) {
    if (auto self = weak.lock(); self && self->IsAlive()) self->GameSceneLoadedHandler(scene);
  });
  engine.App().target_frame_rate = kTargetFrameRate;
  LoadRoutine().Forget();
}

// Each member is emptied before its Dispose, so a repeated call finds null and does nothing.
void Preloader::OnDestroy() {
  if (auto subscription = std::exchange(scene_loaded_subscription_, nullptr))
    subscription->Dispose();
  if (auto hook = std::exchange(end_of_frame_hook_, nullptr)) hook->Dispose();
}

platform::task::Task<void> Preloader::LoadRoutine() {
  return RunLoadRoutine(std::static_pointer_cast<Preloader>(shared_from_this()));
}

bool Preloader::ControllerActive() const {
  if (!splashScreenController || !splashScreenController->IsAlive()) return false;
  auto owner = splashScreenController->Owner();
  return owner && owner->IsAlive() && owner->ActiveInHierarchy();
}

platform::task::Task<void> Preloader::RunLoadRoutine(std::shared_ptr<Preloader> self) {
  if (self->splashScreenController)
    SplashScreenController::Initialize(self->splashScreenController).Forget();
  // The first test comes right after Initialize is started, so a controller that isn't active by
  // then counts as finished.
  while (self->ControllerActive()) {
    auto next = platform::task::NextFrame();
    co_await next;
    if (!self->IsAlive()) co_return;
  }
  auto after = platform::task::NextFrame();
  co_await after;
  if (!self->IsAlive()) co_return;
  self->_is_splash_showed = true;
  if (self->_is_scene_loaded) self->StartHideLoader();
}

void Preloader::GameSceneLoadedHandler(const std::string& scene) {
  if (scene != kGameSceneName) return;
  _is_scene_loaded = true;
  if (_is_splash_showed) StartHideLoader();
}

void Preloader::StartHideLoader() {
  // Both flags stay set, so loading the game scene again would come back here; the exchange lets
  // only the first call through.
  if (std::exchange(hide_started_, true)) return;
  HideLoader(std::static_pointer_cast<Preloader>(shared_from_this())).Forget();
}

platform::task::Task<void> Preloader::HideLoader(std::shared_ptr<Preloader> self) {
  if (self->minLoadTime > 0) {
    // Whole milliseconds, the fraction below one dropped.
    auto hold = platform::task::DelayMs(static_cast<int>(self->minLoadTime * 1000));
    co_await hold;
    if (!self->IsAlive()) co_return;
  }
  self->BeginFade();
}

void Preloader::BeginFade() {
  fade_left_ = timeForFideLoader;
  // With no fade time the object goes at once, which also keeps FadeStep from dividing by zero.
  if (fade_left_ <= 0) {
    GameObject::Destroy(Owner());
    return;
  }
  std::weak_ptr<Preloader> weak = std::static_pointer_cast<Preloader>(shared_from_this());
  end_of_frame_hook_ = Engine::Current().AddHook(platform::core::FramePhase::EndOfFrame, [weak] {
    if (auto self = weak.lock(); self && self->IsAlive()) self->FadeStep();
  });
  // The first step is taken now, without waiting for the hook.
  FadeStep();
}

// With 0.5 seconds and frames of 0.1, alpha goes 0.8, 0.6, 0.4, 0.2, 0, and the call after that
// destroys the object. A long frame can push the remainder below zero, so it is clamped for the
// alpha.
void Preloader::FadeStep() {
  if (fade_left_ <= 0) {
    GameObject::Destroy(Owner());
    return;
  }
  fade_left_ -= static_cast<float>(Engine::Current().DeltaTime());
  if (uiGroup) uiGroup->SetAlpha(std::max(fade_left_, 0.0f) / timeForFideLoader);
}

}  // namespace shell::startup::loader
