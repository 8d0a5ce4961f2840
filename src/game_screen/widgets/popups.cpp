/*
 * Stores a hint list and its open count before raising the event, so listeners read current
 * values.
 */
#include "game_screen/widgets/popups.hpp"

namespace game_screen::widgets {

void HintPopup::ReconstructView(const std::vector<game::levels::HintInfo>& hints,
                                int numberOfActive) {
  _hints = hints;
  _numberOfActive = numberOfActive;
  _onReconstructed.Invoke();
}

}  // namespace game_screen::widgets
