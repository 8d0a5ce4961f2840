// The in-level progression on its own, with the keyboard mode idle ("classic"), so the field
// keeps the start texts that the set-up prepares: start texts per kind, letter case, the
// development-build fill, submissions that are not the last step, saved positions out of
// range, the clue lists of a resumed level, the extra health and the language redraw.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/data/local_data_manger.hpp"
#include "game/user_progress/user_progress_data.hpp"
#include "support/engine_fixture.hpp"
#include "support/play_world.hpp"

namespace {

using foundation::data::LocalDataManger;
using game::user_progress::UserProgressData;
using game::user_progress::UserProgressService;
using play_test::EventLog;
using play_test::LevelPlan;
using play_test::PlayWorld;
using play_test::WorldOptions;
using Names = std::vector<std::string>;

// A quote level whose first play stage has four steps, for resumed positions deep in a stage.
LevelPlan LongStageLevel() {
  return {2,
          "quote",
          "ant",
          "<s0>a</s0> <s1>b</s1> <s2>c</s2>",
          {{{"and"}, {"end"}, {"lend"}, {"land"}}, {{"sand"}, {"said"}}}};
}

WorldOptions Classic() {
  WorldOptions options;
  options.gameMode = "classic";
  options.documentText =
      play_test::DocumentText({play_test::TutorialLevel(), LongStageLevel(),
                               play_test::DecodeLevel(), play_test::RiddleLevel()});
  return options;
}

void SaveProgress(const UserProgressData& data) {
  LocalDataManger::Save(UserProgressService::kFileName, data.GetSerializedData());
}

UserProgressData At(int levelIndex, int stage, int step, int health) {
  UserProgressData data;
  data.LevelIndex = levelIndex;
  data.LevelStageIndex = stage;
  data.LevelStepIndex = step;
  data.PlayerHealth = health;
  return data;
}

class ProgressLevel : public testing_support::EngineTest {
 protected:
  ~ProgressLevel() override {
    world.reset();
    events.reset();
  }

  void Launch(WorldOptions options = Classic()) {
    world.reset();
    events = std::make_unique<EventLog>();
    world = std::make_unique<PlayWorld>(std::move(options),
                                        [this](PlayWorld& w) { events->Attach(w); });
    events->Take();
  }

  // What the classic game screen would do: put the text into the field and submit it.
  Names Submit(const std::string& text, bool isLastStep = true) {
    world->Field().CurrentFieldValue = text;
    world->level->UpdateLevelStepStatus(isLastStep);
    return events->Take();
  }

  std::unique_ptr<EventLog> events;
  std::unique_ptr<PlayWorld> world;
};

TEST_F(ProgressLevel, StartTextsByKind) {
  struct Case {
    int level;
    std::string start;
  };
  // Quote and decode levels start from the intro's answer; riddle fields start empty.
  for (const Case& c : {Case{2, "ant"}, Case{3, "xqzw"}, Case{4, ""}}) {
    SaveProgress(At(c.level, 1, 0, 3));
    Launch();
    EXPECT_EQ(world->Field().StartFieldValue, c.start) << c.level;
    EXPECT_EQ(world->Field().CurrentFieldValue, c.start) << c.level;
  }
}

TEST_F(ProgressLevel, AdvanceStartsTheNextStepFromTheSolvedAnswer) {
  SaveProgress(At(4, 1, 0, 3));
  Launch();
  // Riddle levels too: only the set-up leaves a riddle field empty.
  Submit("piano");
  EXPECT_EQ(world->Field().StartFieldValue, "piano");
  EXPECT_EQ(world->Field().CurrentFieldValue, "piano");
  EXPECT_EQ(world->Field().TargetFieldValue, "organ");
  Submit("organ");
  EXPECT_EQ(world->Field().StartFieldValue, "organ");
  EXPECT_EQ(world->Field().TargetFieldValue, "map");
  EXPECT_EQ(world->level->CurrentStage().Value().get(),
            world->level->CurrentLevelStages().data() + 2);
}

TEST_F(ProgressLevel, SettingUpALevelSavesTheRecordOnce) {
  // Resumed mid-stage, and a level started afresh, with a position to reset.
  SaveProgress(At(2, 1, 2, 2));
  Launch();
  auto file = engine->App().persistent_data_path + "/" + UserProgressService::kFileName + ".dat";
  auto saves = [&] { return engine->Disk().Counts(file).saves; };

  size_t before = saves();
  world->game->StartActualLevel();
  EXPECT_EQ(saves() - before, 1u);
  EXPECT_EQ(world->level->CurrentStepIndex(), 0);

  // The one save holds the whole set-up.
  auto stored = UserProgressData::Parse(*LocalDataManger::Load(UserProgressService::kFileName));
  EXPECT_EQ(stored.LevelID, 2);
  EXPECT_EQ(stored.LevelIndex, 2);
  EXPECT_EQ(stored.LevelStageIndex, 1);
  EXPECT_EQ(stored.LevelStepIndex, 0);
  EXPECT_EQ(stored.PlayerHealth, 3);

  // Finishing a stage moves stage and step in one save too.
  Submit("and");
  Submit("end");
  Submit("lend");
  before = saves();
  Submit("land");
  EXPECT_EQ(saves() - before, 1u);
  stored = UserProgressData::Parse(*LocalDataManger::Load(UserProgressService::kFileName));
  EXPECT_EQ(stored.LevelStageIndex, 2);
  EXPECT_EQ(stored.LevelStepIndex, 0);
}

TEST_F(ProgressLevel, LetterCaseDoesNotMatter) {
  SaveProgress(At(2, 1, 0, 3));
  Launch();
  Submit("AnD");
  EXPECT_EQ(world->level->CurrentStepIndex(), 1);
  EXPECT_EQ(world->level->PlayerHealth().Value(), 3);
}

TEST_F(ProgressLevel, WrongAnswerPutsTheStartTextBack) {
  SaveProgress(At(2, 1, 1, 3));
  Launch();
  Submit("bend");
  EXPECT_EQ(world->Field().CurrentFieldValue, "and");
  EXPECT_EQ(world->level->MistakesClueNumber(), std::vector<int>{2});
}

TEST_F(ProgressLevel, AWrongAnswerThatIsNotTheLastStepCostsNothing) {
  SaveProgress(At(2, 1, 0, 3));
  Launch();
  EXPECT_EQ(Submit("xyz", false), (Names{"OnUpdateLevelField", "OnValidateLevelField"}));
  EXPECT_EQ(world->level->PlayerHealth().Value(), 3);
  EXPECT_EQ(world->level->MistakesClueNumber(), std::vector<int>{});
  EXPECT_EQ(world->Field().CurrentFieldValue, "xyz");
}

TEST_F(ProgressLevel, EmptySubmissionsFillTheAnswerOnlyInDevelopmentBuilds) {
  struct Case {
    bool debugBuild;
    // After each of six submissions, in order: empty, empty, empty, empty, "x", empty.
    std::vector<Names> events;
  };
  const Names fill = {"OnFillInputField"};
  const Names judged = {"PlayerHealth", "CurrentStep", "OnMistakeOnLevel", "OnUpdateLevelField",
                        "OnValidateLevelField"};
  const std::vector<Case> cases = {
      {false, {{}, {}, {}, {}, judged, {}}},
      // The third empty one fills, and every further one until a non-empty one resets.
      {true, {{}, {}, fill, fill, judged, {}}},
  };
  for (const Case& c : cases) {
    SaveProgress(At(2, 1, 0, 3));
    engine->App().is_debug_build = c.debugBuild;
    Launch();
    const std::vector<std::string> texts = {"", "", "", "", "x", ""};
    for (size_t i = 0; i < texts.size(); ++i)
      EXPECT_EQ(Submit(texts[i]), c.events[i]) << "debug " << c.debugBuild << ", submission " << i;
  }
}

TEST_F(ProgressLevel, SavedPositionsOutOfRangeStartTheLevelOver) {
  struct Case {
    int stage;
    int step;
    int expectedStage;
    int expectedStep;
  };
  // The level has play stages 1 and 2, with four and two steps.
  for (const Case& c :
       {Case{3, 1, 1, 0}, Case{9, 3, 1, 0}, Case{2, 2, 2, 0}, Case{1, 4, 1, 0}, Case{1, 3, 1, 3}}) {
    SaveProgress(At(2, c.stage, c.step, 2));
    Launch();
    SCOPED_TRACE(std::to_string(c.stage) + "/" + std::to_string(c.step));
    EXPECT_EQ(world->level->CurrentStageIndex(), c.expectedStage);
    EXPECT_EQ(world->level->CurrentStepIndex(), c.expectedStep);
    EXPECT_EQ(world->userProgress->LevelStageIndex(), c.expectedStage);
    EXPECT_EQ(world->userProgress->LevelStepIndex(), c.expectedStep);
    EXPECT_EQ(world->level->PlayerHealth().Value(), 2);
  }
}

TEST_F(ProgressLevel, ALevelLostBeforeQuittingStartsOverWithFullHealth) {
  SaveProgress(At(2, 1, 2, 0));
  Launch();
  EXPECT_EQ(world->level->CurrentStageIndex(), 1);
  EXPECT_EQ(world->level->CurrentStepIndex(), 0);
  EXPECT_EQ(world->level->PlayerHealth().Value(), 3);
  EXPECT_EQ(world->userProgress->CurrentPlayerHealth(), 3);
}

TEST_F(ProgressLevel, AResumedLevelListsTheStepsBegunAndSolved) {
  SaveProgress(At(2, 1, 2, 3));
  Launch();
  EXPECT_EQ(world->level->StartedClueNumbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(world->level->CompletedClueNumbers(), (std::vector<int>{1, 2}));
  EXPECT_EQ(world->Field().StartFieldValue, "end");
  EXPECT_EQ(world->Field().TargetFieldValue, "lend");
  // The level's own id is saved with the position.
  EXPECT_EQ(world->userProgress->LevelID(), 2);
}

TEST_F(ProgressLevel, StageInTheMiddleOfTheLevelStartsWithTheLastAnswerOfTheStageBefore) {
  SaveProgress(At(2, 2, 0, 3));
  Launch();
  EXPECT_EQ(world->Field().StartFieldValue, "land");
  EXPECT_EQ(world->level->StartedClueNumbers(), std::vector<int>{1});
  EXPECT_EQ(world->level->CompletedClueNumbers(), std::vector<int>{});
}

TEST_F(ProgressLevel, ExtraHealthAddsWithoutABound) {
  SaveProgress(At(2, 1, 0, 3));
  Launch();
  world->level->AddHealthForReward();
  world->level->AddHealthForReward();
  EXPECT_EQ(world->level->PlayerHealth().Value(), 9);
  EXPECT_EQ(world->userProgress->CurrentPlayerHealth(), 9);
}

TEST_F(ProgressLevel, LanguageChangeRedrawsTheField) {
  auto language = std::make_shared<play_test::FakeLanguageSource>();
  WorldOptions options = Classic();
  options.language = language;
  Launch(options);
  language->changed.Invoke();
  EXPECT_EQ(events->Take(), Names{"OnUpdateLevelField"});
  // Disposal ends every subscription.
  world->level->Dispose();
  language->changed.Invoke();
  world->game->StartActualLevel();
  EXPECT_EQ(events->Take(), Names{"Sequence.OnLevelStart"});
}

TEST_F(ProgressLevel, ExtraLifeWithoutAScreenServiceStillRestoresHealth) {
  SaveProgress(At(2, 1, 0, 1));
  WorldOptions options = Classic();
  options.player = {1, 5};
  Launch(options);
  Submit("no");
  ASSERT_EQ(world->level->PlayerHealth().Value(), 0);
  // A level progress made without the lose-popup closer.
  game::progress::LevelProgressService alone(world->data, world->game, world->userProgress);
  alone.Init();
  ASSERT_EQ(alone.PlayerHealth().Value(), 1);
  world->game->GetLife();
  EXPECT_EQ(alone.PlayerHealth().Value(), 5);
  EXPECT_EQ(world->closer->hidden, 1);
}

}  // namespace
