#pragma once
// The first scene's objects, as the scene's template would hold them, made
// through the scene's container so that the splash controller receives the
// splash-complete flag:
//
//   Loader            Canvas (sort 100), CanvasGroup, loader::Preloader
//   ├── Background    Image (the camera's background colour)
//   └── Logo          Image (the game logo, where the splash leaves it)
//   Splash            Canvas (sort 110), SplashScreen
//   ├── Background    Image
//   ├── GameSplash    the game logo (logoRect)
//   ├── Fade          Image covering the game splash (off until it plays)
//   └── VortanelSplash   Image background, MakerLogo (CanvasGroup)
//   SplashController  (inactive) Animator, SplashScreenController
//
// Both canvases sort above the UI root, so the loader covers the scene change
// and the game's first screen until it has faded; the update prompt sorts
// above both. The logos are pictures under the built-in resources
// ("splash/maker_logo", "splash/game_logo"), drawn by the script beside them.

#include <memory>

#include "platform/anim/animator_controller.hpp"
#include "platform/di/container.hpp"
#include "shell/startup/loader/preloader.hpp"
#include "shell/startup/loader/splash_screen.hpp"
#include "shell/startup/loader/splash_screen_controller.hpp"

namespace shell::startup::loader {

// The editor-set times of the overlay, the splash and its controller.
struct SplashTimes {
  float minLoadTime = 0.5f;
  float timeForFideLoader = 0.5f;
  float fadeDuration = 1.0f;
  float displayDuration = 0.5f;
  float screenTime = 2.5f;
  // Off: the maker logo's and the game logo's own timings are 0 as well.
  bool authored_logo_times = true;

  // Every time 0: the splash is over a few frames after it starts.
  static SplashTimes Instant() { return {0, 0, 0, 0, 0, false}; }
};

struct LoaderScene {
  std::shared_ptr<Preloader> overlay;
  std::shared_ptr<SplashScreen> splash;
  std::shared_ptr<SplashScreenController> controller;
};

inline constexpr int kLoaderSortOrder = 100;
inline constexpr int kSplashSortOrder = 110;

// The splash's animation: "default" at rest, "show" (one time unit, then
// back to "default") on the trigger "show". It moves nothing; it holds the
// splash for the controller's screen time.
std::shared_ptr<const platform::anim::AnimatorController> SplashAnimation();

// Builds the objects at the root of the active scene.
LoaderScene BuildLoaderScene(platform::di::Container& scene_container, const SplashTimes& times);

}  // namespace shell::startup::loader
