#pragma once
// Tweens of the widgets' own properties: a group's opacity, a rectangle's scale and a
// rectangle's x in its parent. Each tween is tagged with what it animates, so KillTweensOf on that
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

// Puts the rectangle's pivot at an x of its parent's space, its y unchanged; nothing for no
// rectangle.
void SetLocalX(const std::shared_ptr<platform::ui::RectTransform>& rect, float x);
// The rectangle's x in its parent's space, its y unchanged. Unlike a world x, it stays true when
// the screen's scale changes under a running tween.
std::shared_ptr<platform::tween::ValueTween<float>> MoveLocalX(
    const std::shared_ptr<platform::ui::RectTransform>& rect, float to, double seconds);

bool IsBlankText(const std::string& text);
std::string AsciiUpper(std::string text);

}  // namespace game_screen::widgets
