#include "foundation/layout/layout_components.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/core/engine.hpp"
#include "platform/ui/screen.hpp"

namespace foundation::layout {

using platform::ui::Screen;

void SafeArea::Start() {
  auto rect = platform::ui::RectOf(Owner());
  if (!rect) return;
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  if (!(width > 0) || !(height > 0)) return;
  const auto safe = Screen::SafeArea();
  if (top) rect->SetAnchorMax({(safe.x + safe.width) / width, (safe.y + safe.height) / height});
  if (bottom) rect->SetAnchorMin({safe.x / width, safe.y / height});
}

void SafeAreaPosition::Awake() {
  _rect = platform::ui::RectOf(Owner());
}

void SafeAreaPosition::Start() {
  if (!_rect) return;
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  const auto safe = Screen::SafeArea();
  auto position = _rect->AnchoredPosition();
  switch (offset) {
    case Offset::Top:
      position.y -= std::trunc(height - safe.height - safe.y);
      break;
    case Offset::Bottom:
      position.y += std::trunc(safe.y);
      break;
    case Offset::Left:
      position.x += std::trunc(safe.x);
      break;
    case Offset::Right:
      position.x -= std::trunc(width - safe.width - safe.x);
      break;
    default:
      throw std::out_of_range("offset");
  }
  _rect->SetAnchoredPosition(position);
}

void CameraConstantWidth::Awake() {
  _camera = Owner()->GetComponent<platform::ui::Camera>();
  if (_camera) _initial_size = _camera->OrthographicSize();
}

void CameraConstantWidth::Start() {
  if (!_camera) return;
  const int width = Screen::Width();
  const int height = Screen::Height();
  if (width <= 0 || height <= 0) return;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  if (targetAspectRatio > aspect)
    _camera->SetOrthographicSize(targetAspectRatio / aspect * _initial_size);
}

void DestroyInProductionBuild::Start() {
  const auto& app = platform::core::Application::Info();
  const bool phone = app.platform == platform::core::RuntimePlatform::Android ||
                     app.platform == platform::core::RuntimePlatform::IPhonePlayer;
  if (phone && !app.is_debug_build) platform::core::GameObject::Destroy(Owner());
}

void RectDrawer::Awake() {
  platform::core::GameObject::DestroyComponent(shared_from_this());
}

}  // namespace foundation::layout
