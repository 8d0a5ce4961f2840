#pragma once
// Stand-ins of the level services for the game screen's widget tests: a level progress and a
// level sequence whose state the test sets and whose events it fires, levels built from stage
// plans, and the game screen seen by the level header.

#include <memory>
#include <string>
#include <vector>

#include "game/levels/game_level.hpp"
#include "game/levels/remote_level.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/services/i_game_analytics_service.hpp"
#include "game_screen/widgets/level_header.hpp"
#include "platform/rx/reactive_property.hpp"
#include "platform/rx/subject.hpp"
#include "platform/task/task.hpp"

namespace game_screen_testing {

using game::level_choice::GameLevelPtr;
using game::levels::LevelType;
using platform::rx::Observable;
using platform::rx::Subject;
using platform::rx::Unit;

struct StepSpec {
  StepSpec(std::string answer, std::string text = "")
      : answer(std::move(answer)), text(std::move(text)) {}
  std::string answer;
  std::string text;
};

// A level from its intro text and its play stages; the intro step names the kind.
inline GameLevelPtr MakeLevel(LevelType type, const std::string& introText,
                              const std::vector<std::vector<StepSpec>>& stages, int balance = 7) {
  auto remote = std::make_shared<game::levels::RemoteLevel>();
  remote->balance = balance;
  remote->orderNum = balance;
  // The intro is step 0; play steps count from 1 through the whole level, as authored.
  int clue = 0;
  game::levels::RemoteLevelStage intro;
  game::levels::RemoteLevelStep introStep;
  introStep.stageNumber = 0;
  introStep.stepNumber = clue++;
  introStep.clueType = static_cast<game::levels::RuleInteractType>(
      static_cast<int>(game::levels::RuleInteractType::quote) + static_cast<int>(type));
  introStep.answer = "cat";
  introStep.text = introText;
  intro.steps.push_back(introStep);
  remote->stages.push_back(intro);
  for (size_t s = 0; s < stages.size(); ++s) {
    game::levels::RemoteLevelStage stage;
    for (const auto& spec : stages[s]) {
      game::levels::RemoteLevelStep step;
      step.stageNumber = static_cast<int>(s + 1);
      step.stepNumber = clue++;
      step.answer = spec.answer;
      step.text = spec.text;
      stage.steps.push_back(step);
    }
    remote->stages.push_back(stage);
  }
  return std::make_shared<const game::levels::GameLevel>(remote);
}

class FakeLevelProgress final : public game::progress::ILevelProgressService {
 public:
  using StagePtr = game::progress::StagePtr;
  using StepPtr = game::progress::StepPtr;

  // Plays the level from its first play stage: the stage and step properties and indices follow.
  void SetLevel(GameLevelPtr level) {
    level_ = std::move(level);
    GoTo(1, 0);
  }
  // Moves to a stage and step of the level without announcing anything but the properties.
  void GoTo(int stage, int step) {
    stageIndex_ = stage;
    stepIndex_ = step;
    const auto& stages = CurrentLevelStages();
    if (stage >= 0 && stage < static_cast<int>(stages.size())) {
      auto& steps = stages[static_cast<size_t>(stage)].steps;
      currentStage_.SetValue(StagePtr(level_, &stages[static_cast<size_t>(stage)]));
      if (step >= 0 && step < static_cast<int>(steps.size()))
        currentStep_.SetValue(StepPtr(level_, &steps[static_cast<size_t>(step)]));
    }
  }

  void FireLevelStart() { onLevelStart_.OnNext(); }
  void FireStartStage() { onStartStage_.OnNext(); }
  void FireStepComplete() { onLevelStepComplete_.OnNext(); }
  void FireStageComplete() { onLevelStageComplete_.OnNext(); }
  void SetHealth(int health) { playerHealth_.SetValue(health); }

  void Init() override {}
  void StartStage() override { onStartStage_.OnNext(); }
  void FillInputField() override {
    ++fills;
    onFillInputField_.OnNext();
  }
  void AddHealthForReward() override {}
  void UpdateLevelField() override {}
  void ChangeLevelField() override {}
  void UpdateLevelStepStatus(bool) override {}

  int CurrentStageIndex() const override { return stageIndex_; }
  int CurrentStepIndex() const override { return stepIndex_; }
  const std::vector<int>& MistakesClueNumber() const override { return none_; }
  const std::vector<int>& StartedClueNumbers() const override { return none_; }
  const std::vector<int>& CompletedClueNumbers() const override { return none_; }

  game::levels::LevelType LevelType() const override {
    return level_ ? level_->LevelType : game::levels::LevelType::quote;
  }
  game::progress::LevelField& LevelField() override { return field_; }
  const GameLevelPtr& CurrentLevelData() const override { return level_; }
  const std::vector<game::levels::RemoteLevelStage>& CurrentLevelStages() const override {
    return level_ && level_->RemoteLevel ? level_->RemoteLevel->stages : noStages_;
  }
  const std::vector<game::levels::RemoteLevelStep>& CurrentStageSteps() const override {
    const auto& stages = CurrentLevelStages();
    if (stageIndex_ < 0 || stageIndex_ >= static_cast<int>(stages.size())) return noSteps_;
    return stages[static_cast<size_t>(stageIndex_)].steps;
  }
  const platform::rx::IReadOnlyReactiveProperty<StagePtr>& CurrentStage() const override {
    return currentStage_;
  }
  const platform::rx::IReadOnlyReactiveProperty<StepPtr>& CurrentStep() const override {
    return currentStep_;
  }
  const platform::rx::IReadOnlyReactiveProperty<int>& PlayerHealth() const override {
    return playerHealth_;
  }

  UnitStream OnLevelStart() const override { return onLevelStart_.AsObservable(); }
  UnitStream OnStartStage() const override { return onStartStage_.AsObservable(); }
  UnitStream OnUpdateLevelField() const override { return never_.AsObservable(); }
  UnitStream OnChangeLevelField() const override { return never_.AsObservable(); }
  UnitStream OnValidateLevelField() const override { return never_.AsObservable(); }
  UnitStream OnLevelStepComplete() const override { return onLevelStepComplete_.AsObservable(); }
  UnitStream OnMistakeOnLevel() const override { return never_.AsObservable(); }
  UnitStream OnLevelStageComplete() const override { return onLevelStageComplete_.AsObservable(); }
  UnitStream OnFillInputField() const override { return onFillInputField_.AsObservable(); }
  UnitStream OnClueStart() const override { return never_.AsObservable(); }
  UnitStream OnClueFinish() const override { return never_.AsObservable(); }

  int fills = 0;

 private:
  GameLevelPtr level_;
  int stageIndex_ = 1;
  int stepIndex_ = 0;
  game::progress::LevelField field_;
  std::vector<int> none_;
  std::vector<game::levels::RemoteLevelStage> noStages_;
  std::vector<game::levels::RemoteLevelStep> noSteps_;
  platform::rx::ReactiveProperty<StagePtr> currentStage_;
  platform::rx::ReactiveProperty<StepPtr> currentStep_;
  platform::rx::ReactiveProperty<int> playerHealth_{3};
  Subject<Unit> onLevelStart_, onStartStage_, onLevelStepComplete_, onLevelStageComplete_,
      onFillInputField_, never_;
};

class FakeGameProgress final : public game::progress::IGameProgressService {
 public:
  void FireLevelStart() { onLevelStart_.OnNext(); }
  void FireLevelWin() { onLevelWin_.OnNext(); }
  void FireLevelLose() { onLevelLose_.OnNext(); }

  void Init() override {}
  void WinLevel() override {}
  void LoseLevel() override {}
  void GetLife() override {}
  void StartPreviousLevel() override {}
  void StartNextLevel() override {}
  void StartActualLevel() override {}
  void UnmarkFirstLevelInSession() override {
    ++unmarks;
    firstLevelInSession = false;
  }

  int CurrentLevelIndex() const override { return levelIndex; }
  int LevelNumberInMap() const override { return levelIndex - 1; }
  int CurrentLevelID() const override { return levelIndex; }
  bool IsTutorial() const override { return levelIndex == 1; }
  bool IsFirstLevelInSession() const override { return firstLevelInSession; }
  const platform::rx::IReadOnlyReactiveProperty<GameLevelPtr>& CurrentLevelData() const override {
    return level_;
  }
  Observable<Unit> OnLevelStart() const override { return onLevelStart_.AsObservable(); }
  Observable<Unit> OnLevelWin() const override { return onLevelWin_.AsObservable(); }
  Observable<Unit> OnLevelLose() const override { return onLevelLose_.AsObservable(); }
  Observable<Unit> OnGetLife() const override { return never_.AsObservable(); }

  int levelIndex = 2;
  bool firstLevelInSession = true;
  int unmarks = 0;

 private:
  platform::rx::ReactiveProperty<GameLevelPtr> level_;
  Subject<Unit> onLevelStart_, onLevelWin_, onLevelLose_, never_;
};

// The game screen as the level header sees it.
class FakeGamePanelScreen final : public game_screen::widgets::IGamePanelScreen {
 public:
  FakeGamePanelScreen(std::shared_ptr<game::progress::ILevelProgressService> level,
                      std::shared_ptr<game::progress::IGameProgressService> game)
      : level_(std::move(level)), game_(std::move(game)) {}
  std::shared_ptr<game::progress::ILevelProgressService> LevelProgressService() const override {
    return level_;
  }
  std::shared_ptr<game::progress::IGameProgressService> GameProgressService() const override {
    return game_;
  }

 private:
  std::shared_ptr<game::progress::ILevelProgressService> level_;
  std::shared_ptr<game::progress::IGameProgressService> game_;
};

// Records the booster events; the other events are not the widgets' business.
class RecordingAnalytics final : public game::services::IGameAnalyticsService {
 public:
  void app_login(int, std::string, std::string) override {}
  void g_start_level(std::string) override {}
  void g_fail_level(std::string) override {}
  void g_finish_level() override {}
  void booster_used(int clue_number) override { boosterUsed.push_back(clue_number); }
  void g_second_chance_action(std::string) override {}
  void g_tutorial_step(std::string, int, bool, int) override {}
  void g_rateus_shown() override {}
  void g_rateus_viewed(bool) override {}
  void g_rareCategory_show(bool) override {}
  void skip_rare_level() override {}
  std::vector<int> boosterUsed;
};

// Rewarded videos that end when the test says how.
class ScriptedAds final : public game::services::IGameAdsService {
 public:
  void ShowBanner() override {}
  platform::task::Task<bool> ShowInterstitialAsync(std::string) override { co_return false; }
  platform::task::Task<bool> ShowRewardedAsync(std::string placement) override {
    placements.push_back(placement);
    pending = platform::task::TaskCompletionSource<bool>();
    return pending.GetTask();
  }
  void CHEAT_SetAdsEnabled(bool) override {}
  void Finish(bool rewarded) { pending.TrySetResult(rewarded); }

  std::vector<std::string> placements;
  platform::task::TaskCompletionSource<bool> pending;
};

}  // namespace game_screen_testing
