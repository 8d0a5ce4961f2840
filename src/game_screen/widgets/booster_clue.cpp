#include "game_screen/widgets/booster_clue.hpp"

#include "game_screen/widgets/popups.hpp"
#include "game_screen/widgets/tweens.hpp"
#include "platform/rx/add_to.hpp"
#include "platform/task/awaiters.hpp"

namespace game_screen::widgets {

using game::levels::LevelType;
using platform::tween::Ease;
using platform::tween::LinkBehaviour;

void BoosterClue::Inject(platform::di::Resolver& resolver) {
  Construct(resolver.Resolve<game::progress::ILevelProgressService>(),
            resolver.Resolve<game::user_progress::IUserProgressService>(),
            resolver.Resolve<foundation::ui_core::IUiService>(),
            resolver.Resolve<game::services::IGameAnalyticsService>(),
            resolver.Resolve<game::services::IGameAdsService>());
}

void BoosterClue::Construct(std::shared_ptr<game::progress::ILevelProgressService> levelProgress,
                            std::shared_ptr<game::user_progress::IUserProgressService> userProgress,
                            std::shared_ptr<foundation::ui_core::IUiService> ui,
                            std::shared_ptr<game::services::IGameAnalyticsService> analytics,
                            std::shared_ptr<game::services::IGameAdsService> ads) {
  levelProgressService = std::move(levelProgress);
  userProgressService = std::move(userProgress);
  uiService = std::move(ui);
  analyticsService = std::move(analytics);
  adsService = std::move(ads);
}

std::shared_ptr<BoosterClue> BoosterClue::Self() {
  return std::static_pointer_cast<BoosterClue>(shared_from_this());
}

void BoosterClue::OnEnable() {
  UpdateView();
}

void BoosterClue::Start() {
  if (!levelProgressService) return;
  std::weak_ptr<BoosterClue> weak = Self();
  platform::rx::AddTo(levelProgressService->OnLevelStart().Subscribe([weak] {
    if (auto self = weak.lock(); self && self->IsAlive()) self->Cooldown(1);
  }),
                      shared_from_this());
}

void BoosterClue::OnDestroy() {
  _destroyed.Cancel();
}

void BoosterClue::OnUse() {
  if (cooldown) return;
  Cooldown(1);
  ClickAnimation();
  if (!levelProgressService || !userProgressService) return;
  LevelType type = levelProgressService->LevelType();
  if (type == LevelType::quote || type == LevelType::decode) {
    Fill();
    return;
  }
  if (!game::levels::IsBrainLevel(type)) return;

  const std::vector<game::levels::HintInfo>* hints = nullptr;
  const auto& level = levelProgressService->CurrentLevelData();
  if (level && level->LevelInfo) {
    const auto& stages = level->LevelInfo->stageInfos;
    int index = levelProgressService->CurrentStageIndex() - 1;
    if (index >= 0 && index < static_cast<int>(stages.size())) {
      const auto& stageHints = stages[static_cast<size_t>(index)].hintInfos;
      if (stageHints && !stageHints->empty()) hints = &*stageHints;
    }
  }
  // A riddle stage without hints is filled like a text level.
  if (!hints) {
    Fill();
    return;
  }
  if (userProgressService->BoostersSpentPerLevel() < static_cast<int>(hints->size())) {
    if (userProgressService->BoostersCount() <= 0) {
      TryShowRewardedGetBooster();
      return;
    }
    userProgressService->UseBooster();
    UpdateView();
    SendEventBoosterUsed();
  }
  ShowHintPopup(*hints, userProgressService->BoostersSpentPerLevel());
}

void BoosterClue::Fill() {
  if (userProgressService->BoostersCount() <= 0) {
    TryShowRewardedGetBooster();
    return;
  }
  userProgressService->UseBooster();
  UpdateView();
  SendEventBoosterUsed();
  levelProgressService->FillInputField();
}

void BoosterClue::SendEventBoosterUsed() {
  if (analyticsService && levelProgressService)
    analyticsService->booster_used(levelProgressService->CurrentStepIndex() + 1);
}

void BoosterClue::TryShowRewardedGetBooster() {
  RewardedAsync(Self()).Forget();
}

platform::task::Task<void> BoosterClue::RewardedAsync(std::shared_ptr<BoosterClue> self) {
  if (!self->adsService) co_return;
  auto show = self->adsService->ShowRewardedAsync(kRewardedPlacement);
  bool rewarded = co_await show;
  if (!self->IsAlive() || !rewarded) co_return;
  if (self->userProgressService) self->userProgressService->AddBoosterForReward();
  self->UpdateView();
}

void BoosterClue::ShowHintPopup(const std::vector<game::levels::HintInfo>& hintInfos,
                                int numberOfActive) {
  HintPopupAsync(Self(), hintInfos, numberOfActive).Forget();
}

platform::task::Task<void> BoosterClue::HintPopupAsync(std::shared_ptr<BoosterClue> self,
                                                       std::vector<game::levels::HintInfo> hints,
                                                       int numberOfActive) {
  if (!self->uiService) co_return;
  auto show = self->uiService->ShowScreenAsync<HintPopup>(true);
  auto popup = co_await show;
  if (!popup || !popup->IsAlive()) co_return;
  popup->ReconstructView(hints, numberOfActive);
}

void BoosterClue::UpdateView() {
  int count = userProgressService ? userProgressService->BoostersCount() : 0;
  if (_textCount && _textCount->IsAlive()) {
    _textCount->SetText(std::to_string(count));
    if (auto owner = _textCount->Owner()) owner->SetActive(count > 0);
  }
  if (_iconVideo && _iconVideo->IsAlive()) _iconVideo->SetActive(count <= 0);
}

void BoosterClue::Cooldown(float seconds) {
  CooldownAsync(Self(), seconds).Forget();
}

platform::task::Task<void> BoosterClue::CooldownAsync(std::shared_ptr<BoosterClue> self,
                                                      float seconds) {
  self->cooldown = true;
  auto wait = platform::task::Delay(seconds, self->_destroyed.Token());
  co_await wait;
  if (!self->IsAlive()) co_return;
  self->cooldown = false;
}

void BoosterClue::SetScale(float scale) {
  if (_rect && _rect->IsAlive()) _rect->SetLocalScale({scale, scale, _rect->LocalScale().z});
}

void BoosterClue::SetOpacity(float opacity) {
  if (_opacityGroup && _opacityGroup->IsAlive()) _opacityGroup->SetAlpha(opacity);
}

void BoosterClue::StopTweens() {
  if (auto running = std::move(_animation)) running->Kill();
  if (_rect) platform::tween::KillTweensOf(_rect.get());
  if (_opacityGroup) platform::tween::KillTweensOf(_opacityGroup.get());
}

void BoosterClue::ClickAnimation() {
  StopTweens();
  if (!_rect) return;
  std::weak_ptr<BoosterClue> weak = Self();
  auto click = platform::tween::MakeSequence();
  click->Append(ScaleRect(_rect, 0.8f, 0.2)->SetEase(Ease::Linear).shared_from_this());
  click->Append(ScaleRect(_rect, 1.0f, 0.2)->SetEase(Ease::Linear).shared_from_this());
  click->OnStart([weak] {
    if (auto self = weak.lock()) self->SetScale(1);
  });
  click->OnKill([weak] {
    if (auto self = weak.lock()) self->SetScale(1);
  });
  click->SetLink(Owner(), LinkBehaviour::KillOnDisable);
  _animation = click;
}

void BoosterClue::Appear(float duration) {
  StopTweens();
  auto owner = Owner();
  if (owner) owner->SetActive(true);
  std::weak_ptr<BoosterClue> weak = Self();
  auto appear = platform::tween::MakeSequence();
  if (_opacityGroup)
    appear->Append(
        FadeGroup(_opacityGroup, 1.0f, duration)->SetEase(Ease::Linear).shared_from_this());
  if (_rect)
    appear->Join(ScaleRect(_rect, 1.0f, duration)->SetEase(Ease::OutBack).shared_from_this());
  appear->OnStart([weak] {
    if (auto self = weak.lock()) {
      self->SetOpacity(0);
      self->SetScale(0.5f);
    }
  });
  appear->OnKill([weak] {
    if (auto self = weak.lock()) {
      self->SetOpacity(1);
      self->SetScale(1);
    }
  });
  appear->SetLink(owner, LinkBehaviour::KillOnDisable);
  _animation = appear;
}

void BoosterClue::Disappear(float duration) {
  StopTweens();
  auto disappear = platform::tween::MakeSequence();
  if (_opacityGroup)
    disappear->Append(
        FadeGroup(_opacityGroup, 0.0f, duration)->SetEase(Ease::Linear).shared_from_this());
  if (_rect)
    disappear->Join(ScaleRect(_rect, 0.0f, duration)->SetEase(Ease::InBack).shared_from_this());
  disappear->SetLink(Owner(), LinkBehaviour::KillOnDisable);
  _animation = disappear;
}

void BoosterClue::ResetAppearance() {
  StopTweens();
  SetOpacity(1);
  SetScale(1);
}

void BoosterClue::UpdateVisibility(bool visible) {
  StopTweens();
  if (auto owner = Owner()) owner->SetActive(visible);
  if (visible) Appear(0.5f);
}

}  // namespace game_screen::widgets
