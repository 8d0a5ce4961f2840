#include "foundation/labels/labels.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/engine.hpp"

namespace foundation::labels {

namespace {

// A whole number in the culture-invariant form, halves to even.
std::string InvariantRounded(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", std::nearbyint(value) + 0.0);
  return text;
}

}  // namespace

void AppVersion::Awake() {
  if (auto label = Owner()->GetComponent<platform::ui::Label>())
    label->SetText("v" + platform::core::Application::Info().version);
}

void FpsTracker::Awake() {
  _presenter = Owner()->GetComponent<platform::ui::Label>();
}

void FpsTracker::Update() {
  if (_time_cache < refreshRate) {
    _time_cache += platform::core::Time::unscaledDeltaTime();
    ++_frame_cache;
    return;
  }
  _framerate = _frame_cache / static_cast<double>(_time_cache);
  _frame_cache = 0;
  _time_cache = 0;
  if (_presenter) _presenter->SetText("FPS: " + InvariantRounded(_framerate));
}

}  // namespace foundation::labels
