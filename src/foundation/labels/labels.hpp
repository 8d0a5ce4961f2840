#pragma once
// Two labels: the application's version and a frame-rate meter.

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/ui/label.hpp"

namespace foundation::labels {

// Shows "v" + the application's version on the label of its object.
class AppVersion : public platform::core::Component {
 public:
  void Awake() override;
};

// Shows "FPS: " + the frame rate, measured over refreshRate seconds of
// unscaled time and rounded to a whole number, halves to even.
class FpsTracker : public platform::core::Component {
 public:
  float refreshRate = 0.5f;

  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<platform::ui::Label> _presenter;
  int _frame_cache = 0;
  float _time_cache = 0;
  double _framerate = 0;
};

}  // namespace foundation::labels
