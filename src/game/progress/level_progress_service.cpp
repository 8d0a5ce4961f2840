// In-level play: setting a level up, the answer field, health and rewards,
// judging a submitted step, and the advance to the next step, stage or win.

#include "game/progress/level_progress_service.hpp"

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace game::progress {
namespace {

using platform::core::Log;

const std::vector<levels::RemoteLevelStage> kNoStages;
const std::vector<levels::RemoteLevelStep> kNoSteps;

}  // namespace

std::shared_ptr<LevelProgressService> LevelProgressService::Create(
    platform::di::Resolver& resolver) {
  return std::make_shared<LevelProgressService>(
      resolver.Resolve<data::IDataProvider>(), resolver.Resolve<IGameProgressService>(),
      resolver.Resolve<user_progress::IUserProgressService>(),
      resolver.TryResolve<ILosePopupCloser>(), resolver.TryResolve<ILanguageChangeSource>());
}

LevelProgressService::LevelProgressService(
    std::shared_ptr<data::IDataProvider> dataProvider,
    std::shared_ptr<IGameProgressService> gameProgressService,
    std::shared_ptr<user_progress::IUserProgressService> userProgressService,
    std::shared_ptr<ILosePopupCloser> losePopupCloser,
    std::shared_ptr<ILanguageChangeSource> languageChangeSource)
    : _dataProvider(std::move(dataProvider)),
      _gameProgressService(std::move(gameProgressService)),
      _userProgressService(std::move(userProgressService)),
      _losePopupCloser(std::move(losePopupCloser)),
      _languageChangeSource(std::move(languageChangeSource)) {
  if (!_dataProvider || !_gameProgressService || !_userProgressService)
    throw std::invalid_argument(
        "LevelProgressService needs the data cache, the level sequence and the user progress");
}

LevelProgressService::~LevelProgressService() {
  // The handlers point at this service; the sources may live on.
  _subscriptions.Dispose();
}

void LevelProgressService::Init() {
  _initialPlayerStateData = _dataProvider->GetData<data::InitialPlayerStateData>();
  if (!_initialPlayerStateData) {
    Log::Warning("Player settings are missing; levels start with the record's defaults");
    _initialPlayerStateData = std::make_shared<data::InitialPlayerStateData>();
  }

  SetLevelData(true);

  _subscriptions.Add(
      _gameProgressService->OnLevelStart().Subscribe([this] { SetLevelData(false); }));
  _subscriptions.Add(_gameProgressService->OnGetLife().Subscribe([this] { OnGetLife(); }));
  if (_languageChangeSource) {
    _subscriptions.Add(
        _languageChangeSource->SubscribeLanguageChanged([this] { UpdateLevelField(); }));
  }
}

void LevelProgressService::Dispose() {
  _subscriptions.Dispose();
  _currentStage.Dispose();
  _currentStep.Dispose();
  _playerHealth.Dispose();
  for (auto* subject :
       {&_onLevelStart, &_onStartStage, &_onUpdateLevelField, &_onChangeLevelField,
        &_onValidateLevelField, &_onLevelStepComplete, &_onMistakeOnLevel, &_onLevelStageComplete,
        &_onFillInputField, &_onClueStart, &_onClueFinish}) {
    subject->Dispose();
  }
}

levels::LevelType LevelProgressService::LevelType() const {
  return _currentLevelData ? _currentLevelData->LevelType : levels::LevelType::quote;
}

const std::vector<levels::RemoteLevelStage>& LevelProgressService::CurrentLevelStages() const {
  return _currentLevelData ? _currentLevelData->RemoteLevel->stages : kNoStages;
}

const std::vector<levels::RemoteLevelStep>& LevelProgressService::CurrentStageSteps() const {
  const StagePtr& stage = _currentStage.Value();
  return stage ? stage->steps : kNoSteps;
}

StagePtr LevelProgressService::StageAt(int stage) const {
  const auto& record = _currentLevelData->RemoteLevel;
  return StagePtr(record, &record->stages[stage]);
}

StepPtr LevelProgressService::StepAt(int stage, int step) const {
  const auto& record = _currentLevelData->RemoteLevel;
  return StepPtr(record, &record->stages[stage].steps[step]);
}

void LevelProgressService::SetHealth(int health) {
  _playerHealth.SetValue(health);
  _userProgressService->UpdatePlayerHealth(health);
}

void LevelProgressService::SetLevelData(bool continueLevel) {
  _currentLevelData = _gameProgressService->CurrentLevelData().Value();
  if (!_currentLevelData || !IsPlayableLevel(*_currentLevelData)) {
    // The level sequence has reported it already; nothing is played until a level comes.
    _currentLevelData = nullptr;
    _levelState = LevelState::NoLevel;
    _levelField.StartFieldValue.clear();
    _levelField.CurrentFieldValue.clear();
    _levelField.TargetFieldValue.clear();
    _mistakesClueNumber.clear();
    _startedClueNumbers.clear();
    _completedClueNumbers.clear();
    _currentStage.SetValue(nullptr);
    _currentStep.SetValue(nullptr);
    return;
  }
  // The set-up changes the level id, health, stage and step: one write.
  std::optional<user_progress::ProgressSaveHold> hold(std::in_place, *_userProgressService);
  _userProgressService->SetLevelID(_currentLevelData->LevelBalanceId);

  int savedHealth = _userProgressService->CurrentPlayerHealth();
  // A level lost before the game was closed starts over with full health.
  bool resume = continueLevel && savedHealth > 0;
  SetHealth(resume ? savedHealth : _initialPlayerStateData->PlayerHealth);

  const auto& stages = _currentLevelData->RemoteLevel->stages;
  int stage = resume ? _userProgressService->LevelStageIndex() : 1;
  if (stage < 1 || stage >= static_cast<int>(stages.size())) {
    stage = 1;
    _userProgressService->UpdateLevelStep(0);
  }
  _currentStageIndex = stage;
  _userProgressService->UpdateLevelStage(stage);
  _currentStage.SetValue(StageAt(stage));

  const auto& steps = stages[stage].steps;
  int step = resume ? _userProgressService->LevelStepIndex() : 0;
  if (step < 0 || step >= static_cast<int>(steps.size())) step = 0;
  _currentStepIndex = step;
  _userProgressService->UpdateLevelStep(step);
  hold.reset();
  _currentStep.SetValue(StepAt(stage, step));

  InitLevelField();

  _mistakesClueNumber.clear();
  _startedClueNumbers.clear();
  _completedClueNumbers.clear();
  for (int number = 1; number <= _currentStepIndex + 1; ++number)
    _startedClueNumbers.push_back(number);
  for (int number = 1; number <= _currentStepIndex; ++number)
    _completedClueNumbers.push_back(number);

  _levelState = LevelState::Open;
  _onLevelStart.OnNext();
  _onClueStart.OnNext();
}

void LevelProgressService::InitLevelField() {
  _levelField.StartFieldValue.clear();
  _levelField.CurrentFieldValue.clear();
  _levelField.TargetFieldValue.clear();
  const auto& steps = _currentLevelData->RemoteLevel->stages[_currentStageIndex].steps;
  if (!levels::IsBrainLevel(_currentLevelData->LevelType)) {
    const std::string& start =
        _currentStepIndex == 0
            ? _currentLevelData->LevelInfo->stageInfos[_currentStageIndex].initialFieldText
            : steps[_currentStepIndex - 1].answer;
    _levelField.StartFieldValue = start;
    _levelField.CurrentFieldValue = start;
  }
  _levelField.TargetFieldValue = steps[_currentStepIndex].answer;
}

void LevelProgressService::FillInputField() {
  if (_levelState != LevelState::Open) {
    Log::Info("Fill ignored: the level is not being played");
    return;
  }
  _onFillInputField.OnNext();
}

void LevelProgressService::AddHealthForReward() {
  SetHealth(_playerHealth.Value() + _initialPlayerStateData->HealthForReward);
}

void LevelProgressService::UpdateLevelStepStatus(bool isLastStep) {
  if (_levelState != LevelState::Open) {
    Log::Info("Submission ignored: the level is not being played");
    return;
  }
  if (_levelField.CurrentFieldValue.empty()) {
    if (platform::core::Application::Info().is_debug_build && ++_clicksToCheat >= kClicksToCheat)
      FillInputField();
    return;
  }
  _clicksToCheat = 0;

  if (_levelField.IsCorrect()) {
    _onValidateLevelField.OnNext();
    TrySetNextStep();
    return;
  }

  if (isLastStep) {
    int health = _playerHealth.Value();
    if (!_gameProgressService->IsTutorial()) --health;
    SetHealth(health);
    _levelField.CurrentFieldValue = _levelField.StartFieldValue;
    _currentStep.SetValueAndForceNotify(_currentStep.Value());
    _mistakesClueNumber.push_back(_currentStepIndex + 1);
    _onMistakeOnLevel.OnNext();
    if (health <= 0) {
      // Closed first, so that nothing a loss handler submits is judged.
      _levelState = LevelState::Lost;
      _gameProgressService->LoseLevel();
    }
  }
  _onUpdateLevelField.OnNext();
  _onValidateLevelField.OnNext();
}

void LevelProgressService::TrySetNextStep() {
  // A handler may set up another level; this one stays alive until the advance is done.
  level_choice::GameLevelPtr level = _currentLevelData;
  const auto& stages = level->RemoteLevel->stages;

  _completedClueNumbers.push_back(_currentStepIndex + 1);
  _onClueFinish.OnNext();

  const auto& steps = stages[_currentStageIndex].steps;
  std::string solved = steps[_currentStepIndex].answer;

  if (_currentStepIndex + 1 < static_cast<int>(steps.size())) {
    ++_currentStepIndex;
    _userProgressService->UpdateLevelStep(_currentStepIndex);
    _currentStep.SetValue(StepAt(_currentStageIndex, _currentStepIndex));
    _levelField.StartFieldValue = solved;
    _levelField.CurrentFieldValue = solved;
    _levelField.TargetFieldValue = steps[_currentStepIndex].answer;
    _startedClueNumbers.push_back(_currentStepIndex + 1);
    _onClueStart.OnNext();
    _onLevelStepComplete.OnNext();
    return;
  }

  if (_currentStageIndex + 1 < static_cast<int>(stages.size())) {
    _currentStepIndex = 0;
    ++_currentStageIndex;
    {
      user_progress::ProgressSaveHold hold(*_userProgressService);
      _userProgressService->UpdateLevelStep(0);
      _userProgressService->UpdateLevelStage(_currentStageIndex);
    }
    _currentStage.SetValue(StageAt(_currentStageIndex));
    _currentStep.SetValue(StepAt(_currentStageIndex, 0));
    _levelField.StartFieldValue = solved;
    _levelField.CurrentFieldValue = solved;
    _levelField.TargetFieldValue = stages[_currentStageIndex].steps[0].answer;
    _startedClueNumbers.push_back(1);
    _onClueStart.OnNext();
    _onLevelStageComplete.OnNext();
    return;
  }

  // The saved position already points at the start, so a restart now begins the next level.
  _levelState = LevelState::Won;
  _currentStepIndex = 0;
  _currentStageIndex = 1;
  {
    user_progress::ProgressSaveHold hold(*_userProgressService);
    _userProgressService->UpdateLevelStep(0);
    _userProgressService->UpdateLevelStage(1);
  }
  _onUpdateLevelField.OnNext();
  _gameProgressService->WinLevel();
}

void LevelProgressService::OnGetLife() {
  SetHealth(_initialPlayerStateData->HealthForReward);
  if (_levelState == LevelState::Lost) _levelState = LevelState::Open;
  if (_losePopupCloser) _losePopupCloser->HideLosePopup(true);
}

}  // namespace game::progress
