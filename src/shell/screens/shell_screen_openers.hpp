#pragma once
// What the game services, the game entry and the game screen ask of the
// shell's screens, over the UI service by screen type: the first screen of the
// game, the rate-us popup, the connection-lost notice, hiding the lose popup,
// the win screen, the rare-level skip question and the settings.

#include <memory>

#include "foundation/ui_core/ui_core.hpp"
#include "game/entry/start_screens.hpp"
#include "game/progress/i_lose_popup_closer.hpp"
#include "game/services/connection_lost_notifier.hpp"
#include "game/services/rate_us_popup_opener.hpp"
#include "game_screen/widgets/popups.hpp"
#include "platform/di/container.hpp"

namespace shell::screens {

class ShellScreenOpeners final : public game::entry::IStartScreens,
                                 public game::services::IRateUsPopupOpener,
                                 public game::services::IConnectionLostNotifier,
                                 public game::progress::ILosePopupCloser,
                                 public game_screen::widgets::IShellScreens {
 public:
  using Interfaces =
      platform::di::Interfaces<game::entry::IStartScreens, game::services::IRateUsPopupOpener,
                               game::services::IConnectionLostNotifier,
                               game::progress::ILosePopupCloser,
                               game_screen::widgets::IShellScreens>;

  static std::shared_ptr<ShellScreenOpeners> Create(platform::di::Resolver& resolver);
  explicit ShellScreenOpeners(std::shared_ptr<foundation::ui_core::IUiService> uiService)
      : ui_service_(std::move(uiService)) {}

  void ShowGameScreen() override;
  void ShowLobbyScreen() override;
  void ShowRateUsPopup(game::services::RateUsPopupData data) override;
  void ShowConnectionLost() override;
  void HideLosePopup(bool animate) override;
  platform::task::Task<void> ShowWinScreenAsync() override;
  platform::task::Task<bool> AskRareLevelSkipAsync() override;
  void ShowSettingsScreen(game_screen::widgets::SettingsScreenData data) override;

 private:
  // The coroutines hold the UI service, not the openers.
  static platform::task::Task<void> ShowWinScreen(
      std::shared_ptr<foundation::ui_core::IUiService> ui_service);
  static platform::task::Task<bool> AskRareLevelSkip(
      std::shared_ptr<foundation::ui_core::IUiService> ui_service);

  std::shared_ptr<foundation::ui_core::IUiService> ui_service_;
};

}  // namespace shell::screens
