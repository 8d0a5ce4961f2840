#pragma once
// The splash: first the maker's logo fades in while it grows, then fades out;
// then the game's own splash is revealed by a covering image that fades away,
// its logo slowly shrinking, and Showed is raised when its timed part is over
// (about 5.5 s after the splash's first frame with the authored times).

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace shell::startup::loader {

class SplashScreen final : public platform::core::Component {
 public:
  // Set by the template.
  std::shared_ptr<platform::ui::RectTransform> logoRect;
  std::shared_ptr<platform::ui::Image> fade;
  float fadeDuration = 1;
  std::shared_ptr<platform::ui::CanvasGroup> vortanelLogoGroup;
  std::shared_ptr<platform::core::GameObject> vortanelSplash;
  float displayDuration = 0;

  // The maker logo's and the game logo's timings, as authored; the splash
  // plays them all at once when they are 0.
  float maker_fade_in_duration = 1.2f;
  float maker_fade_out_duration = 1.0f;
  float maker_scale = 1.13f;
  float maker_scale_duration = 2.0f;
  float maker_last_fade_duration = 0.5f;
  float logo_shrink_duration = 30;
  float showed_delay = 3;

  bool Showed() const { return showed_; }
  const platform::tween::SequencePtr& StartSequence() const { return startSequence; }

  void Awake() override;
  void Start() override;

  // The game splash.
  void Show();

 private:
  void ShowVortanelSplash();
  // The maker logo's splash is over: it goes and the game splash begins.
  void EndVortanelSplash();
  static platform::task::Task<void> ShowElementsWithPause(
      std::shared_ptr<SplashScreen> self, float delay,
      std::shared_ptr<platform::ui::CanvasGroup> element, float fade_on_duration,
      float fade_off_duration, float scale, float scale_duration, bool last);

  platform::tween::SequencePtr startSequence;
  bool showed_ = false;
};

}  // namespace shell::startup::loader
