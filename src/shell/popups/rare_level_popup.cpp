/*
 * Builds the offer card from the rare level that is due and turns two buttons into one bool
 * answer. Enabling the popup fills the card and records either the offered id or a failure, and a
 * failure is answered with false once the popup is shown. Each button takes the shared road lock
 * and starts a coroutine, which waits for a video or a confirmation and answers only if that wait
 * ends in a yes. Injection has to come first, as it supplies the services these steps use.
 */
#include "shell/popups/rare_level_popup.hpp"

#include "platform/core/log.hpp"

namespace shell::popups {

using game::levels::LevelType;
using platform::core::Log;
using platform::task::Task;

namespace {

// The card's header id and, for riddle levels, the id of their description
// (place "game_screen"); quote and decode levels show their first stage's
// description.
struct OfferTexts {
  const char* header;
  const char* description;
};

OfferTexts OfferTextsOf(LevelType type) {
  switch (type) {
    case LevelType::quote:
      return {"clue_quote_header", nullptr};
    case LevelType::decode:
      return {"clue_decode_header", nullptr};
    case LevelType::brain_riddle:
      return {"clue_brain_riddle_header", "clue_brain_riddle_desc"};
    case LevelType::brain_missing:
      return {"clue_brain_missing_header", "clue_brain_missing_desc"};
    case LevelType::brain_find:
      return {"clue_brain_find_header", "clue_brain_find_desc"};
    case LevelType::brain_MaRRs:
      return {"clue_brain_marrs_header", "clue_brain_marrs_desc"};
  }
  // A type outside the cases above gets the quote header, and its null description sends the
  // caller to the first stage's text.
  return {"clue_quote_header", nullptr};
}

}  // namespace

void RareLevelPopup::Inject(platform::di::Resolver& resolver) {
  UIScreen::Inject(resolver);
  texts_ = resolver.Resolve<game_screen::widgets::ILocalizedTexts>();
  Construct(resolver.Resolve<game::rare_levels::RareLevelService>(),
            resolver.Resolve<game::level_choice::ILevelDataProvider>(),
            resolver.Resolve<game::services::IGameAdsService>());
}

void RareLevelPopup::Construct(std::shared_ptr<game::rare_levels::RareLevelService> rareLevels,
                               std::shared_ptr<game::level_choice::ILevelDataProvider> levelData,
                               std::shared_ptr<game::services::IGameAdsService> gameAds) {
  rareLevelService = std::move(rareLevels);
  levelDataProvider = std::move(levelData);
  gameAdsService = std::move(gameAds);
}

void RareLevelPopup::OnEnable() {
  ChoicePopup::OnEnable();
  ReconstructClueView();
}

void RareLevelPopup::ReconstructClueView() {
  int id = -1;
  int index = -1;
  // Cleared before the lookups, so both early returns leave -1 and the id of an earlier card
  // cannot pass for the current offer.
  offered_rare_level_id_ = -1;
  if (!rareLevelService || !rareLevelService->IsRareLevelReady(id, index)) {
    Log::Error("rareLevelService.IsRareLevelReady == false!");
    card_failed_ = true;
    return;
  }
  auto level = levelDataProvider ? levelDataProvider->GetLevelDataByID(id) : nullptr;
  if (!level) {
    Log::Error("Rare level with id " + std::to_string(id) + " not found!");
    card_failed_ = true;
    return;
  }
  // Set once the level data is found and before the clueView check, so the id holds even when
  // there is no view to fill.
  offered_rare_level_id_ = id;
  auto texts = OfferTextsOf(level->LevelType);
  auto text = [this](const char* key) {
    return texts_ ? texts_->GetTextByPlace("game_screen", key) : std::string();
  };
  std::string header = text(texts.header);
  std::string description;
  std::string author;
  if (level->LevelInfo) {
    author = level->LevelInfo->author;
    // The stage text is read only for types without a fixed description; with no stages the
    // description stays empty.
    if (!texts.description && !level->LevelInfo->stageInfos.empty())
      description = level->LevelInfo->stageInfos.front().Description();
  }
  if (texts.description) description = text(texts.description);
  if (!clueView) return;
  if (auto owner = clueView->Owner()) owner->SetActive(true);
  clueView->ReconstructView(header, "", "", description, author, "", "");
}

void RareLevelPopup::OnShow() {
  if (card_failed_) OnResult(false);
}

void RareLevelPopup::OnYesClick() {
  if (!roads_.TryTake()) return;
  YesRoad(Self<RareLevelPopup>()).Forget();
}

void RareLevelPopup::OnNoClick() {
  if (!roads_.TryTake()) return;
  NoRoad(Self<RareLevelPopup>()).Forget();
}

Task<void> RareLevelPopup::YesRoad(std::shared_ptr<RareLevelPopup> self) {
  // Frees the lock on each way out, early co_return and exception included. The lock lives in the
  // popup, which the self parameter keeps in existence until after this local is destroyed.
  RoadLock::Release release(self->roads_);
  auto video = self->gameAdsService->ShowRewardedAsync("rare_level_popup");
  bool rewarded = co_await video;
  // The popup may have been closed during the wait, so its state is checked again before it
  // answers.
  if (!self->IsAlive() || !self->IsBusy()) co_return;
  // Without a reward nothing is answered; the road ends, the lock is freed and both buttons work
  // again.
  if (rewarded) self->OnResult(true);
}

Task<void> RareLevelPopup::NoRoad(std::shared_ptr<RareLevelPopup> self) {
  RoadLock::Release release(self->roads_);
  auto ask = ShowChoicePopupAsync<RareLevelCancelPopup>(self->UIService(), true);
  auto answer = co_await ask;
  if (!self->IsAlive() || !self->IsBusy()) co_return;
  // The two answers run opposite ways: a true choice in the cancel popup confirms the decline, so
  // this popup answers false.
  if (answer.choice) self->OnResult(false);
}

}  // namespace shell::popups
