/*
 * Prepares the won level's view in OnEnable with its groups transparent, fades them in from
 * OnShow, and takes each button press through a coroutine that ends by starting a level and hiding
 * the screen. Inject has to run first, because most services are used without a null check; only
 * the texts and the ad settings may be absent. The coroutines are static and hold the screen by
 * shared_ptr, so its memory outlives their waits. The entry and both roads still test IsAlive
 * after each wait, since the screen can be destroyed while they are suspended.
 */
#include "shell/screens/win_screen.hpp"

#include <climits>
#include <set>

#include "game/levels/level_types.hpp"
#include "platform/core/log.hpp"
#include "platform/task/awaiters.hpp"
#include "platform/tween/tween.hpp"
#include "shell/popups/rare_level_popup.hpp"

namespace shell::screens {

using platform::core::Log;
using platform::core::Vector3;
using platform::task::Task;
namespace tween = platform::tween;

namespace {

// From fixes the start value, so the fade begins at the given alpha whatever the group shows at
// that moment. The caller links the tween to an owner.
std::shared_ptr<tween::ValueTween<float>> Fade(
    const std::shared_ptr<platform::ui::CanvasGroup>& group, float from, float to, double seconds) {
  auto fade = tween::ToProperty(group, &platform::ui::CanvasGroup::Alpha,
                                &platform::ui::CanvasGroup::SetAlpha, 0.0f, to, seconds);
  fade->From(from);
  return fade;
}

std::shared_ptr<tween::ValueTween<Vector3>> Scale(
    const std::shared_ptr<platform::ui::RectTransform>& rect, Vector3 from, Vector3 to,
    double seconds) {
  auto scale =
      tween::ToProperty(rect, &platform::ui::RectTransform::LocalScale,
                        &platform::ui::RectTransform::SetLocalScale, Vector3{1, 1, 1}, to, seconds);
  scale->From(from);
  return scale;
}

Vector3 Times(Vector3 v, float k) {
  return {v.x * k, v.y * k, v.z * k};
}

}  // namespace

void WinScreen::Inject(platform::di::Resolver& resolver) {
  UIScreen::Inject(resolver);
  texts_ = resolver.Resolve<game_screen::widgets::ILocalizedTexts>();
  Construct(resolver.Resolve<game::progress::IGameProgressService>(),
            resolver.Resolve<game::level_choice::ILevelDataProvider>(),
            resolver.Resolve<game::user_progress::IUserProgressService>(),
            resolver.Resolve<game::services::IGameAnalyticsService>(),
            resolver.Resolve<game::rare_levels::RareLevelService>(),
            resolver.Resolve<game::services::IGameAdsService>(),
            resolver.Resolve<game::data::IDataProvider>());
}

void WinScreen::Construct(std::shared_ptr<game::progress::IGameProgressService> gameProgress,
                          std::shared_ptr<game::level_choice::ILevelDataProvider> levelData,
                          std::shared_ptr<game::user_progress::IUserProgressService> userProgress,
                          std::shared_ptr<game::services::IGameAnalyticsService> analytics,
                          std::shared_ptr<game::rare_levels::RareLevelService> rareLevels,
                          std::shared_ptr<game::services::IGameAdsService> ads,
                          std::shared_ptr<game::data::IDataProvider> dataProvider) {
  gameProgressService = std::move(gameProgress);
  levelDataProvider = std::move(levelData);
  userProgressService = std::move(userProgress);
  analyticsService = std::move(analytics);
  rareLevelService = std::move(rareLevels);
  adsService = std::move(ads);
  adsSettings = dataProvider->GetData<game::data::InitialAdsSettings>();
}

void WinScreen::OnEnable() {
  const auto& level = gameProgressService->CurrentLevelData().Value();
  // CurrentLevelData may hold no level; the screen then counts as an ordinary one.
  brain_ = level && game::levels::IsBrainLevel(level->LevelType);
  // The brain suffix wins over the rare one: a level that is both gets "header_brain", and a level
  // that is neither keeps plain "header".
  std::string id = "header";
  if (brain_)
    id += "_brain";
  else if (levelDataProvider->IsRareLevel())
    id += "_rare";
  auto text = [this](const std::string& key) {
    return texts_ ? texts_->GetTextByPlace("win_screen", key) : std::string();
  };
  if (title) title->SetText(text(id));
  // Only the height differs between the two layouts; x stays as the template set it.
  if (titleRect)
    titleRect->SetAnchoredPosition(
        {titleRect->AnchoredPosition().x, brain_ ? kBrainTitleY : kTitleY});
  // The rays burst from behind what was won: the title on a brain level, the clue card on the
  // others.
  auto anchor = brain_ ? titleRect : clueRoot;
  if (raysRoot && anchor) raysRoot->SetPosition(anchor->Position());
  if (buttonNextLevel)
    buttonNextLevel->SetText(text("button_next_level") + " " +
                             std::to_string(userProgressService->LevelIndex()));
  // The entry fades start from this zero, so nothing flashes at full strength before they run.
  for (const auto& group : {raysOpacity, headerOpacity, buttonsOpacity, clueOpacity})
    if (group) group->SetAlpha(0);
}

void WinScreen::OnShow() {
  EntryAnimation(Self<WinScreen>()).Forget();
}

// Timeline in seconds: header and clue fade in from 0 to 0.5; after the 0.2 pause the rays and
// buttons fade in from 0.2 to 0.5, while the rays grow from 0.2 to 0.4 and then begin to spin.
// Every tween is linked to the screen's object, so none is left to run on without it.
Task<void> WinScreen::EntryAnimation(std::shared_ptr<WinScreen> self) {
  auto owner = self->Owner();
  if (self->confetti) self->confetti->Play();
  if (self->headerOpacity) {
    if (auto header = self->headerOpacity->Owner()->GetComponent<platform::ui::RectTransform>()) {
      // The template's own scale is the goal, so it must be read before the tween changes it: a
      // header at 1 starts at 0.5 and returns to 1.
      Vector3 scale = header->LocalScale();
      Scale(header, Times(scale, 0.5f), scale, 0.5)->SetLink(owner);
    }
    Fade(self->headerOpacity, 0, 1, 0.5)->SetLink(owner);
  }
  if (self->clueOpacity) Fade(self->clueOpacity, 0, 1, 0.5)->SetLink(owner);

  auto pause = platform::task::Delay(0.2);
  co_await pause;
  if (!self->IsAlive()) co_return;

  if (self->raysOpacity)
    Fade(self->raysOpacity, self->raysOpacity->Alpha(), 1, 0.3)->SetLink(owner);
  if (self->rays) {
    // The completion callback holds the rays weakly and does nothing if they are gone by then.
    std::weak_ptr<platform::ui::RectTransform> weak = self->rays;
    Vector3 scale = self->rays->LocalScale();
    auto grow = Scale(self->rays, {0, 0, scale.z}, scale, 0.2);
    grow->SetLink(owner);
    grow->OnComplete([weak, owner] {
      auto rays = weak.lock();
      if (!rays) return;
      float start = rays->LocalRotation();
      // One full turn takes 20 seconds, 18 degrees a second. From a start of 0 it runs to -360 and
      // restarts at 0, which is the same angle, so the jump can't be seen; linear easing keeps the
      // speed even across it.
      auto spin = tween::ToProperty(rays, &platform::ui::RectTransform::LocalRotation,
                                    &platform::ui::RectTransform::SetLocalRotation, 0.0f,
                                    start - 360.0f, 20.0);
      spin->From(start);
      spin->SetEase(tween::Ease::Linear);
      spin->SetLoops(INT_MAX, tween::LoopType::Restart);
      spin->SetLink(owner);
    });
  }
  if (self->buttonsOpacity) Fade(self->buttonsOpacity, 0, 1, 0.3)->SetLink(owner);
}

void WinScreen::StopConfetti() {
  if (confetti) confetti->Stop();
}

void WinScreen::ClearConfetti() {
  if (confetti) confetti->Clear();
}

void WinScreen::SendEventStartLevel(const std::string& placement) {
  analyticsService->g_start_level(placement);
}

// Without settings, or with this placement switched off, the task is already complete with false
// and the ads service isn't asked.
Task<bool> WinScreen::TryShowInterNextLevel() {
  if (!adsSettings || !adsSettings->InterNextLevelWinScreen) return Task<bool>::FromResult(false);
  return adsService->ShowInterstitialAsync("next_level_win_screen");
}

Task<bool> WinScreen::TryShowInterRestart() {
  if (!adsSettings || !adsSettings->InterRestartWinScreen) return Task<bool>::FromResult(false);
  return adsService->ShowInterstitialAsync("restart_win_screen");
}

Task<std::optional<bool>> WinScreen::TryShowRareLevelPopup() {
  return RareOffer(Self<WinScreen>());
}

// Looks for a rare level that has data, then shows the offer. Suppose the service names level 7
// and it has no data: 7 is logged and counted as played, and the service is asked again. If it now
// names 9 and 9 has data, the search ends with 9; if it names 7 again, the result is nullopt.
Task<std::optional<bool>> WinScreen::RareOffer(std::shared_ptr<WinScreen> self) {
  int id = -1;
  int index = -1;
  bool found = false;
  // A rare level without level data is counted as played, once: when the same
  // id comes back (the active rare level does every time), there is no offer.
  std::set<int> missing;
  for (int attempt = 0; attempt < kMaxRareLevelAttempts; ++attempt) {
    if (!self->rareLevelService->IsRareLevelReady(id, index)) co_return std::nullopt;
    if (self->levelDataProvider->GetLevelDataByID(id)) {
      found = true;
      break;
    }
    if (missing.contains(id)) co_return std::nullopt;
    missing.insert(id);
    Log::Error("Rare level with id " + std::to_string(id) + " not found!");
    self->rareLevelService->IncrementLevelProgress();
  }
  if (!found) co_return std::nullopt;

  auto open = popups::ShowChoicePopupAsync<popups::RareLevelPopup>(self->UIService(), false);
  auto answer = co_await open;
  // No popup means no question was put to the player, so neither an activation nor an analytics
  // event follows.
  if (!answer.popup) co_return std::nullopt;
  if (answer.choice) {
    // The rare level whose card the player accepted: with every rare level
    // played, each query picks its repeat afresh, so the card's own id is the
    // one to play.
    int offered = answer.popup->OfferedRareLevelID();
    // If the search found 7 but the card showed 12, level 12 is activated; a negative id from the
    // card falls back to 7.
    self->rareLevelService->ActivateRareLevel(offered >= 0 ? offered : id);
  }
  // Sent for a refusal as well as for an acceptance.
  self->analyticsService->g_rareCategory_show(answer.choice);
  co_return answer.choice;
}

// The lock is taken here, before the coroutine starts, so a second press on either button returns
// at once. The road gives it back.
void WinScreen::OnNextLevel() {
  if (!roads_.TryTake()) return;
  NextLevelRoad(Self<WinScreen>()).Forget();
}

void WinScreen::OnRestart() {
  if (!roads_.TryTake()) return;
  RestartRoad(Self<WinScreen>()).Forget();
}

Task<void> WinScreen::NextLevelRoad(std::shared_ptr<WinScreen> self) {
  // Gives the lock back on every way out, the early returns included, so the buttons can't stay
  // blocked after a road has ended.
  popups::RoadLock::Release release(self->roads_);
  self->StopConfetti();
  auto offer = self->TryShowRareLevelPopup();
  std::optional<bool> result = co_await offer;
  if (!self->IsAlive()) co_return;
  bool allow_inter = self->adsSettings && self->adsSettings->AllowInterAfterRewarded;
  // The interstitial is left out in one case only: the player accepted the rare level and the
  // settings don't allow an ad after a rewarded one. A refusal, or no offer at all, leads to it.
  // Its result is not used: the level starts whether or not an ad was shown.
  if (!(result == true && !allow_inter)) {
    auto interstitial = self->TryShowInterNextLevel();
    co_await interstitial;
    if (!self->IsAlive()) co_return;
  }
  self->gameProgressService->StartActualLevel();
  self->SendEventStartLevel("win");
  self->ClearConfetti();
  self->Hide(true);
}

// The same road without a rare offer: it goes back to the level just won and reports its own
// placement.
Task<void> WinScreen::RestartRoad(std::shared_ptr<WinScreen> self) {
  popups::RoadLock::Release release(self->roads_);
  self->StopConfetti();
  auto interstitial = self->TryShowInterRestart();
  co_await interstitial;
  if (!self->IsAlive()) co_return;
  self->gameProgressService->StartPreviousLevel();
  self->SendEventStartLevel("win_restart");
  self->ClearConfetti();
  self->Hide(true);
}

}  // namespace shell::screens
