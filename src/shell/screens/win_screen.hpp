#pragma once
// WinScreen: opens above the game screen when a level is won. It animates its
// title, the ray burst, the confetti and the solved level's card; its
// next-level button may first offer a rare level for a rewarded video, then
// an interstitial, and starts the level that comes next; its restart button
// plays the won level again. While one of its roads runs, both buttons are
// ignored.

#include <memory>
#include <optional>
#include <string>

#include "foundation/ui_core/ui_core.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/settings_records.hpp"
#include "game/level_choice/i_level_data_provider.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/services/i_game_analytics_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "game_screen/widgets/localized_texts.hpp"
#include "game_screen/widgets/small_components.hpp"
#include "platform/anim/particle_system.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/rect_transform.hpp"
#include "shell/popups/road_lock.hpp"

namespace shell::screens {

class WinScreen : public foundation::ui_core::UIScreen {
 public:
  // Rare levels looked at per press of the next-level button, at most.
  static constexpr int kMaxRareLevelAttempts = 100;
  static constexpr float kTitleY = -440;
  static constexpr float kBrainTitleY = -880;

  // Set by the template.
  std::shared_ptr<platform::ui::Label> title;
  std::shared_ptr<game_screen::widgets::ButtonSimple> buttonNextLevel;
  std::shared_ptr<platform::ui::Button> buttonRestart;
  std::shared_ptr<platform::anim::ParticleSystem> confetti;
  std::shared_ptr<platform::ui::RectTransform> rays;
  std::shared_ptr<platform::ui::CanvasGroup> headerOpacity;
  std::shared_ptr<platform::ui::CanvasGroup> clueOpacity;
  std::shared_ptr<platform::ui::CanvasGroup> buttonsOpacity;
  std::shared_ptr<platform::ui::CanvasGroup> raysOpacity;
  std::shared_ptr<platform::ui::RectTransform> titleRect;
  std::shared_ptr<platform::ui::RectTransform> clueRoot;
  std::shared_ptr<platform::ui::RectTransform> raysRoot;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<game::progress::IGameProgressService> gameProgressService,
                 std::shared_ptr<game::level_choice::ILevelDataProvider> levelDataProvider,
                 std::shared_ptr<game::user_progress::IUserProgressService> userProgressService,
                 std::shared_ptr<game::services::IGameAnalyticsService> analyticsService,
                 std::shared_ptr<game::rare_levels::RareLevelService> rareLevelService,
                 std::shared_ptr<game::services::IGameAdsService> adsService,
                 std::shared_ptr<game::data::IDataProvider> dataProvider);

  // The title, its place and the rays' for the won level, the next level's
  // number on its button, and every group transparent until the entry.
  void OnEnable() override;

  void OnNextLevel();
  void OnRestart();
  // The offer's answer; none when no offer was made.
  platform::task::Task<std::optional<bool>> TryShowRareLevelPopup();
  platform::task::Task<bool> TryShowInterNextLevel();
  platform::task::Task<bool> TryShowInterRestart();
  void SendEventStartLevel(const std::string& placement);

  bool IsBrainLevel() const { return brain_; }

 protected:
  // Starts the entry animation without waiting for it.
  void OnShow() override;
  void OnHide() override {}

 private:
  static platform::task::Task<void> NextLevelRoad(std::shared_ptr<WinScreen> self);
  static platform::task::Task<void> RestartRoad(std::shared_ptr<WinScreen> self);
  static platform::task::Task<std::optional<bool>> RareOffer(std::shared_ptr<WinScreen> self);
  static platform::task::Task<void> EntryAnimation(std::shared_ptr<WinScreen> self);
  void StopConfetti();
  void ClearConfetti();

  std::shared_ptr<game::progress::IGameProgressService> gameProgressService;
  std::shared_ptr<game::level_choice::ILevelDataProvider> levelDataProvider;
  std::shared_ptr<game::user_progress::IUserProgressService> userProgressService;
  std::shared_ptr<game::services::IGameAnalyticsService> analyticsService;
  std::shared_ptr<game::rare_levels::RareLevelService> rareLevelService;
  std::shared_ptr<game::services::IGameAdsService> adsService;
  std::shared_ptr<const game::data::InitialAdsSettings> adsSettings;
  std::shared_ptr<const game_screen::widgets::ILocalizedTexts> texts_;
  bool brain_ = false;
  popups::RoadLock roads_;
};

}  // namespace shell::screens
