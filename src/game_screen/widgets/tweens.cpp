#include "game_screen/widgets/tweens.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace game_screen::widgets {

namespace {

void PutLocalX(platform::ui::RectTransform& rect, float x) {
  // The pivot's place in the parent moves with the anchored position, one for one.
  auto anchored = rect.AnchoredPosition();
  rect.SetAnchoredPosition({anchored.x + (x - rect.LocalPosition().x), anchored.y});
}

}  // namespace

std::shared_ptr<platform::tween::ValueTween<float>> FadeGroup(
    const std::shared_ptr<platform::ui::CanvasGroup>& group, float to, double seconds) {
  auto tween = platform::tween::ToProperty(group, &platform::ui::CanvasGroup::Alpha,
                                           &platform::ui::CanvasGroup::SetAlpha, 0.0f, to, seconds);
  tween->SetTarget(group.get());
  return tween;
}

std::shared_ptr<platform::tween::ValueTween<float>> ScaleRect(
    const std::shared_ptr<platform::ui::RectTransform>& rect, float to, double seconds) {
  auto tween = platform::tween::ToProperty(
      rect, [](const platform::ui::RectTransform& r) { return r.LocalScale().x; },
      [](platform::ui::RectTransform& r, float scale) {
        r.SetLocalScale({scale, scale, r.LocalScale().z});
      },
      1.0f, to, seconds);
  tween->SetTarget(rect.get());
  return tween;
}

void SetLocalX(const std::shared_ptr<platform::ui::RectTransform>& rect, float x) {
  if (rect) PutLocalX(*rect, x);
}

std::shared_ptr<platform::tween::ValueTween<float>> MoveLocalX(
    const std::shared_ptr<platform::ui::RectTransform>& rect, float to, double seconds) {
  auto tween = platform::tween::ToProperty(
      rect, [](const platform::ui::RectTransform& r) { return r.LocalPosition().x; }, &PutLocalX,
      0.0f, to, seconds);
  tween->SetTarget(rect.get());
  return tween;
}

bool IsBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace game_screen::widgets
