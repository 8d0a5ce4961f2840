#include "shell/screens/confetti.hpp"

#include <algorithm>
#include <cmath>

namespace shell::screens {

void ConfettiGraphic::Populate(platform::ui::MeshSink& sink, const platform::ui::Rect& rect) const {
  if (!particles || colors.empty()) return;
  platform::core::Vector2 origin{rect.x + rect.width / 2, rect.y + rect.height};
  for (const auto& p : particles->Particles()) {
    // A particle's random lifetime picks its colour, so the colour stays put
    // while older particles die around it.
    auto pick = static_cast<size_t>(std::fabs(p.lifetime) * 9973.0f) % colors.size();
    platform::core::Color color = colors[pick];
    color.a *= std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f) * 0.7f + 0.3f;
    float h = p.size / 2;
    float x = origin.x + p.position.x;
    float y = origin.y + p.position.y;
    platform::ui::Corners corners{{{x - h, y - h}, {x - h, y + h}, {x + h, y + h}, {x + h, y - h}}};
    sink.AddQuad(corners, color);
  }
}

void ConfettiGraphic::LateUpdate() {
  if (particles && particles->IsPlaying()) SetVerticesDirty();
}

}  // namespace shell::screens
