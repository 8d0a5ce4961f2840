#pragma once
// The loader overlay: a full-screen cover above the game's screens that lives
// from the first scene's start, across the change to the game scene, until
// its fade ends. It starts the splash; once both the splash has finished and
// the scene named "Game" has loaded, whichever comes second, it holds for
// minLoadTime, fades out linearly over timeForFideLoader seconds of game time
// and destroys itself.
//
// Not the start-up service (startup::Preloader), which shares the name.

#include <memory>
#include <string>

#include "platform/core/disposable.hpp"
#include "platform/core/game_object.hpp"
#include "platform/task/task.hpp"
#include "platform/ui/canvas_group.hpp"
#include "shell/startup/loader/splash_screen_controller.hpp"

namespace shell::startup::loader {

class Preloader : public platform::core::Component {
 public:
  static constexpr const char* kGameSceneName = "Game";
  static constexpr int kTargetFrameRate = 60;

  // Set by the template.
  float minLoadTime = 0;
  float timeForFideLoader = 0;
  std::shared_ptr<platform::ui::CanvasGroup> uiGroup;
  std::shared_ptr<SplashScreenController> splashScreenController;

  bool IsSceneLoaded() const { return _is_scene_loaded; }
  bool IsSplashShowed() const { return _is_splash_showed; }
  bool IsHiding() const { return hide_started_; }

  void Start() override;
  void OnDestroy() override;

 protected:
  // The loading routine: plays the splash and records when it has finished.
  virtual platform::task::Task<void> LoadRoutine();

 private:
  static platform::task::Task<void> RunLoadRoutine(std::shared_ptr<Preloader> self);
  static platform::task::Task<void> HideLoader(std::shared_ptr<Preloader> self);
  void GameSceneLoadedHandler(const std::string& scene);
  void StartHideLoader();
  void BeginFade();
  // One pass of the fade loop; the last one destroys the overlay.
  void FadeStep();
  bool ControllerActive() const;

  bool _is_scene_loaded = false;
  bool _is_splash_showed = false;
  bool hide_started_ = false;
  float fade_left_ = 0;
  platform::core::DisposablePtr scene_loaded_subscription_;
  platform::core::DisposablePtr end_of_frame_hook_;
};

}  // namespace shell::startup::loader
