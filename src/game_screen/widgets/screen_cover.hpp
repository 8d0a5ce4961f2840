#pragma once
// Whether a screen of the UI service is drawn over an object: a shown screen (a popup with its
// card and dimmer, a full-screen page) drawn after the object. An animation under such a screen
// is not what the player looks at, so it may wait until the screen has gone.

#include <memory>

#include "foundation/ui_core/i_common_ui_service.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"

namespace game_screen::widgets {

// True when a shown screen, active in the hierarchy and not the object's own screen, is drawn
// after the object: under a root canvas that draws later, or later in the same canvas's tree.
bool IsCoveredByAScreen(const foundation::ui_core::ICommonUIService& ui,
                        const platform::core::GameObject& object);

// Holds an animator while a screen draws over an object: at speed 0, so that it keeps its pose,
// and back at its own speed once the screen has gone, so that it goes on from that pose. Update
// it once a frame from a component's update, which runs before the animators advance.
class CoveredAnimatorHold {
 public:
  // Whether the object is covered now; without screens it never is.
  bool Update(const foundation::ui_core::ICommonUIService* screens,
              const platform::core::GameObject& object,
              const std::shared_ptr<platform::anim::Animator>& animator);
  bool Covered() const { return covered_; }

 private:
  bool covered_ = false;
  // The animator's speed while it is held.
  float speed_ = 1;
};

}  // namespace game_screen::widgets
