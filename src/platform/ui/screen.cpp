#include "platform/ui/screen.hpp"

#include "platform/ui/ui_component.hpp"
#include "platform/ui/ui_context.hpp"

namespace platform::ui {

int Screen::Width() {
  return detail::UiContext::Current().screen_width;
}
int Screen::Height() {
  return detail::UiContext::Current().screen_height;
}

Rect Screen::SafeArea() {
  auto& context = detail::UiContext::Current();
  if (context.safe_area_set) return context.safe_area;
  return {0, 0, static_cast<float>(context.screen_width),
          static_cast<float>(context.screen_height)};
}

void Screen::SetSize(int width, int height) {
  auto& context = detail::UiContext::Current();
  if (context.screen_width == width && context.screen_height == height) return;
  context.screen_width = width;
  context.screen_height = height;
  detail::MarkHit();
}

void Screen::SetSafeArea(const Rect& area) {
  auto& context = detail::UiContext::Current();
  if (context.safe_area_set && context.safe_area == area) return;
  context.safe_area = area;
  context.safe_area_set = true;
  detail::MarkHit();
}

std::optional<std::pair<Vector2, Vector2>> SafeAreaAnchors(const Rect& safe, int width,
                                                           int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  float w = static_cast<float>(width), h = static_cast<float>(height);
  return std::make_pair(Vector2{safe.XMin() / w, safe.YMin() / h},
                        Vector2{safe.XMax() / w, safe.YMax() / h});
}

}  // namespace platform::ui
