/*
 * Plays the splash as a chain of tween callbacks: first the maker logo, then the game logo
 * uncovered by a fading image. Awake builds the cover's sequence and leaves it paused, and Start
 * launches the maker stage. When the logo's growth and its closing fade are over,
 * EndVortanelSplash switches that stage off and calls Show, which plays the sequence, shrinks the
 * game logo and starts the timer that raises showed_. Tweens are linked to the owning object, and
 * their callbacks hold weak references that they check before use.
 */
#include "shell/startup/loader/splash_screen.hpp"

#include "platform/core/log.hpp"
#include "platform/task/awaiters.hpp"
#include "platform/tween/ease.hpp"

namespace shell::startup::loader {

using platform::core::Log;
using platform::core::Vector3;
namespace tween = platform::tween;

namespace {

// The opacity of a group as a tween's getter and setter, holding it weakly.
std::shared_ptr<tween::ValueTween<float>> FadeGroup(
    const std::shared_ptr<platform::ui::CanvasGroup>& group, float end, float duration) {
  return tween::ToProperty(group, &platform::ui::CanvasGroup::Alpha,
                           &platform::ui::CanvasGroup::SetAlpha, 0.0f, end, duration);
}

std::shared_ptr<tween::ValueTween<Vector3>> ScaleRect(
    const std::shared_ptr<platform::ui::RectTransform>& rect, Vector3 end, float duration) {
  return tween::ToProperty(rect, &platform::ui::RectTransform::LocalScale,
                           &platform::ui::RectTransform::SetLocalScale, Vector3{1, 1, 1}, end,
                           duration);
}

}  // namespace

void SplashScreen::Awake() {
  auto owner = Owner();
  std::weak_ptr<platform::ui::Image> image = fade;
  startSequence = tween::MakeSequence();
  startSequence->OnStart([image] {
    if (auto i = image.lock()) i->SetEnabled(true);
  });
  // Fades the cover from whatever alpha it has to 0, and the interval below then holds the
  // uncovered picture. With fadeDuration 1 and displayDuration 0.5 the sequence lasts 1.5.
  startSequence->Append(tween::To(
      [image] {
        auto i = image.lock();
        return i ? i->GetColor().a : 0.0f;
      },
      [image](float alpha) {
        if (auto i = image.lock()) {
          auto color = i->GetColor();
          color.a = alpha;
          i->SetColor(color);
        }
      },
      0.0f, fadeDuration));
  startSequence->AppendInterval(displayDuration);
  // Keeps the sequence after it completes, so that Show can rewind and play the same one; the
  // pause below stops it from running during the maker stage.
  startSequence->SetAutoKill(false);
  startSequence->SetLink(owner);
  startSequence->Pause();
}

void SplashScreen::Start() {
  ShowVortanelSplash();
}

void SplashScreen::ShowVortanelSplash() {
  if (vortanelSplash) vortanelSplash->SetActive(true);
  ShowElementsWithPause(std::static_pointer_cast<SplashScreen>(shared_from_this()), 0,
                        vortanelLogoGroup, maker_fade_in_duration, maker_fade_out_duration,
                        maker_scale, maker_scale_duration, true)
      .Forget();
}

platform::task::Task<void> SplashScreen::ShowElementsWithPause(
    std::shared_ptr<SplashScreen> self, float delay,
    std::shared_ptr<platform::ui::CanvasGroup> element, float fade_on_duration,
    float fade_off_duration, float scale, float scale_duration, bool last) {
  // Even a zero delay gives up one frame, so the tweens are never created inside the caller's
  // Start.
  if (delay > 0) {
    auto wait = platform::task::Delay(delay);
    co_await wait;
  } else {
    auto next = platform::task::NextFrame();
    co_await next;
  }
  // The shared pointer keeps the component's memory through the wait, but its object may have been
  // destroyed meanwhile.
  if (!self->IsAlive()) co_return;
  auto rect = element && element->Owner() ? platform::ui::RectOf(element->Owner()) : nullptr;
  if (!rect) {
    // Nothing to fade or grow; the splash goes on without it, so that Showed is still raised.
    Log::Error("The splash has an element without a rectangle; it is left out");
    if (last) self->EndVortanelSplash();
    co_return;
  }
  auto owner = self->Owner();
  std::weak_ptr<platform::core::GameObject> weak_owner = owner;
  std::weak_ptr<SplashScreen> weak = self;
  std::weak_ptr<platform::ui::CanvasGroup> weak_element = element;

  auto fade_in = FadeGroup(element, 1, fade_on_duration);
  fade_in->SetEase(tween::Ease::OutQuad).SetLink(owner);
  // The fade-out follows the fade-in directly, without waiting for the growth that runs beside
  // them.
  fade_in->OnComplete([weak_element, fade_off_duration, weak_owner] {
    auto e = weak_element.lock();
    auto o = weak_owner.lock();
    if (e && o) FadeGroup(e, 0, fade_off_duration)->SetLink(o);
  });

  auto grow = ScaleRect(rect, {scale, scale, 1}, scale_duration);
  grow->SetEase(tween::Ease::OutQuad).SetLink(owner);
  // The growth, not the fades above, sets the length of the stage: with scale_duration 2 and a
  // last fade of 0.5, it ends 2.5 after the tweens start. Only an element marked last moves the
  // splash on.
  grow->OnComplete(
      [weak, weak_element, last, weak_owner, duration = self->maker_last_fade_duration] {
        auto e = weak_element.lock();
        auto o = weak_owner.lock();
        if (!e || !o) return;
        auto fade_out = FadeGroup(e, 0, duration);
        fade_out->SetEase(tween::Ease::OutQuad).SetLink(o);
        fade_out->OnComplete([weak, last] {
          auto splash = weak.lock();
          if (!splash || !splash->IsAlive() || !last) return;
          splash->EndVortanelSplash();
        });
      });
}

void SplashScreen::EndVortanelSplash() {
  if (vortanelSplash) vortanelSplash->SetActive(false);
  Show();
}

// The sequence, the shrink and the timer start together and do not wait for each other, so showed_
// depends on showed_delay alone.
void SplashScreen::Show() {
  auto owner = Owner();
  // The sequence starts on the next tween pass; the cover goes up now, so no
  // frame shows the game splash before it.
  if (fade) fade->SetEnabled(true);
  if (startSequence) {
    startSequence->Rewind();
    startSequence->Play();
  }
  if (logoRect) {
    auto shrink = ScaleRect(logoRect, {0.3f, 0.3f, 1}, logo_shrink_duration);
    shrink->SetEase(tween::Ease::OutQuad).SetLink(owner);
  }
  std::weak_ptr<SplashScreen> weak = std::static_pointer_cast<SplashScreen>(shared_from_this());
  // Without the group there is nothing to carry the timer tween, so the splash counts as shown at
  // once.
  if (!vortanelLogoGroup) {
    showed_ = true;
    return;
  }
  // This fade serves only as a clock; EndVortanelSplash has already switched off the maker stage,
  // so its alpha going back to 1 is not meant to be seen.
  auto timer = FadeGroup(vortanelLogoGroup, 1, showed_delay);
  timer->SetLink(owner);
  timer->OnComplete([weak] {
    if (auto splash = weak.lock()) splash->showed_ = true;
  });
}

}  // namespace shell::startup::loader
