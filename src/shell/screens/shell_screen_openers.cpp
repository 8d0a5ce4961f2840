/*
 * Turns requests from the game's services and entry into calls on the UI service, which picks the
 * screen by its type. The service pointer is the only state, so the UI service must be resolvable
 * when Create runs.
 */
#include "shell/screens/shell_screen_openers.hpp"

#include "game_screen/widgets/popups.hpp"
#include "shell/popups/connection_lost_popup.hpp"
#include "shell/popups/rate_us_popup.hpp"
#include "shell/screens/lobby_screen.hpp"

namespace shell::screens {

std::shared_ptr<ShellScreenOpeners> ShellScreenOpeners::Create(platform::di::Resolver& resolver) {
  return std::make_shared<ShellScreenOpeners>(resolver.Resolve<foundation::ui_core::IUiService>());
}

void ShellScreenOpeners::ShowGameScreen() {
  // TODO(game screen): show the game screen by its type once it is built.
}

void ShellScreenOpeners::ShowLobbyScreen() {
  ui_service_->ShowScreen<LobbyScreen>(true);
}

void ShellScreenOpeners::ShowRateUsPopup(game::services::RateUsPopupData data) {
  // The payload is moved on to the popup; nothing of it is kept here.
  ui_service_->ShowScreen<popups::RateUsPopup, popups::RateUsPopupData>(std::move(data), true);
}

void ShellScreenOpeners::ShowConnectionLost() {
  ui_service_->ShowScreen<popups::ConnectionLostPopup>(true);
}

// The caller decides on the animation here, while the shows above pass true.
void ShellScreenOpeners::HideLosePopup(bool animate) {
  ui_service_->HideScreen<game_screen::widgets::LosePopup>(animate);
}

}  // namespace shell::screens
