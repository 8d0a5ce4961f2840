#include "shell/screens/shell_screen_openers.hpp"

#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "game_screen/widgets/popups.hpp"
#include "shell/popups/choice_popup.hpp"
#include "shell/popups/connection_lost_popup.hpp"
#include "shell/popups/rate_us_popup.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "shell/screens/settings_screen.hpp"
#include "shell/screens/win_screen.hpp"

namespace shell::screens {

std::shared_ptr<ShellScreenOpeners> ShellScreenOpeners::Create(platform::di::Resolver& resolver) {
  return std::make_shared<ShellScreenOpeners>(resolver.Resolve<foundation::ui_core::IUiService>());
}

void ShellScreenOpeners::ShowGameScreen() {
  ui_service_->ShowScreen<game_screen::screen::GameScreenKeyboardInput>(true);
}

void ShellScreenOpeners::ShowLobbyScreen() {
  ui_service_->ShowScreen<LobbyScreen>(true);
}

void ShellScreenOpeners::ShowRateUsPopup(game::services::RateUsPopupData data) {
  ui_service_->ShowScreen<popups::RateUsPopup, popups::RateUsPopupData>(std::move(data), true);
}

void ShellScreenOpeners::ShowConnectionLost() {
  ui_service_->ShowScreen<popups::ConnectionLostPopup>(true);
}

void ShellScreenOpeners::HideLosePopup(bool animate) {
  ui_service_->HideScreen<game_screen::widgets::LosePopup>(animate);
}

namespace {

// Kept out of the members: each holds the UI service for its whole run.
platform::task::Task<void> ShowWin(std::shared_ptr<foundation::ui_core::IUiService> ui) {
  auto show = ui->ShowScreenAsync<WinScreen>(true);
  co_await show;
}

platform::task::Task<bool> AskSkip(std::shared_ptr<foundation::ui_core::IUiService> ui) {
  auto ask = popups::ShowChoicePopupAsync<popups::RareLevelSkipPopup>(ui, false);
  auto answer = co_await ask;
  co_return answer.choice;
}

}  // namespace

platform::task::Task<void> ShellScreenOpeners::ShowWinScreenAsync() {
  return ShowWin(ui_service_);
}

platform::task::Task<bool> ShellScreenOpeners::AskRareLevelSkipAsync() {
  return AskSkip(ui_service_);
}

void ShellScreenOpeners::ShowSettingsScreen(game_screen::widgets::SettingsScreenData data) {
  ui_service_->ShowScreen<SettingsScreen, SettingsScreenData>(data, true);
}

}  // namespace shell::screens
