#pragma once
// The popups the game screen's widgets open by type through the UI service. The shell's
// templates carry the screens that draw them, derived from these types; the screen tables map
// these types to those templates.

#include <vector>

#include "foundation/ui_core/ui_screen.hpp"
#include "game/levels/game_level.hpp"

namespace game_screen::widgets {

// The list of a riddle stage's hints, opened by the booster button.
class HintPopup : public foundation::ui_core::UIScreen {
 public:
  // Shows the hints, the first numberOfActive of them open.
  virtual void ReconstructView(const std::vector<game::levels::HintInfo>& hints,
                               int numberOfActive) = 0;
};

// The out-of-lives popup, opened by the level header when the level is lost.
class LosePopup : public foundation::ui_core::UIScreen {};

}  // namespace game_screen::widgets
