#pragma once
// The win screen's confetti: draws the particles of the particle system on its
// object as small coloured squares, each keeping one colour of the palette
// for its life.

#include <memory>
#include <vector>

#include "platform/anim/particle_system.hpp"
#include "platform/ui/graphic.hpp"

namespace shell::screens {

class ConfettiGraphic : public platform::ui::Graphic {
 public:
  // Set by the template: the system whose particles are drawn, relative to the
  // rectangle's top centre, where they are emitted.
  std::shared_ptr<platform::anim::ParticleSystem> particles;
  std::vector<platform::core::Color> colors;

  void Populate(platform::ui::MeshSink& sink, const platform::ui::Rect& rect) const override;
  // Nothing of the confetti takes a press.
  bool HitTest(platform::core::Vector2, const platform::ui::Rect&) const override { return false; }
  // Asks for a frame while particles fly.
  void LateUpdate() override;
};

}  // namespace shell::screens
