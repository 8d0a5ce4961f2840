#include "game_screen/widgets/tweens.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace game_screen::widgets {

std::shared_ptr<platform::tween::ValueTween<float>> FadeGroup(
    const std::shared_ptr<platform::ui::CanvasGroup>& group, float to, double seconds) {
  std::weak_ptr<platform::ui::CanvasGroup> weak = group;
  auto tween = platform::tween::To(
      [weak] {
        auto g = weak.lock();
        return g ? g->Alpha() : 0.0f;
      },
      [weak](float alpha) {
        if (auto g = weak.lock()) g->SetAlpha(alpha);
      },
      to, seconds);
  tween->SetTarget(group.get());
  return tween;
}

std::shared_ptr<platform::tween::ValueTween<float>> ScaleRect(
    const std::shared_ptr<platform::ui::RectTransform>& rect, float to, double seconds) {
  std::weak_ptr<platform::ui::RectTransform> weak = rect;
  auto tween = platform::tween::To(
      [weak] {
        auto r = weak.lock();
        return r ? r->LocalScale().x : 1.0f;
      },
      [weak](float scale) {
        if (auto r = weak.lock()) r->SetLocalScale({scale, scale, r->LocalScale().z});
      },
      to, seconds);
  tween->SetTarget(rect.get());
  return tween;
}

std::shared_ptr<platform::tween::ValueTween<float>> MoveWorldX(
    const std::shared_ptr<platform::ui::RectTransform>& rect, float to, double seconds) {
  std::weak_ptr<platform::ui::RectTransform> weak = rect;
  auto tween = platform::tween::To(
      [weak] {
        auto r = weak.lock();
        return r ? r->Position().x : 0.0f;
      },
      [weak](float x) {
        if (auto r = weak.lock()) {
          auto position = r->Position();
          r->SetPosition({x, position.y, position.z});
        }
      },
      to, seconds);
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
