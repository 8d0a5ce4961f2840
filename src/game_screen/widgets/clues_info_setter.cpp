// The clue panel: laying out and sliding the introduction and step cards as
// the level progress moves, and the win screen's card.

#include "game_screen/widgets/clues_info_setter.hpp"

#include "game_screen/widgets/tweens.hpp"
#include "platform/rx/add_to.hpp"
#include "platform/task/awaiters.hpp"

namespace game_screen::widgets {

namespace {

using game::levels::LevelType;
using platform::tween::Ease;

constexpr const char* kPlace = "game_screen";

const ClueTexts kQuoteTexts{"clue_quote_header", "", ""};
const ClueTexts kDecodeTexts{"clue_decode_header", "", ""};
const ClueTexts kRiddleTexts{"clue_brain_riddle_header", "clue_brain_riddle_desc",
                             "clue_brain_riddle_title"};
const ClueTexts kMissingTexts{"clue_brain_missing_header", "clue_brain_missing_desc",
                              "clue_brain_missing_title"};
const ClueTexts kFindTexts{"clue_brain_find_header", "clue_brain_find_desc",
                           "clue_brain_find_title"};
const ClueTexts kMarrsTexts{"clue_brain_marrs_header", "clue_brain_marrs_desc",
                            "clue_brain_marrs_title"};

bool IsTextLevel(LevelType type) {
  return type == LevelType::quote || type == LevelType::decode;
}

std::shared_ptr<platform::ui::RectTransform> RectOfCard(const std::shared_ptr<ClueView>& card) {
  return card && card->IsAlive() ? platform::ui::RectOf(card->Owner()) : nullptr;
}

void SetCardShown(const std::shared_ptr<ClueView>& card, bool shown) {
  if (auto owner = card->Owner()) owner->SetActive(shown);
}

}  // namespace

const ClueTexts* ClueTextsOf(LevelType type) {
  switch (type) {
    case LevelType::quote:
      return &kQuoteTexts;
    case LevelType::decode:
      return &kDecodeTexts;
    case LevelType::brain_riddle:
      return &kRiddleTexts;
    case LevelType::brain_missing:
      return &kMissingTexts;
    case LevelType::brain_find:
      return &kFindTexts;
    case LevelType::brain_MaRRs:
      return &kMarrsTexts;
  }
  return nullptr;
}

void CluesInfoSetter::Inject(platform::di::Resolver& resolver) {
  SetLocalizedTexts(resolver.Resolve<ILocalizedTexts>());
  Construct(resolver.Resolve<game::progress::ILevelProgressService>(),
            resolver.Resolve<game::progress::IGameProgressService>());
}

void CluesInfoSetter::Construct(
    std::shared_ptr<game::progress::ILevelProgressService> levelProgress,
    std::shared_ptr<game::progress::IGameProgressService> gameProgressService) {
  levelProgressService = std::move(levelProgress);
  auto self = shared_from_this();
  std::weak_ptr<CluesInfoSetter> weak = std::static_pointer_cast<CluesInfoSetter>(self);
  auto on = [weak](void (*reaction)(CluesInfoSetter&)) {
    return [weak, reaction] {
      if (auto setter = weak.lock(); setter && setter->IsAlive()) reaction(*setter);
    };
  };
  if (levelProgressService) {
    platform::rx::AddTo(levelProgressService->OnLevelStart().Subscribe(
                            on([](CluesInfoSetter& s) { s.ShowInitClue(true); })),
                        self);
    platform::rx::AddTo(levelProgressService->OnLevelStageComplete().Subscribe(
                            on([](CluesInfoSetter& s) { s.ShowInitClue(false); })),
                        self);
    platform::rx::AddTo(levelProgressService->OnStartStage().Subscribe(
                            on([](CluesInfoSetter& s) { s.ShowClue(); })),
                        self);
    platform::rx::AddTo(levelProgressService->OnLevelStepComplete().Subscribe(
                            on([](CluesInfoSetter& s) { s.ShowClue(); })),
                        self);
  }
  if (gameProgressService) {
    platform::rx::AddTo(gameProgressService->OnLevelWin().Subscribe(on([](CluesInfoSetter& s) {
      if (s.currentClueView && s.currentClueView->IsAlive()) s.currentClueView->Complete();
    })),
                        self);
  }
}

std::string CluesInfoSetter::Text(const char* id) const {
  if (!id || !*id) return {};
  return _texts ? _texts->GetTextByPlace(kPlace, id) : std::string();
}

void CluesInfoSetter::OnEnable() {
  LayOut(std::static_pointer_cast<CluesInfoSetter>(shared_from_this())).Forget();
}

platform::task::Task<void> CluesInfoSetter::LayOut(std::shared_ptr<CluesInfoSetter> self) {
  auto frame = platform::task::NextFrame();
  co_await frame;
  if (!self->IsAlive()) co_return;
  auto introRect = RectOfCard(self->initClueView);
  if (!introRect) co_return;
  auto introPosition = introRect->Position();
  float leftX = introPosition.x;
  if (self->leftPointForClueView && self->leftPointForClueView->IsAlive()) {
    if (auto leftRect = platform::ui::RectOf(self->leftPointForClueView))
      leftX = leftRect->Position().x;
  }
  // The world measure, taken into the measure's space.
  auto space = self->MeasureSpace();
  auto inSpace = [&](float worldX) {
    return space ? space->InverseTransformPoint({worldX, introPosition.y}).x : worldX;
  };
  self->clueVisiblePositionX = inSpace(introPosition.x);
  self->clueSlideOffsetX = 2 * (self->clueVisiblePositionX - inSpace(leftX));
  self->laid_out_ = true;
  float readyX = self->WorldX(self->clueVisiblePositionX + self->clueSlideOffsetX);
  for (const auto& card : {self->initClueView, self->firstClueView, self->secondClueView}) {
    auto rect = RectOfCard(card);
    if (!rect) continue;
    self->StopSlide(card);
    rect->SetPosition({readyX, introPosition.y, introPosition.z});
    SetCardShown(card, false);
  }
  self->useFirstClueVisual = true;
  self->ShowInitClue(true);
}

void CluesInfoSetter::StopSlide(const std::shared_ptr<ClueView>& clueView) {
  auto it = _slides.find(clueView.get());
  if (it == _slides.end()) return;
  auto slide = std::move(it->second);
  _slides.erase(it);
  if (slide) slide->Kill();
}

std::shared_ptr<platform::ui::RectTransform> CluesInfoSetter::MeasureSpace() const {
  auto introRect = RectOfCard(initClueView);
  return introRect ? introRect->ParentRectTransform() : nullptr;
}

float CluesInfoSetter::WorldX(float x) const {
  auto introRect = RectOfCard(initClueView);
  auto space = introRect ? introRect->ParentRectTransform() : nullptr;
  // At the cards' height, which only a turned parent would need.
  return space ? space->TransformPoint({x, introRect->LocalPosition().y}).x : x;
}

float CluesInfoSetter::CardX(const std::shared_ptr<ClueView>& clueView, float x) const {
  auto rect = RectOfCard(clueView);
  auto parent = rect ? rect->ParentRectTransform() : nullptr;
  auto space = MeasureSpace();
  if (parent == space) return x;
  float worldX = WorldX(x);
  return parent ? parent->InverseTransformPoint({worldX, rect->Position().y}).x : worldX;
}

void CluesInfoSetter::PlaceX(const std::shared_ptr<ClueView>& clueView, float x) const {
  SetLocalX(RectOfCard(clueView), CardX(clueView, x));
}

std::shared_ptr<platform::tween::Tween> CluesInfoSetter::SlideX(
    const std::shared_ptr<ClueView>& clueView, float x) const {
  return MoveLocalX(RectOfCard(clueView), CardX(clueView, x), slideDuration)
      ->SetEase(Ease::InOutQuad)
      .shared_from_this();
}

void CluesInfoSetter::AppearClueView(const std::shared_ptr<ClueView>& clueView, bool immediate) {
  if (!clueView || !clueView->IsAlive() || !laid_out_) return;
  StopSlide(clueView);
  if (immediate) {
    SetCardShown(clueView, true);
    PlaceX(clueView, clueVisiblePositionX);
    return;
  }
  SetCardShown(clueView, false);
  PlaceX(clueView, clueVisiblePositionX + clueSlideOffsetX);
  std::weak_ptr<ClueView> weak = clueView;
  auto slide = platform::tween::MakeSequence();
  slide->AppendInterval(timeForComplete);
  slide->AppendCallback([weak] {
    if (auto card = weak.lock(); card && card->IsAlive()) SetCardShown(card, true);
  });
  slide->Append(SlideX(clueView, clueVisiblePositionX));
  slide->SetLink(clueView->Owner());
  _slides[clueView.get()] = slide;
}

void CluesInfoSetter::DisappearClueView(const std::shared_ptr<ClueView>& clueView, bool complete,
                                        bool immediate) {
  if (!clueView || !clueView->IsAlive() || !laid_out_) return;
  StopSlide(clueView);
  if (immediate) {
    PlaceX(clueView, clueVisiblePositionX + clueSlideOffsetX);
    SetCardShown(clueView, false);
    return;
  }
  if (complete) clueView->Complete();
  std::weak_ptr<ClueView> weak = clueView;
  auto slide = platform::tween::MakeSequence();
  slide->AppendInterval(timeForComplete);
  slide->Append(SlideX(clueView, clueVisiblePositionX - clueSlideOffsetX));
  slide->AppendCallback([weak] {
    if (auto card = weak.lock(); card && card->IsAlive()) SetCardShown(card, false);
  });
  slide->SetLink(clueView->Owner());
  _slides[clueView.get()] = slide;
}

const game::levels::StageInfo* CluesInfoSetter::CurrentStageInfo() const {
  if (!levelProgressService) return nullptr;
  const auto& level = levelProgressService->CurrentLevelData();
  if (!level || !level->LevelInfo) return nullptr;
  const auto& stageInfos = level->LevelInfo->stageInfos;
  // Riddle levels may hold fewer stage texts than they have stages: such a stage has none.
  int index = levelProgressService->CurrentStageIndex() - 1;
  if (index < 0 || index >= static_cast<int>(stageInfos.size())) return nullptr;
  return &stageInfos[static_cast<size_t>(index)];
}

void CluesInfoSetter::SetLocker(const std::shared_ptr<ClueView>& clueView, LevelType type) const {
  if (!ClueTextsOf(type)) return;
  auto listener = clueView->DarkModeListener();
  if (!listener || !listener->IsAlive()) return;
  listener->SetDarkModeLocker(IsTextLevel(type) ? DarkModeListener::DarkModeLocker::None
                                                : DarkModeListener::DarkModeLocker::AlwaysLight);
}

void CluesInfoSetter::ShowInitClue(bool immediate) {
  DisappearClueView(currentClueView, !immediate, immediate);
  currentClueView = initClueView;
  AppearClueView(currentClueView, immediate);

  LevelType type = LevelType::quote;
  std::string header, descriptionText, authorText;
  const auto& level = levelProgressService ? levelProgressService->CurrentLevelData() : nullptr;
  if (level) {
    type = level->LevelType;
    const ClueTexts* texts = ClueTextsOf(type);
    if (texts) header = Text(texts->introductionHeader);
    if (IsTextLevel(type)) {
      if (const auto* stage = CurrentStageInfo()) descriptionText = stage->Description();
    } else if (texts) {
      descriptionText = Text(texts->introductionDescription);
    }
    if (level->LevelInfo) authorText = level->LevelInfo->author;
  }
  if (currentClueView && currentClueView->IsAlive()) {
    currentClueView->ReconstructView(header, "", "", descriptionText, authorText, "", "");
    if (level) SetLocker(currentClueView, type);
  }
  SendEventInitClueShowed().Forget();
}

void CluesInfoSetter::ShowClue() {
  DisappearClueView(currentClueView, currentClueView != initClueView, false);
  currentClueView = useFirstClueVisual ? firstClueView : secondClueView;
  useFirstClueVisual = !useFirstClueVisual;
  AppearClueView(currentClueView, false);
  if (!levelProgressService) return;

  const auto& level = levelProgressService->CurrentLevelData();
  const auto& stages = levelProgressService->CurrentLevelStages();
  const auto step = levelProgressService->CurrentStep().Value();
  int stageNumber = step ? step->stageNumber : 0;
  // The authored step numbers count through the whole level; the stages before the current one
  // (the introduction stage aside) are taken off.
  int stepInStage = step ? step->stepNumber : 0;
  for (int k = stageNumber - 1; k >= 1; --k)
    if (k < static_cast<int>(stages.size()))
      stepInStage -= static_cast<int>(stages[static_cast<size_t>(k)].steps.size());
  int stageSteps = static_cast<int>(levelProgressService->CurrentStageSteps().size());
  int playStages = static_cast<int>(stages.size()) - 1;
  std::string left =
      Text("clue_header") + " " + std::to_string(stepInStage) + "/" + std::to_string(stageSteps);
  std::string right = Text("clue_stage_header") + " " + std::to_string(stageNumber) + "/" +
                      std::to_string(playStages);

  LevelType type = level ? level->LevelType : LevelType::quote;
  const ClueTexts* texts = ClueTextsOf(type);
  std::string titleText = texts && !IsTextLevel(type) ? Text(texts->stepTitle) : std::string();
  std::string descriptionText, visible, hidden;
  const auto* stage = CurrentStageInfo();
  if (IsTextLevel(type)) {
    if (step) descriptionText = step->text;
  } else if (texts && stage) {
    descriptionText = stage->Description();
  }
  if (stage) {
    visible = stage->PictureName();
    if (stage->pictureNames.size() > 1) hidden = stage->pictureNames[1];
  }
  if (currentClueView && currentClueView->IsAlive()) {
    currentClueView->ReconstructView(left, right, titleText, descriptionText, "", visible, hidden);
    if (level) SetLocker(currentClueView, type);
  }
}

platform::task::Task<void> CluesInfoSetter::SendEventInitClueShowed() {
  return PublishNextFrame(std::static_pointer_cast<CluesInfoSetter>(shared_from_this()));
}

platform::task::Task<void> CluesInfoSetter::PublishNextFrame(
    std::shared_ptr<CluesInfoSetter> self) {
  auto frame = platform::task::NextFrame();
  co_await frame;
  if (!self->IsAlive()) co_return;
  self->_onInitClueShowed.OnNext();
}

void WinScreenClueInfoSetter::Inject(platform::di::Resolver& resolver) {
  SetLocalizedTexts(resolver.Resolve<ILocalizedTexts>());
  Construct(resolver.Resolve<game::progress::ILevelProgressService>());
}

void WinScreenClueInfoSetter::Construct(
    std::shared_ptr<game::progress::ILevelProgressService> levelProgress) {
  levelProgressService = std::move(levelProgress);
}

void WinScreenClueInfoSetter::ShowResultClue() {
  if (!clueView || !clueView->IsAlive()) return;
  const auto& level = levelProgressService ? levelProgressService->CurrentLevelData() : nullptr;
  LevelType type = level ? level->LevelType : LevelType::quote;
  if (game::levels::IsBrainLevel(type)) {
    SetCardShown(clueView, false);
    return;
  }
  SetCardShown(clueView, true);
  const char* id = type == LevelType::quote ? "clue_quote_header" : "clue_decode_header";
  std::string header = _texts ? _texts->GetTextByPlace("win_screen", id) : std::string();
  std::string descriptionText, authorText;
  if (level && level->LevelInfo) {
    // A level without stage texts has no final text to show.
    const auto& stageInfos = level->LevelInfo->stageInfos;
    if (!stageInfos.empty()) descriptionText = stageInfos.back().Description();
    authorText = level->LevelInfo->author;
  }
  clueView->ReconstructView(header, "", "", descriptionText, authorText, "", "");
}

}  // namespace game_screen::widgets
