// The game screen's level flow: entry, level start, play, step, stage and win handling, the
// input switch around them, the interstitial placements and the rate-us hand-off.

#include "game_screen/screen/game_screen_keyboard_input.hpp"

#include "game_screen/widgets/tweens.hpp"
#include "platform/core/log.hpp"
#include "platform/rx/add_to.hpp"
#include "platform/task/awaiters.hpp"
#include "platform/tween/tween.hpp"

namespace game_screen::screen {

namespace {

// Durations in seconds. Each fade-out is shorter than the pause it runs in: the booster leaves in
// 0.3 of the 3 seconds after a stage, and in 1 of the 2 seconds before the win screen. Keep that
// relation when changing them, or the next phase starts over a booster still fading.
constexpr double kEntryFadeSeconds = 0.25;
constexpr float kStageBoosterOut = 0.3f;
constexpr double kStagePause = 3.0;
constexpr float kStageBoosterIn = 0.5f;
constexpr double kWinPause = 0.5;
constexpr float kWinBoosterOut = 1.0f;
constexpr double kWinScreenPause = 2.0;
constexpr double kBoosterResetPause = 1.0;

// Widgets are held by shared pointer, so a non-null pointer may still refer to a component already
// destroyed on the platform side. Both conditions have to hold before a widget is used.
bool Live(const std::shared_ptr<platform::core::Component>& component) {
  return component && component->IsAlive();
}

void SetGroupAlpha(const std::shared_ptr<platform::ui::CanvasGroup>& group, float alpha) {
  if (Live(group)) group->SetAlpha(alpha);
}

}  // namespace

// Puts the screen into a blank state: no words, empty field, the five groups at alpha 0. They stay
// invisible until the clue setter reports its first clue, which runs EntryFade. Subscriptions are
// made here and nothing drops earlier ones, so this relies on the screen being enabled once.
void GameScreenKeyboardInput::OnEnable() {
  if (Live(_wordsContainer)) _wordsContainer->ClearAllWords();
  ClearInputField();
  for (const auto& group :
       {_opacityGroupTaskPanel, _opacityGroupWordsContainer, _opacityGroupCluesDescription,
        _opacityGroupInputPanel, _opacityGroupKeyboard})
    SetGroupAlpha(group, 0);

  SubscribeLevelFlow();
  if (IsTutorial()) SubscribeTutorial();

  if (Live(_inputField)) _inputField->SetCaretWidth(6);
  UpdateHealthState();
  if (Live(_boosterClue)) _boosterClue->UpdateVisibility(false);
  if (_userProgressService) _userProgressService->ResetTempLevelData();
  TryStartTutorial();
  UpdateInteractableInputField();
}

void GameScreenKeyboardInput::SubscribeLevelFlow() {
  // The shared pointer only ties each subscription to the screen's lifetime through AddTo. The
  // callbacks themselves capture the weak pointer, so a subscription doesn't keep the screen
  // alive.
  auto self = shared_from_this();
  std::weak_ptr<GameScreenKeyboardInput> weak = SelfPtr();
  if (_gameProgressService) {
    // A new level is chosen before it is set up, so runs that began before it know of it from
    // the first event of its start on, the step change of its set-up included.
    platform::rx::AddTo(_gameProgressService->CurrentLevelData().AsObservable().Skip(1).Subscribe(
                            [weak](const game::level_choice::GameLevelPtr&) {
                              // Raising the count makes StillCurrent fail for every run started
                              // under the old one, so each of them stops at its next check.
                              if (auto screen = weak.lock()) ++screen->level_generation_;
                            }),
                        self);
  }
  if (Live(_cluesInfoSetter)) {
    platform::rx::AddTo(_cluesInfoSetter->OnInitClueShowed().Subscribe(
                            WhileAlive([](GameScreenKeyboardInput& s) { s.EntryFade(); })),
                        self);
  }
  if (_levelProgressService) {
    platform::rx::AddTo(_levelProgressService->OnLevelStart().Subscribe(
                            WhileAlive([](GameScreenKeyboardInput& s) { s.OnLevelStart(); })),
                        self);
  }
  if (Live(_gameUiBlocker)) {
    platform::rx::AddTo(_gameUiBlocker->OnHide().Subscribe(
                            WhileAlive([](GameScreenKeyboardInput& s) { s.OnPlayBegins(); })),
                        self);
  }
  if (_levelProgressService) {
    // Every later step, the same step again after a wrong answer included.
    platform::rx::AddTo(_levelProgressService->CurrentStep().AsObservable().Skip(1).Subscribe(
                            [weak](const game::progress::StepPtr&) {
                              if (auto screen = weak.lock(); screen && screen->IsAlive())
                                screen->OnStepChanged();
                            }),
                        self);
  }
  if (_gameProgressService) {
    platform::rx::AddTo(_gameProgressService->OnLevelStart().Subscribe(WhileAlive(
                            [](GameScreenKeyboardInput& s) { s.OnLevelSequenceStart(); })),
                        self);
    platform::rx::AddTo(_gameProgressService->OnLevelWin().Subscribe(
                            WhileAlive([](GameScreenKeyboardInput& s) { s.OnLevelWin(); })),
                        self);
  }
  if (_levelProgressService) {
    platform::rx::AddTo(_levelProgressService->OnLevelStepComplete().Subscribe(
                            WhileAlive([](GameScreenKeyboardInput& s) { s.OnStepComplete(); })),
                        self);
    platform::rx::AddTo(_levelProgressService->OnLevelStageComplete().Subscribe(
                            WhileAlive([](GameScreenKeyboardInput& s) { s.OnStageComplete(); })),
                        self);
  }
}

void GameScreenKeyboardInput::EntryFade() {
  auto owner = Owner();
  for (const auto& group :
       {_opacityGroupTaskPanel, _opacityGroupWordsContainer, _opacityGroupCluesDescription,
        _opacityGroupInputPanel, _opacityGroupKeyboard}) {
    if (!Live(group)) continue;
    widgets::FadeGroup(group, 1.0f, kEntryFadeSeconds)->SetLink(owner);
  }
}

void GameScreenKeyboardInput::UpdateHealthState() {
  // The health display is a game object and not a component, so Live doesn't fit and the same two
  // conditions are written out. It is refreshed again at each level sequence start, because the
  // next level may differ in being the tutorial.
  if (_health && _health->IsAlive()) _health->SetActive(!IsTutorial());
}

void GameScreenKeyboardInput::UpdateInteractableInputField() {
  if (Live(_inputPanel)) _inputPanel->UpdateInteractableInputField(!IsTutorial());
}

void GameScreenKeyboardInput::ClearInputField() {
  ShowFieldText("");
  SetCounter(0);
}

// Undoes what the previous level left on screen: words, typed text, send animation, disabled keys,
// and the clue count towards the next interstitial. The blocker is activated again, so the stage
// starts only when it hides and OnPlayBegins runs; until then the booster stays hidden.
void GameScreenKeyboardInput::OnLevelStart() {
  if (Live(_wordsContainer)) _wordsContainer->ClearAllWords();
  ClearInputField();
  if (Live(_inputPanel)) _inputPanel->StopAnimateButtonSend();
  if (Live(_gameUiBlocker))
    if (auto blocker = _gameUiBlocker->Owner()) blocker->SetActive(true);
  if (_userProgressService) _userProgressService->ResetTempLevelData();
  if (Live(_inputPanel)) _inputPanel->UpdateCustomCaretPosition();
  if (Live(_boosterClue)) _boosterClue->UpdateVisibility(false);
  if (Live(_keyboard)) _keyboard->EnableAllButtons();
  TryStartTutorial();
  UpdateInteractableInputField();
  numberOfCluesAfterLastInter = 0;
  // A run of the last level that switched input off and would have switched it on again ends
  // with that level; a level started again on the same first step announces no step that would
  // do it. Input comes back as after a step's announcement.
  if (input_held_off_) EnableInput(kStepInputDelay);
}

void GameScreenKeyboardInput::OnLevelSequenceStart() {
  UpdateHealthState();
  if (Live(_inputPanel)) _inputPanel->UpdateCustomCaretPosition();
  if (Live(_boosterClue)) _boosterClue->UpdateView();
  if (IsTutorial()) ResetTutorialOverlay();
}

// The stage has to start before the first word is set, since SetFirstWord works on the progress
// that StartStage has just set up.
void GameScreenKeyboardInput::OnPlayBegins() {
  TryHideTutorialText();
  if (_levelProgressService) _levelProgressService->StartStage();
  // StartStage can notify subscribers before it returns, so the screen is checked again before
  // more of it is touched.
  if (!IsAlive()) return;
  SetFirstWord();
  if (!IsTutorial() && Live(_boosterClue)) _boosterClue->UpdateVisibility(true);
}

void GameScreenKeyboardInput::OnStepChanged() {
  HoldInputOff();
  EnableInput(kStepInputDelay);
}

// The flag is a plain bool, not a count: several holds in a row are cleared by a single
// GiveInputBack. Flow code should switch input through this pair, because a direct call to the
// service would leave the flag wrong and OnLevelStart decides by it.
void GameScreenKeyboardInput::HoldInputOff() {
  input_held_off_ = true;
  if (_uiInputSwitch) _uiInputSwitch->DisableInput();
}

void GameScreenKeyboardInput::GiveInputBack() {
  input_held_off_ = false;
  if (_uiInputSwitch) _uiInputSwitch->EnableInput();
}

void GameScreenKeyboardInput::EnableInput(float startDelay) {
  // The level count is read now, at the call, and not after the delay. Reading it later would
  // always match and the check would stop nothing.
  EnableInputAsync(SelfPtr(), startDelay, level_generation_).Forget();
}

// The run owns a shared pointer to the screen, so its members stay readable after the wait even if
// the screen was destroyed meanwhile; StillCurrent then tells whether they may still be used.
// Returning early leaves the held-off flag set, which lets the next OnLevelStart schedule its own
// enable.
platform::task::Task<void> GameScreenKeyboardInput::EnableInputAsync(Self self, float startDelay,
                                                                     uint64_t generation) {
  auto wait = platform::task::Delay(startDelay);
  co_await wait;
  if (!self->StillCurrent(generation)) co_return;
  self->GiveInputBack();
}

void GameScreenKeyboardInput::OnStepComplete() {
  AddCompletedWord(false);
  StepCompleteHandler(SelfPtr(), level_generation_).Forget();
}

platform::task::Task<void> GameScreenKeyboardInput::StepCompleteHandler(Self self,
                                                                        uint64_t generation) {
  auto inter = TryShowInterAfterClue(self, "after_clue", generation);
  co_await inter;
}

void GameScreenKeyboardInput::OnStageComplete() {
  if (Live(_inputPanel)) {
    _inputPanel->StopAnimateButtonSend();
    _inputPanel->UpdateCustomCaretPosition();
  }
  // Unlike after a plain step, the word is added highlighted. The highlight lasts through the
  // pause and any interstitial, until StageCompleteHandler resets it once the next stage has
  // started.
  AddCompletedWord(true);
  // The tutorial's hand would go on pointing at the send button just pressed through the
  // pause; it comes back with the next stage's first key.
  if (IsTutorial() && Live(_tutorial)) _tutorial->RemoveHand();
  StageCompleteHandler(SelfPtr(), level_generation_).Forget();
}

platform::task::Task<void> GameScreenKeyboardInput::StageCompleteHandler(Self self,
                                                                         uint64_t generation) {
  self->HoldInputOff();
  if (Live(self->_boosterClue)) self->_boosterClue->Disappear(kStageBoosterOut);

  auto pause = platform::task::Delay(kStagePause);
  co_await pause;
  if (!self->StillCurrent(generation)) co_return;

  auto inter = TryShowInterAfterClue(self, "after_stage", generation);
  co_await inter;
  if (!self->StillCurrent(generation)) co_return;

  if (self->_levelProgressService) self->_levelProgressService->StartStage();
  // Checked again without a wait in between, because starting the stage may itself run reactions
  // that end the level or the screen.
  if (!self->StillCurrent(generation)) co_return;
  if (Live(self->_wordsContainer)) self->_wordsContainer->ResetHighlightForAllWords();
  // The booster stays hidden through the tutorial level, as it is at its start.
  if (!self->IsTutorial() && Live(self->_boosterClue)) self->_boosterClue->Appear(kStageBoosterIn);

  // Input returns only after the booster's fade-in time, 0.5 seconds after the new stage started.
  auto settle = platform::task::Delay(kStageBoosterIn);
  co_await settle;
  if (!self->StillCurrent(generation)) co_return;
  self->GiveInputBack();
}

void GameScreenKeyboardInput::OnLevelWin() {
  // Nothing may reach the finished level any more: a quick booster fill and send would submit
  // its answer again.
  HoldInputOff();
  TrySendEventTutorialStep(true);
  SendEventFinishLevel();
  if (!IsAlive()) return;
  if (Live(_inputPanel)) {
    _inputPanel->StopAnimateButtonSend();
    _inputPanel->UpdateCustomCaretPosition();
  }
  TryHideTutorialAnimation();
  AddFinishWord();
  LevelCompleteHandler(SelfPtr(), level_generation_).Forget();
}

void GameScreenKeyboardInput::SendEventFinishLevel() {
  if (_analyticsService) _analyticsService->g_finish_level();
}

platform::task::Task<void> GameScreenKeyboardInput::LevelCompleteHandler(Self self,
                                                                         uint64_t generation) {
  auto pause = platform::task::Delay(kWinPause);
  co_await pause;
  if (!self->StillCurrent(generation)) co_return;
  if (Live(self->_boosterClue)) self->_boosterClue->Disappear(kWinBoosterOut);
  // Held a second time because a delayed enable from a step shortly before the win may have fired
  // during the half-second pause.
  self->HoldInputOff();

  auto beforeWinScreen = platform::task::Delay(kWinScreenPause);
  co_await beforeWinScreen;
  if (!self->StillCurrent(generation)) co_return;
  // Input is on again before the win screen opens, about 2.5 seconds after the win, and the flow
  // then waits for that call to finish.
  self->GiveInputBack();
  if (self->shell_screens_) {
    auto show = self->shell_screens_->ShowWinScreenAsync();
    co_await show;
    if (!self->StillCurrent(generation)) co_return;
  }

  const auto& ads = *self->_adsSettings;
  // The stored level number has moved past the won level when it was an ordinary one.
  int wonLevel = self->_userProgressService ? self->_userProgressService->LevelIndex() - 1 : 0;
  // With a stored index of 6 the won level counts as 5, so a minimum of 5 lets the interstitial
  // through and a minimum of 6 doesn't.
  if (ads.InterBeforeWinScreen && wonLevel >= ads.InterBeforeWinScreenMinLevel &&
      self->_adsService) {
    auto inter = self->_adsService->ShowInterstitialAsync("before_win_screen");
    co_await inter;
    if (!self->StillCurrent(generation)) co_return;
  }

  // Both callbacks are static and only log, so the popup may answer after the screen is gone.
  if (self->_rateUsService)
    self->_rateUsService->TryShowCustomPopup(&GameScreenKeyboardInput::OnTryShowRateUsPopup,
                                             &GameScreenKeyboardInput::OnCloseRateUsPopup);
  if (!self->StillCurrent(generation)) co_return;

  auto reset = platform::task::Delay(kBoosterResetPause);
  co_await reset;
  if (!self->StillCurrent(generation)) co_return;
  if (Live(self->_boosterClue)) self->_boosterClue->ResetAppearance();
}

platform::task::Task<bool> GameScreenKeyboardInput::TryShowInterAfterClue(Self self,
                                                                          std::string placement,
                                                                          uint64_t generation) {
  const auto& ads = *self->_adsSettings;
  if (!ads.InterAfterClue) co_return false;
  if (!self->_userProgressService ||
      self->_userProgressService->LevelIndex() < ads.InterAfterClueMinLevel)
    co_return false;
  // Steps and stages share this count. With an interval of 3, the first two calls return false and
  // the third asks for an interstitial. If none is shown the count stays at 3, so the next call
  // asks again at 4; only a shown one sets it back to 0. Calls below the minimum level don't
  // count.
  self->numberOfCluesAfterLastInter += 1;
  if (self->numberOfCluesAfterLastInter < ads.InterAfterClueInterval) co_return false;
  if (!self->_adsService) co_return false;
  auto inter = self->_adsService->ShowInterstitialAsync(std::move(placement));
  bool shown = co_await inter;
  if (!self->StillCurrent(generation)) co_return false;
  if (!shown) co_return false;
  self->numberOfCluesAfterLastInter = 0;
  co_return true;
}

void GameScreenKeyboardInput::OnTryShowRateUsPopup(bool showed, const std::string& msg) {
  platform::core::Log::Info(std::string("RateUsPopup ") + (showed ? "showed" : "not showed") +
                            " with message <" + msg + ">.");
}

void GameScreenKeyboardInput::OnCloseRateUsPopup(bool rated) {
  platform::core::Log::Info(std::string("RateUsPopup ") + (rated ? "rated" : "not rated"));
}

}  // namespace game_screen::screen
