#include "platform/ui/camera.hpp"

#include "platform/ui/ui_component.hpp"
#include "platform/ui/ui_context.hpp"

namespace platform::ui {

void Camera::SetBackgroundColor(core::Color color) {
  if (color == background_) return;
  background_ = color;
  detail::MarkVisual();
}

std::shared_ptr<Camera> Camera::Main() {
  auto& context = detail::UiContext::Current();
  for (auto& weak : context.cameras)
    if (auto camera = weak.lock(); camera && camera->IsActiveAndEnabled()) return camera;
  return nullptr;
}

void Camera::OnEnable() {
  auto& context = detail::UiContext::Current();
  detail::RemoveExpiredAnd(context.cameras, this);
  context.cameras.push_back(std::static_pointer_cast<Camera>(shared_from_this()));
}

void Camera::OnDisable() {
  detail::RemoveExpiredAnd(detail::UiContext::Current().cameras, this);
}

}  // namespace platform::ui
