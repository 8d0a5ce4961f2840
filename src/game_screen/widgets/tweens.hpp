#pragma once
// Tweens of the widgets' own properties: a group's opacity, a rectangle's scale and a
// rectangle's world x. Each tween is tagged with what it animates, so KillTweensOf on that
// element stops it, and holds the element weakly.

#include <memory>

#include "platform/tween/tween.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game_screen::widgets {

std::shared_ptr<platform::tween::ValueTween<float>> FadeGroup(
    const std::shared_ptr<platform::ui::CanvasGroup>& group, float to, double seconds);

// The uniform scale of the rectangle (x and y; z stays).
std::shared_ptr<platform::tween::ValueTween<float>> ScaleRect(
    const std::shared_ptr<platform::ui::RectTransform>& rect, float to, double seconds);

// The rectangle's world x, its world y and z unchanged.
std::shared_ptr<platform::tween::ValueTween<float>> MoveWorldX(
    const std::shared_ptr<platform::ui::RectTransform>& rect, float to, double seconds);

bool IsBlankText(const std::string& text);
std::string AsciiUpper(std::string text);

}  // namespace game_screen::widgets
