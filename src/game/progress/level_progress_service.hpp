#pragma once
// In-level progression: the stage and step being played, the answer field, health, the judging
// of a submitted answer, the advance to the next step, the next stage or the win, and the
// events that tell the screens about each change. Every change of stage, step and health is
// saved at once, so a level resumes where it was left.

#include <memory>
#include <vector>

#include "game/data/data_provider.hpp"
#include "game/data/initable.hpp"
#include "game/data/settings_records.hpp"
#include "game/levels/game_level.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/i_language_change_source.hpp"
#include "game/progress/i_lose_popup_closer.hpp"
#include "game/progress/level_field.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "platform/core/disposable.hpp"
#include "platform/di/container.hpp"
#include "platform/rx/composite_disposable.hpp"
#include "platform/rx/observable.hpp"
#include "platform/rx/reactive_property.hpp"
#include "platform/rx/subject.hpp"
#include "platform/rx/unit.hpp"

namespace game::progress {

// A stage or step of the level being played; each keeps its level's record alive.
using StagePtr = std::shared_ptr<const levels::RemoteLevelStage>;
using StepPtr = std::shared_ptr<const levels::RemoteLevelStep>;

class ILevelProgressService : public data::IInitable {
 public:
  using UnitStream = platform::rx::Observable<platform::rx::Unit>;

  // Fires OnStartStage; the game screen calls it when it shows a stage.
  virtual void StartStage() = 0;
  // Fires OnFillInputField, asking the screen to fill in the answer.
  virtual void FillInputField() = 0;
  // Health + HealthForReward, saved.
  virtual void AddHealthForReward() = 0;
  virtual void UpdateLevelField() = 0;
  // Called after every edit of the field.
  virtual void ChangeLevelField() = 0;
  // Judges the current text of the field; a wrong answer is charged only when isLastStep.
  virtual void UpdateLevelStepStatus(bool isLastStep) = 0;

  // Play stages run from 1; steps from 0 within their stage.
  virtual int CurrentStageIndex() const = 0;
  virtual int CurrentStepIndex() const = 0;
  // Step numbers within their stage, from 1.
  virtual const std::vector<int>& MistakesClueNumber() const = 0;
  virtual const std::vector<int>& StartedClueNumbers() const = 0;
  virtual const std::vector<int>& CompletedClueNumbers() const = 0;

  virtual levels::LevelType LevelType() const = 0;
  virtual progress::LevelField& LevelField() = 0;
  // Null while no level can be played.
  virtual const level_choice::GameLevelPtr& CurrentLevelData() const = 0;
  // Empty while no level can be played.
  virtual const std::vector<levels::RemoteLevelStage>& CurrentLevelStages() const = 0;
  virtual const std::vector<levels::RemoteLevelStep>& CurrentStageSteps() const = 0;
  virtual const platform::rx::IReadOnlyReactiveProperty<StagePtr>& CurrentStage() const = 0;
  virtual const platform::rx::IReadOnlyReactiveProperty<StepPtr>& CurrentStep() const = 0;
  virtual const platform::rx::IReadOnlyReactiveProperty<int>& PlayerHealth() const = 0;

  // A level has been set up.
  virtual UnitStream OnLevelStart() const = 0;
  virtual UnitStream OnStartStage() const = 0;
  // The field was reset or must be redrawn.
  virtual UnitStream OnUpdateLevelField() const = 0;
  // The player edited the field.
  virtual UnitStream OnChangeLevelField() const = 0;
  // A non-empty submission has been judged, right or wrong.
  virtual UnitStream OnValidateLevelField() const = 0;
  // A step was solved and the next step of the same stage begins.
  virtual UnitStream OnLevelStepComplete() const = 0;
  // A wrong answer was charged.
  virtual UnitStream OnMistakeOnLevel() const = 0;
  // The last step of a stage was solved and the next stage begins.
  virtual UnitStream OnLevelStageComplete() const = 0;
  virtual UnitStream OnFillInputField() const = 0;
  // A step begins.
  virtual UnitStream OnClueStart() const = 0;
  // A step was solved.
  virtual UnitStream OnClueFinish() const = 0;
};

// Submissions and fills are judged only while the level is open: from its set-up to its win,
// or to its loss until an extra life; a quick booster or send after the end changes nothing.
class LevelProgressService final : public ILevelProgressService,
                                   public platform::core::IDisposable {
 public:
  using Interfaces = platform::di::Interfaces<ILevelProgressService>;

  // Empty submissions in a row after which a development build fills in the answer.
  static constexpr int kClicksToCheat = 3;

  static std::shared_ptr<LevelProgressService> Create(platform::di::Resolver& resolver);

  // The lose-popup closer and the language-change source may be null.
  LevelProgressService(std::shared_ptr<data::IDataProvider> dataProvider,
                       std::shared_ptr<IGameProgressService> gameProgressService,
                       std::shared_ptr<user_progress::IUserProgressService> userProgressService,
                       std::shared_ptr<ILosePopupCloser> losePopupCloser = nullptr,
                       std::shared_ptr<ILanguageChangeSource> languageChangeSource = nullptr);
  ~LevelProgressService() override;

  void Init() override;
  void Dispose() override;

  void StartStage() override { _onStartStage.OnNext(); }
  void FillInputField() override;
  void AddHealthForReward() override;
  void UpdateLevelField() override { _onUpdateLevelField.OnNext(); }
  void ChangeLevelField() override { _onChangeLevelField.OnNext(); }
  void UpdateLevelStepStatus(bool isLastStep) override;

  int CurrentStageIndex() const override { return _currentStageIndex; }
  int CurrentStepIndex() const override { return _currentStepIndex; }
  const std::vector<int>& MistakesClueNumber() const override { return _mistakesClueNumber; }
  const std::vector<int>& StartedClueNumbers() const override { return _startedClueNumbers; }
  const std::vector<int>& CompletedClueNumbers() const override { return _completedClueNumbers; }

  levels::LevelType LevelType() const override;
  progress::LevelField& LevelField() override { return _levelField; }
  const level_choice::GameLevelPtr& CurrentLevelData() const override { return _currentLevelData; }
  const std::vector<levels::RemoteLevelStage>& CurrentLevelStages() const override;
  const std::vector<levels::RemoteLevelStep>& CurrentStageSteps() const override;
  const platform::rx::IReadOnlyReactiveProperty<StagePtr>& CurrentStage() const override {
    return _currentStage;
  }
  const platform::rx::IReadOnlyReactiveProperty<StepPtr>& CurrentStep() const override {
    return _currentStep;
  }
  const platform::rx::IReadOnlyReactiveProperty<int>& PlayerHealth() const override {
    return _playerHealth;
  }

  UnitStream OnLevelStart() const override { return _onLevelStart.AsObservable(); }
  UnitStream OnStartStage() const override { return _onStartStage.AsObservable(); }
  UnitStream OnUpdateLevelField() const override { return _onUpdateLevelField.AsObservable(); }
  UnitStream OnChangeLevelField() const override { return _onChangeLevelField.AsObservable(); }
  UnitStream OnValidateLevelField() const override { return _onValidateLevelField.AsObservable(); }
  UnitStream OnLevelStepComplete() const override { return _onLevelStepComplete.AsObservable(); }
  UnitStream OnMistakeOnLevel() const override { return _onMistakeOnLevel.AsObservable(); }
  UnitStream OnLevelStageComplete() const override { return _onLevelStageComplete.AsObservable(); }
  UnitStream OnFillInputField() const override { return _onFillInputField.AsObservable(); }
  UnitStream OnClueStart() const override { return _onClueStart.AsObservable(); }
  UnitStream OnClueFinish() const override { return _onClueFinish.AsObservable(); }

 private:
  enum class LevelState { NoLevel, Open, Won, Lost };

  // continueLevel resumes the saved position when the saved health is above 0.
  void SetLevelData(bool continueLevel);
  void InitLevelField();
  void TrySetNextStep();
  void OnGetLife();
  void SetHealth(int health);
  StagePtr StageAt(int stage) const;
  StepPtr StepAt(int stage, int step) const;

  std::shared_ptr<data::IDataProvider> _dataProvider;
  std::shared_ptr<IGameProgressService> _gameProgressService;
  std::shared_ptr<user_progress::IUserProgressService> _userProgressService;
  std::shared_ptr<ILosePopupCloser> _losePopupCloser;
  std::shared_ptr<ILanguageChangeSource> _languageChangeSource;
  std::shared_ptr<const data::InitialPlayerStateData> _initialPlayerStateData;

  int _currentStageIndex = 1;
  int _currentStepIndex = 0;
  std::vector<int> _mistakesClueNumber;
  std::vector<int> _startedClueNumbers;
  std::vector<int> _completedClueNumbers;
  level_choice::GameLevelPtr _currentLevelData;
  progress::LevelField _levelField;
  LevelState _levelState = LevelState::NoLevel;
  int _clicksToCheat = 0;

  platform::rx::ReactiveProperty<StagePtr> _currentStage;
  platform::rx::ReactiveProperty<StepPtr> _currentStep;
  platform::rx::ReactiveProperty<int> _playerHealth;
  platform::rx::Subject<platform::rx::Unit> _onLevelStart;
  platform::rx::Subject<platform::rx::Unit> _onStartStage;
  platform::rx::Subject<platform::rx::Unit> _onUpdateLevelField;
  platform::rx::Subject<platform::rx::Unit> _onChangeLevelField;
  platform::rx::Subject<platform::rx::Unit> _onValidateLevelField;
  platform::rx::Subject<platform::rx::Unit> _onLevelStepComplete;
  platform::rx::Subject<platform::rx::Unit> _onMistakeOnLevel;
  platform::rx::Subject<platform::rx::Unit> _onLevelStageComplete;
  platform::rx::Subject<platform::rx::Unit> _onFillInputField;
  platform::rx::Subject<platform::rx::Unit> _onClueStart;
  platform::rx::Subject<platform::rx::Unit> _onClueFinish;

  // Subscriptions to the level sequence and the language change.
  platform::rx::CompositeDisposable _subscriptions;
};

}  // namespace game::progress
