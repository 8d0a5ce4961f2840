#pragma once
// LobbyScreen: the main menu. Play or Continue (whichever fits the saved
// progress) goes to the game screen; the gear opens the settings.

#include <memory>

#include "foundation/ui_core/ui_core.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/settings_records.hpp"
#include "game/entry/start_screens.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/services/i_game_analytics_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "platform/ui/button.hpp"
#include "shell/popups/road_lock.hpp"

namespace shell::screens {

class LobbyScreen : public foundation::ui_core::UIScreen {
 public:
  // Set by the template.
  std::shared_ptr<platform::ui::Button> buttonPlay;
  std::shared_ptr<platform::ui::Button> buttonContinue;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<foundation::ui_core::IUiService> uiService,
                 std::shared_ptr<game::user_progress::IUserProgressService> userProgressService,
                 std::shared_ptr<game::services::IGameAnalyticsService> analyticsService,
                 std::shared_ptr<game::services::IGameAdsService> adsService,
                 std::shared_ptr<game::data::IDataProvider> dataProvider,
                 std::shared_ptr<game::entry::IStartScreens> startScreens);

  // Play shows exactly when the current level has no progress.
  void Start() override;

  void OnPlay() { GoToGame(); }
  void OnContinue() { GoToGame(); }
  // An interstitial when its switch is on, g_start_level("main"), the game
  // screen, and the lobby hides.
  void GoToGame();
  void OpenSettings();

 protected:
  void OnShow() override;
  void OnHide() override {}

 private:
  static platform::task::Task<void> GoToGameRoad(std::shared_ptr<LobbyScreen> self);

  std::shared_ptr<foundation::ui_core::IUiService> _uiService;
  std::shared_ptr<game::user_progress::IUserProgressService> _userProgressService;
  std::shared_ptr<game::services::IGameAnalyticsService> _analyticsService;
  std::shared_ptr<game::services::IGameAdsService> _adsService;
  std::shared_ptr<const game::data::InitialAdsSettings> _adsSettings;
  std::shared_ptr<game::entry::IStartScreens> start_screens_;
  popups::RoadLock roads_;
};

}  // namespace shell::screens
