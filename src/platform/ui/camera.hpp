#pragma once
// Camera: the colour the frame is cleared with and the orthographic size the
// layout helpers adjust to the screen's shape. The UI itself is drawn in
// screen space, so the camera does not move it.

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"

namespace platform::ui {

class Camera : public core::Component {
 public:
  core::Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(core::Color color);
  float OrthographicSize() const { return orthographic_size_; }
  void SetOrthographicSize(float size) { orthographic_size_ = size; }

  // The first active camera, or null.
  static std::shared_ptr<Camera> Main();

  void OnEnable() override;
  void OnDisable() override;

 private:
  core::Color background_{0.965f, 0.945f, 0.906f, 1};
  float orthographic_size_ = 5;
};

}  // namespace platform::ui
