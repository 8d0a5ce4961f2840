#pragma once
// Plays the splash's state animation (trigger "show", rest state "default")
// at a speed that makes one unit of it last screenTime seconds, waits until
// the animation is back at rest and the splash has raised Showed, then sets
// the splash-complete flag and switches its own object off. Switching the
// object off, or destroying it, sets the flag at once.

#include <memory>

#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"
#include "platform/task/task.hpp"
#include "shell/startup/app_loading_service.hpp"
#include "shell/startup/loader/splash_screen.hpp"

namespace shell::startup::loader {

class SplashScreenController final : public platform::core::Component,
                                     public platform::di::IInjectable {
 public:
  static constexpr const char* kShowTrigger = "show";
  static constexpr const char* kRestState = "default";

  float screenTime = 2.5f;
  // Set by the template.
  std::shared_ptr<platform::anim::Animator> animator;
  std::shared_ptr<SplashScreen> splashScreen;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<IAppLoadingService> appLoadingService);

  // Switches the object on, plays the splash to its end, sets the flag and
  // switches the object off.
  static platform::task::Task<void> Initialize(std::shared_ptr<SplashScreenController> self);

  void OnDisable() override;

 private:
  static platform::task::Task<void> ShowScreensRoutine(
      std::shared_ptr<SplashScreenController> self);
  bool AtRest() const;

  std::shared_ptr<IAppLoadingService> _appLoadingService;
};

}  // namespace shell::startup::loader
