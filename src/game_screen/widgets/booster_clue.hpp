#pragma once
// The booster button of the game screen: on quote and coded-message levels a booster fills in
// the step's answer; on riddle levels it opens one more of the stage's hints and the hint list.
// It shows how many boosters are left, or the video badge when none is, and then offers a
// rewarded video that grants more. A press locks the button for a second.

#include <memory>
#include <vector>

#include "foundation/ui_core/i_ui_service.hpp"
#include "game/levels/game_level.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/services/i_game_analytics_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"
#include "platform/task/cancellation.hpp"
#include "platform/task/task.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game_screen::widgets {

class BoosterClue : public platform::core::Component, public platform::di::IInjectable {
 public:
  // The rewarded placement of the booster's video offer.
  static constexpr const char* kRewardedPlacement = "get_booster_game_screen";

  // Set by the template.
  std::shared_ptr<platform::ui::Label> _textCount;
  std::shared_ptr<platform::core::GameObject> _iconVideo;
  std::shared_ptr<platform::ui::CanvasGroup> _opacityGroup;
  std::shared_ptr<platform::ui::RectTransform> _rect;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<game::progress::ILevelProgressService> levelProgressService,
                 std::shared_ptr<game::user_progress::IUserProgressService> userProgressService,
                 std::shared_ptr<foundation::ui_core::IUiService> uiService,
                 std::shared_ptr<game::services::IGameAnalyticsService> analyticsService,
                 std::shared_ptr<game::services::IGameAdsService> adsService);

  // The button's click.
  void OnUse();
  // The count while boosters are left, the video badge when none is.
  void UpdateView();
  void UpdateVisibility(bool visible);
  void Appear(float duration);
  void Disappear(float duration);
  void ResetAppearance();
  // Locks presses out for the seconds of game time; destroying the button ends the wait.
  void Cooldown(float seconds);

  void ShowHintPopup(const std::vector<game::levels::HintInfo>& hintInfos, int numberOfActive);
  void TryShowRewardedGetBooster();
  void SendEventBoosterUsed();
  void ClickAnimation();

  bool IsCoolingDown() const { return cooldown; }

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static platform::task::Task<void> CooldownAsync(std::shared_ptr<BoosterClue> self, float seconds);
  static platform::task::Task<void> RewardedAsync(std::shared_ptr<BoosterClue> self);
  static platform::task::Task<void> HintPopupAsync(std::shared_ptr<BoosterClue> self,
                                                   std::vector<game::levels::HintInfo> hints,
                                                   int numberOfActive);
  void Fill();
  // Stops every tween of the button, each leaving its own end state.
  void StopTweens();
  void SetScale(float scale);
  void SetOpacity(float opacity);
  std::shared_ptr<BoosterClue> Self();

  std::shared_ptr<game::progress::ILevelProgressService> levelProgressService;
  std::shared_ptr<game::user_progress::IUserProgressService> userProgressService;
  std::shared_ptr<foundation::ui_core::IUiService> uiService;
  std::shared_ptr<game::services::IGameAnalyticsService> analyticsService;
  std::shared_ptr<game::services::IGameAdsService> adsService;
  bool cooldown = false;
  platform::tween::SequencePtr _animation;
  platform::task::CancellationTokenSource _destroyed;
};

}  // namespace game_screen::widgets
