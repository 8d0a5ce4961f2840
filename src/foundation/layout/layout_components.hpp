#pragma once
// Layout components that templates carry to fit UI elements and the camera to
// the device's screen. Each acts once, on its first frame, and does not follow
// later changes of orientation or screen size. A screen without area leaves
// everything as it was.

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/camera.hpp"
#include "platform/ui/rect_transform.hpp"

namespace foundation::layout {

// Pulls its rectangle's anchors in to the screen's safe area.
class SafeArea : public platform::core::Component {
 public:
  // The top-right anchor.
  bool top = false;
  // The bottom-left anchor.
  bool bottom = false;

  void Start() override;
};

// Moves its rectangle by the safe-area inset of one screen edge, in whole
// screen pixels without UI scaling.
class SafeAreaPosition : public platform::core::Component {
 public:
  enum class Offset { Top = 0, Bottom = 1, Left = 2, Right = 3 };

  Offset offset = Offset::Top;

  void Awake() override;
  // Throws std::out_of_range for an offset outside the four edges.
  void Start() override;

 private:
  std::shared_ptr<platform::ui::RectTransform> _rect;
};

// Keeps the visible width of the camera's authored shape on narrower screens.
class CameraConstantWidth : public platform::core::Component {
 public:
  // Width over height that the camera's own size was authored for (9:16).
  float targetAspectRatio = 0.5625f;

  void Awake() override;
  void Start() override;

 private:
  std::shared_ptr<platform::ui::Camera> _camera;
  float _initial_size = 0;
};

// Destroys its whole object in release builds on phones.
class DestroyInProductionBuild : public platform::core::Component {
 public:
  void Start() override;
};

// An editor outline of its rectangle; at run time it removes itself.
class RectDrawer : public platform::core::Component {
 public:
  platform::core::Color color{0.25f, 0.9f, 1.0f, 0.1f};

  void Awake() override;
};

}  // namespace foundation::layout
