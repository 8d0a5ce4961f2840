#pragma once
// What the game services and the game entry ask of the shell's screens, over
// the UI service by screen type: the first screen of the game, the rate-us
// popup, the connection-lost notice and hiding the lose popup.

#include <memory>

#include "foundation/ui_core/ui_core.hpp"
#include "game/entry/start_screens.hpp"
#include "game/progress/i_lose_popup_closer.hpp"
#include "game/services/connection_lost_notifier.hpp"
#include "game/services/rate_us_popup_opener.hpp"
#include "platform/di/container.hpp"

namespace shell::screens {

class ShellScreenOpeners final : public game::entry::IStartScreens,
                                 public game::services::IRateUsPopupOpener,
                                 public game::services::IConnectionLostNotifier,
                                 public game::progress::ILosePopupCloser {
 public:
  using Interfaces =
      platform::di::Interfaces<game::entry::IStartScreens, game::services::IRateUsPopupOpener,
                               game::services::IConnectionLostNotifier,
                               game::progress::ILosePopupCloser>;

  static std::shared_ptr<ShellScreenOpeners> Create(platform::di::Resolver& resolver);
  explicit ShellScreenOpeners(std::shared_ptr<foundation::ui_core::IUiService> uiService)
      : ui_service_(std::move(uiService)) {}

  void ShowGameScreen() override;
  void ShowLobbyScreen() override;
  void ShowRateUsPopup(game::services::RateUsPopupData data) override;
  void ShowConnectionLost() override;
  void HideLosePopup(bool animate) override;

 private:
  std::shared_ptr<foundation::ui_core::IUiService> ui_service_;
};

}  // namespace shell::screens
