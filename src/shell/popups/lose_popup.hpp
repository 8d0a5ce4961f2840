#pragma once
// The out-of-lives popup's behaviour. The popup itself is the game screen's
// LosePopup screen, which the level header opens by type; this component sits
// beside it on the template and answers its two buttons: a restart of the
// lost level, or an extra life for a rewarded video. While one of its roads
// runs, both buttons are ignored, and a road whose popup went away meanwhile
// does nothing more.

#include <memory>

#include "foundation/ui_core/ui_core.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/settings_records.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/services/i_game_analytics_service.hpp"
#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"
#include "shell/popups/road_lock.hpp"

namespace shell::popups {

class LosePopup : public platform::core::Component, public platform::di::IInjectable {
 public:
  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<game::progress::IGameProgressService> gameProgressService,
                 std::shared_ptr<game::services::IGameAnalyticsService> analyticsService,
                 std::shared_ptr<game::services::IGameAdsService> adsService,
                 std::shared_ptr<game::data::IDataProvider> dataProvider);

  void OnRestart();
  void OnGetLife();
  platform::task::Task<bool> TryShowInterRestart();
  void SendEventFailLevel();
  void SendEventStartLevel();
  void SendEventSecondChance(const std::string& action);

 private:
  static platform::task::Task<void> RestartRoad(std::shared_ptr<LosePopup> self);
  static platform::task::Task<void> GetLifeRoad(std::shared_ptr<LosePopup> self);
  // The screen on this object, while it stands.
  std::shared_ptr<foundation::ui_core::UIScreen> Screen() const;

  std::shared_ptr<game::progress::IGameProgressService> _gameProgressService;
  std::shared_ptr<game::services::IGameAnalyticsService> _analyticsService;
  std::shared_ptr<game::services::IGameAdsService> _adsService;
  std::shared_ptr<const game::data::InitialAdsSettings> _adsSettings;
  RoadLock roads_;
};

}  // namespace shell::popups
