// The game screen's tutorial steps, its rare-level skip button and its settings button.

#include <algorithm>

#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "game_screen/widgets/tweens.hpp"
#include "platform/rx/add_to.hpp"
#include "platform/tween/tween.hpp"

namespace game_screen::screen {

namespace {

constexpr double kTutorialTextFadeSeconds = 0.5;

bool Live(const std::shared_ptr<platform::core::Component>& component) {
  return component && component->IsAlive();
}

}  // namespace

// ---- Tutorial ----

int GameScreenKeyboardInput::TutorialStepIndex() const {
  auto step = _levelProgressService ? _levelProgressService->CurrentStep().Value() : nullptr;
  return step ? step->stepNumber - 1 : -1;
}

void GameScreenKeyboardInput::SubscribeTutorial() {
  if (!_levelProgressService) return;
  auto self = shared_from_this();
  std::weak_ptr<GameScreenKeyboardInput> weak = SelfPtr();
  auto& level = *_levelProgressService;
  platform::rx::AddTo(level.OnStartStage().Subscribe(WhileAlive([](GameScreenKeyboardInput& s) {
    s.TryShowTutorialAnimation();
    if (Live(s._tutorial)) s._tutorial->StartStage();
  })),
                      self);
  platform::rx::AddTo(
      level.OnLevelStepComplete().Subscribe(WhileAlive([](GameScreenKeyboardInput& s) {
        if (Live(s._tutorial) && s._userProgressService)
          s._tutorial->SetPrevStepIndex(s._userProgressService->LevelStepIndex());
        s.TrySendEventTutorialStep(true);
        if (s.IsTutorial() && Live(s._tutorial)) s._tutorial->StartStage();
        s.TryShowTutorialAnimation();
      })),
      self);
  platform::rx::AddTo(level.OnMistakeOnLevel().Subscribe(WhileAlive([](GameScreenKeyboardInput& s) {
    if (Live(s._tutorial) && s._userProgressService)
      s._tutorial->SetPrevStepIndex(s._userProgressService->LevelStepIndex());
    s.TrySendEventTutorialStep(false);
    if (s.IsTutorial() && Live(s._tutorial)) s._tutorial->StartStage();
  })),
                      self);
}

void GameScreenKeyboardInput::TryStartTutorial() {
  bool tutorial = IsTutorial();
  if (Live(_clueDescriptionText))
    if (auto text = _clueDescriptionText->Owner()) text->SetActive(tutorial);
  if (!tutorial) return;
  if (Live(_opacityGroupCluesDescription)) {
    platform::tween::KillTweensOf(_opacityGroupCluesDescription.get());
    _opacityGroupCluesDescription->SetAlpha(1);
  }
  if (Live(_tutorial)) _tutorial->HideAll();
  UpdateHealthState();
}

void GameScreenKeyboardInput::TryHideTutorialText() {
  if (!Live(_opacityGroupCluesDescription)) return;
  std::weak_ptr<platform::ui::Label> weakText = _clueDescriptionText;
  widgets::FadeGroup(_opacityGroupCluesDescription, 0.0f, kTutorialTextFadeSeconds)
      ->SetLink(Owner())
      .OnComplete([weakText] {
        if (auto text = weakText.lock(); text && text->IsAlive())
          if (auto owner = text->Owner()) owner->SetActive(false);
      });
}

void GameScreenKeyboardInput::TryShowTutorialAnimation() {
  if (IsTutorial()) GlowNextLetter();
}

void GameScreenKeyboardInput::TryHideTutorialAnimation() {
  if (IsTutorial() && Live(_tutorial)) _tutorial->Hide(TutorialStepIndex());
}

void GameScreenKeyboardInput::GlowNextLetter() {
  if (!Live(_tutorial) || !_levelProgressService) return;
  int typed = Live(_inputField) ? _inputField->TextLength() : 0;
  int answer = static_cast<int>(_levelProgressService->LevelField().TargetFieldValue.size());
  if (typed < answer) {
    _tutorial->GlowLetter(TutorialStepIndex(), typed);
    if (!Live(_keyboard)) return;
    _keyboard->DisableAllButtons();
    if (auto letter = _tutorial->Letter()) _keyboard->EnableButton(*letter);
    // A step the overlay has no key for must not leave the player without a key to press.
    bool anyKey = std::any_of(_keyboard->keyboardButtons.begin(), _keyboard->keyboardButtons.end(),
                              [](const auto& key) { return Live(key) && key->IsInteractable(); });
    if (!anyKey) _keyboard->EnableAllButtons();
    return;
  }
  if (Live(_keyboard)) _keyboard->DisableAllButtons();
  _tutorial->ShowFingerSendButton();
}

void GameScreenKeyboardInput::TrySendEventTutorialStep(bool success) {
  if (!IsTutorial() || !Live(_tutorial) || !_userProgressService || !_analyticsService) return;
  int seconds = tutorial::TutorialKeyboard::WholeSecondsBetween(
      _tutorial->DateStartStep(), tutorial::TutorialKeyboard::LocalNow());
  int step = _userProgressService->LevelStepIndex() + (success ? 0 : 1);
  if (step == 0) step = _tutorial->PrevStepIndex() + 1;
  _analyticsService->g_tutorial_step("install", step, success, seconds);
}

void GameScreenKeyboardInput::ResetTutorialOverlay() {
  if (!Live(_tutorial)) return;
  _tutorial->HideAll();
  _tutorial->RemoveHand();
  _tutorial->UnGlowAll();
}

// ---- Rare-level skip and settings ----

void GameScreenKeyboardInput::WireHeaderButtons() {
  auto self = shared_from_this();
  std::weak_ptr<GameScreenKeyboardInput> weak = SelfPtr();
  if (Live(_settingsButton)) {
    platform::rx::AddTo(_settingsButton->OnClick().Subscribe([weak] {
      if (auto screen = weak.lock(); screen && screen->IsAlive()) screen->OpenSettings();
    }),
                        self);
  }
  if (Live(_skipRareLevelButton)) {
    platform::rx::AddTo(_skipRareLevelButton->OnClick().Subscribe([weak] {
      if (auto screen = weak.lock(); screen && screen->IsAlive()) screen->SkipRareLevel();
    }),
                        self);
  }
  if (_rareLevelService) {
    platform::rx::AddTo(
        _rareLevelService->onRareLevelActivityChanged.Subscribe([weak](bool active) {
          if (auto screen = weak.lock(); screen && screen->IsAlive())
            screen->OnRareLevelActivityChanged(active);
        }),
        self);
  }
  OnRareLevelActivityChanged();
}

void GameScreenKeyboardInput::OnRareLevelActivityChanged() {
  int id = -1;
  int index = -1;
  OnRareLevelActivityChanged(_rareLevelService && _rareLevelService->HasActiveRareLevel(id, index));
}

void GameScreenKeyboardInput::OnRareLevelActivityChanged(bool isRareLevelActive) {
  if (Live(_settingsButton))
    if (auto owner = _settingsButton->Owner()) owner->SetActive(!isRareLevelActive);
  if (Live(_skipRareLevelButton))
    if (auto owner = _skipRareLevelButton->Owner()) owner->SetActive(isRareLevelActive);
}

void GameScreenKeyboardInput::SkipRareLevel() {
  SkipRareLevelAsync(SelfPtr(), level_generation_).Forget();
}

platform::task::Task<void> GameScreenKeyboardInput::SkipRareLevelAsync(Self self,
                                                                       uint64_t generation) {
  auto ask = self->TryShowRareLevelSkipPopup();
  bool skip = co_await ask;
  // The answer was about the level played when it was asked.
  if (!skip || !self->StillCurrent(generation)) co_return;
  if (self->_analyticsService) self->_analyticsService->skip_rare_level();
  if (self->_gameProgressService) self->_gameProgressService->StartNextLevel();
  if (self->_analyticsService) self->_analyticsService->g_start_level("skip");
}

platform::task::Task<bool> GameScreenKeyboardInput::TryShowRareLevelSkipPopup() {
  int id = -1;
  int index = -1;
  if (!_rareLevelService || !_rareLevelService->HasActiveRareLevel(id, index))
    return platform::task::Task<bool>::FromResult(false);
  if (!shell_screens_) return platform::task::Task<bool>::FromResult(false);
  return shell_screens_->AskRareLevelSkipAsync();
}

void GameScreenKeyboardInput::OpenSettings() {
  widgets::SettingsScreenData payload;
  payload.showButtonMainMenu = !IsTutorial();
  payload.showButtonRestart = true;
  if (shell_screens_) shell_screens_->ShowSettingsScreen(payload);
}

}  // namespace game_screen::screen
