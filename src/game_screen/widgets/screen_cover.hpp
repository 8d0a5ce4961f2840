#pragma once
// Whether a screen of the UI service is drawn over an object: a shown screen (a popup with its
// card and dimmer, a full-screen page) drawn after the object. An animation under such a screen
// is not what the player looks at, so it may wait until the screen has gone.

#include "foundation/ui_core/i_common_ui_service.hpp"
#include "platform/core/game_object.hpp"

namespace game_screen::widgets {

// True when a shown screen, active in the hierarchy and not the object's own screen, is drawn
// after the object: under a root canvas that draws later, or later in the same canvas's tree.
bool IsCoveredByAScreen(const foundation::ui_core::ICommonUIService& ui,
                        const platform::core::GameObject& object);

}  // namespace game_screen::widgets
