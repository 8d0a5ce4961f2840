// Levels played through in logic, with no screen: letters and sends arrive as keyboard signals,
// a stand-in for the game screen's answer field reacts to the keyboard mode as the screen does,
// and the events of the level progress, the level sequence and the keyboard mode are checked in
// the order they happen. Also the restart roads: a level left mid-stage, a level just won.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/data/local_data_manger.hpp"
#include "game/levels/level_types.hpp"
#include "game/user_progress/user_progress_data.hpp"
#include "platform/core/content_folder.hpp"
#include "support/engine_fixture.hpp"
#include "support/play_world.hpp"

namespace {

using foundation::data::LocalDataManger;
using game::user_progress::UserProgressData;
using game::user_progress::UserProgressService;
using play_test::EventLog;
using play_test::LevelPlan;
using play_test::PlayWorld;
using play_test::ScreenDriver;
using play_test::WorldOptions;
using Names = std::vector<std::string>;

// The log is the first subscriber of every event, so each list is the order in which the level
// progress publishes; the keyboard mode's field clear (OnUpdateLevelField) runs inside the
// step or stage event it answers and comes after it here.
const Names kRightMidStage = {"Keyboard.OnLetterValidate",
                              "OnValidateLevelField",
                              "OnClueFinish",
                              "CurrentStep",
                              "OnClueStart",
                              "OnLevelStepComplete",
                              "OnUpdateLevelField"};
const Names kRightStageEnd = {"Keyboard.OnLetterValidate",
                              "OnValidateLevelField",
                              "OnClueFinish",
                              "CurrentStage",
                              "CurrentStep",
                              "OnClueStart",
                              "OnLevelStageComplete",
                              "OnUpdateLevelField"};
const Names kRightLevelEnd = {"Keyboard.OnLetterValidate", "OnValidateLevelField", "OnClueFinish",
                              "OnUpdateLevelField", "Sequence.OnLevelWin"};
const Names kWrong = {"Keyboard.OnLetterValidate", "PlayerHealth",       "CurrentStep",
                      "OnMistakeOnLevel",          "OnUpdateLevelField", "OnValidateLevelField"};
const Names kWrongOnTutorial = {"Keyboard.OnLetterValidate", "CurrentStep", "OnMistakeOnLevel",
                                "OnUpdateLevelField", "OnValidateLevelField"};
const Names kWrongLosing = {
    "Keyboard.OnLetterValidate", "PlayerHealth",       "CurrentStep",         "OnMistakeOnLevel",
    "Sequence.OnLevelLose",      "OnUpdateLevelField", "OnValidateLevelField"};
// Only the keyboard's own event: the level is not judged.
const Names kIgnoredSend = {"Keyboard.OnLetterValidate"};

Names Typed(size_t letters) {
  Names names;
  for (size_t i = 0; i < letters; ++i) {
    names.push_back("Keyboard.OnLetterAdded");
    names.push_back("OnChangeLevelField");
  }
  return names;
}

class ProgressPlaythrough : public testing_support::EngineTest {
 protected:
  ~ProgressPlaythrough() override { Quit(); }

  // A launch of the game: every service made anew from the saved files.
  void Launch(WorldOptions options = {}) {
    Quit();
    events = std::make_unique<EventLog>();
    world = std::make_unique<PlayWorld>(std::move(options),
                                        [this](PlayWorld& w) { events->Attach(w); });
    screen = std::make_unique<ScreenDriver>(*world);
  }
  void Quit() {
    screen.reset();
    world.reset();
    events.reset();
  }

  // A saved record at the start of a level, as a finished earlier level leaves it.
  static void SaveStartOfLevel(int levelIndex, int health = 3) {
    UserProgressData data;
    data.LevelIndex = levelIndex;
    data.PlayerHealth = health;
    LocalDataManger::Save(UserProgressService::kFileName, data.GetSerializedData());
  }

  // Deletes what the field holds, as a player does before typing a new attempt.
  void ClearField() {
    while (!world->Field().CurrentFieldValue.empty()) world->Backspace();
    events->Take();
  }

  // Types the answer letter by letter into the emptied field, then sends it; the events of
  // the send.
  Names Submit(const std::string& answer) {
    ClearField();
    world->Type(answer);
    EXPECT_EQ(events->Take(), Typed(answer.size())) << answer;
    world->Send();
    return events->Take();
  }

  // Plays every step of the level from the current one, checking the field, the saved
  // position and the events of each right answer.
  void SolveFromHere(const LevelPlan& plan) {
    auto answers = play_test::Answers(plan);
    bool riddle = plan.clueType.rfind("brain", 0) == 0;
    for (size_t s = world->level->CurrentStageIndex() - 1; s < answers.size(); ++s) {
      for (size_t t = world->level->CurrentStepIndex(); t < answers[s].size(); ++t) {
        SCOPED_TRACE("stage " + std::to_string(s + 1) + ", step " + std::to_string(t));
        auto& field = world->Field();
        EXPECT_EQ(field.TargetFieldValue, answers[s][t]);
        std::string start = t > 0 ? answers[s][t - 1] : s > 0 ? answers[s - 1].back() : "";
        if (s == 0 && t == 0 && !riddle) start = plan.introAnswer;
        EXPECT_EQ(field.StartFieldValue, start);
        // The keyboard mode empties the field at every level, step and stage start.
        EXPECT_EQ(field.CurrentFieldValue, "");

        bool stageEnd = t + 1 == answers[s].size();
        bool levelEnd = stageEnd && s + 1 == answers.size();
        EXPECT_EQ(Submit(answers[s][t]), levelEnd   ? kRightLevelEnd
                                         : stageEnd ? kRightStageEnd
                                                    : kRightMidStage);
        if (levelEnd) break;
        EXPECT_EQ(world->userProgress->LevelStageIndex(), world->level->CurrentStageIndex());
        EXPECT_EQ(world->userProgress->LevelStepIndex(), world->level->CurrentStepIndex());
      }
    }
  }

  // The entry point's set-up of the saved start of a level, a wrong answer, the field
  // emptied, then every step solved to the win.
  void PlayFromStartToWin(const LevelPlan& plan, int levelNumber) {
    bool tutorial = levelNumber == 1;
    EXPECT_EQ(events->Take(), (Names{"PlayerHealth", "CurrentStage", "CurrentStep", "OnLevelStart",
                                     "OnUpdateLevelField", "OnClueStart"}));
    EXPECT_EQ(world->game->CurrentLevelIndex(), levelNumber);
    EXPECT_EQ(world->game->CurrentLevelID(), plan.balance);
    EXPECT_EQ(world->game->LevelNumberInMap(), levelNumber);
    EXPECT_EQ(world->game->IsTutorial(), tutorial);
    EXPECT_EQ(world->level->CurrentLevelData(), world->levels->GetLevelDataByID(plan.balance));
    EXPECT_EQ(world->userProgress->LevelID(), plan.balance);
    EXPECT_EQ(world->level->PlayerHealth().Value(), 3);

    screen->BeginPlay();
    EXPECT_EQ(events->Take(), Names{"OnStartStage"});

    // A wrong answer first: the attempt stays in the field for editing.
    EXPECT_EQ(Submit("zz"), tutorial ? kWrongOnTutorial : kWrong);
    EXPECT_EQ(world->level->PlayerHealth().Value(), tutorial ? 3 : 2);
    EXPECT_EQ(world->userProgress->CurrentPlayerHealth(), tutorial ? 3 : 2);
    EXPECT_EQ(world->Field().CurrentFieldValue, "ZZ");
    EXPECT_EQ(world->level->MistakesClueNumber(), std::vector<int>{1});
    // Three backspaces: the third finds the field empty and changes nothing.
    for (int i = 0; i < 3; ++i) world->Backspace();
    EXPECT_EQ(events->Take(),
              (Names{"Keyboard.OnLetterRemoved", "OnChangeLevelField", "Keyboard.OnLetterRemoved",
                     "OnChangeLevelField", "Keyboard.OnLetterRemoved"}));

    SolveFromHere(plan);

    // The win advanced the saved level before it was announced; the sequence still reports
    // the won level until the next start.
    EXPECT_EQ(world->userProgress->LevelIndex(), levelNumber + 1);
    EXPECT_EQ(world->userProgress->LevelID(), -1);
    EXPECT_EQ(world->userProgress->LevelStageIndex(), 1);
    EXPECT_EQ(world->userProgress->LevelStepIndex(), 0);
    EXPECT_EQ(world->game->CurrentLevelIndex(), levelNumber);
    std::vector<int> steps;
    for (const auto& stage : plan.stages)
      for (size_t t = 0; t < stage.size(); ++t) steps.push_back(static_cast<int>(t) + 1);
    EXPECT_EQ(world->level->CompletedClueNumbers(), steps);
    EXPECT_EQ(world->level->StartedClueNumbers(), steps);
  }

  std::unique_ptr<EventLog> events;
  std::unique_ptr<PlayWorld> world;
  std::unique_ptr<ScreenDriver> screen;
};

struct LevelCase {
  const char* name;
  LevelPlan plan;
};

void PrintTo(const LevelCase& levelCase, std::ostream* os) {
  *os << levelCase.name;
}

class ProgressPlaythroughLevel : public ProgressPlaythrough,
                                 public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ProgressPlaythroughLevel, FromStartToWin) {
  const LevelPlan& plan = GetParam().plan;
  SaveStartOfLevel(plan.balance);
  Launch();
  PlayFromStartToWin(plan, plan.balance);
}

INSTANTIATE_TEST_SUITE_P(Levels, ProgressPlaythroughLevel,
                         ::testing::Values(LevelCase{"Tutorial", play_test::TutorialLevel()},
                                           LevelCase{"Quote", play_test::QuoteLevel()},
                                           LevelCase{"Decode", play_test::DecodeLevel()},
                                           LevelCase{"Riddle", play_test::RiddleLevel()}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ProgressPlaythrough, WinScreenStartsTheNextLevelFresh) {
  Launch();
  screen->BeginPlay();
  SolveFromHere(play_test::TutorialLevel());
  events->Take();

  // The win screen's next-level button.
  world->game->StartActualLevel();
  EXPECT_EQ(events->Take(), (Names{"Sequence.OnLevelStart", "CurrentStage", "CurrentStep",
                                   "OnLevelStart", "OnUpdateLevelField", "OnClueStart"}));
  EXPECT_EQ(world->game->CurrentLevelIndex(), 2);
  EXPECT_FALSE(world->game->IsTutorial());
  EXPECT_EQ(world->userProgress->LevelID(), 2);
  screen->BeginPlay();
  SolveFromHere(play_test::QuoteLevel());
  EXPECT_EQ(world->userProgress->LevelIndex(), 3);
}

TEST_F(ProgressPlaythrough, TutorialCostsNoHealth) {
  Launch();
  screen->BeginPlay();
  events->Take();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Submit("xyz"), kWrongOnTutorial) << i;
  EXPECT_EQ(world->level->PlayerHealth().Value(), 3);
  EXPECT_EQ(world->userProgress->CurrentPlayerHealth(), 3);
  // Still counted as mistakes.
  EXPECT_EQ(world->level->MistakesClueNumber(), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(ProgressPlaythrough, LossAtZeroHealthThenExtraLife) {
  SaveStartOfLevel(2);
  Launch();
  screen->BeginPlay();
  EXPECT_EQ(Submit("main"), kRightMidStage);
  EXPECT_EQ(Submit("mall"), kWrong);
  EXPECT_EQ(Submit("mast"), kWrong);
  EXPECT_EQ(Submit("malt"), kWrongLosing);
  EXPECT_EQ(world->level->PlayerHealth().Value(), 0);
  EXPECT_EQ(world->level->MistakesClueNumber(), (std::vector<int>{2, 2, 2}));

  // Lost: neither a send nor a booster fill is judged, even with the right answer typed.
  ClearField();
  world->Type("mail");
  events->Take();
  world->Send();
  EXPECT_EQ(events->Take(), kIgnoredSend);
  world->level->FillInputField();
  EXPECT_EQ(events->Take(), Names{});
  EXPECT_EQ(world->level->CurrentStepIndex(), 1);
  EXPECT_EQ(world->userProgress->LevelIndex(), 2);

  // The lose popup's extra life.
  world->game->GetLife();
  EXPECT_EQ(events->Take(), (Names{"Sequence.OnGetLife", "PlayerHealth"}));
  EXPECT_EQ(world->level->PlayerHealth().Value(), 3);
  EXPECT_EQ(world->userProgress->CurrentPlayerHealth(), 3);
  EXPECT_EQ(world->closer->hidden, 1);
  EXPECT_TRUE(world->closer->lastAnimate);

  // Play goes on from the same step; the typed answer is judged now.
  world->Send();
  EXPECT_EQ(events->Take(), kRightStageEnd);
  SolveFromHere(play_test::QuoteLevel());
  EXPECT_EQ(world->userProgress->LevelIndex(), 3);
}

TEST_F(ProgressPlaythrough, LosePopupRestartPlaysTheLevelAgainWithFullHealth) {
  // A level lost before the game was closed starts over with the record's health.
  SaveStartOfLevel(2, 0);
  Launch(WorldOptions{.player = {1, 2}});
  screen->BeginPlay();
  EXPECT_EQ(Submit("main"), kRightMidStage);
  EXPECT_EQ(Submit("xx"), kWrongLosing);

  world->game->StartActualLevel();
  EXPECT_EQ(events->Take(), (Names{"Sequence.OnLevelStart", "PlayerHealth", "CurrentStep",
                                   "OnLevelStart", "OnUpdateLevelField", "OnClueStart"}));
  EXPECT_EQ(world->level->PlayerHealth().Value(), 1);
  EXPECT_EQ(world->level->CurrentStepIndex(), 0);
  EXPECT_EQ(world->level->MistakesClueNumber(), std::vector<int>{});
  screen->BeginPlay();
  SolveFromHere(play_test::QuoteLevel());
}

TEST_F(ProgressPlaythrough, NothingIsJudgedBetweenTheWinAndTheNextLevel) {
  Launch();
  screen->BeginPlay();
  SolveFromHere(play_test::TutorialLevel());
  ASSERT_EQ(world->userProgress->LevelIndex(), 2);

  // A quick booster and send in the pause before the win screen.
  world->level->FillInputField();
  EXPECT_EQ(events->Take(), Names{});
  world->Type("fog");
  events->Take();
  world->Send();
  EXPECT_EQ(events->Take(), kIgnoredSend);
  EXPECT_EQ(world->userProgress->LevelIndex(), 2);
  EXPECT_EQ(world->userProgress->LevelStageIndex(), 1);
  EXPECT_EQ(world->userProgress->LevelStepIndex(), 0);

  world->game->StartActualLevel();
  events->Take();
  world->level->FillInputField();
  EXPECT_EQ(events->Take(), Names{"OnFillInputField"});
  world->Send();
  EXPECT_EQ(events->Take(), kRightMidStage);
}

TEST_F(ProgressPlaythrough, LevelLeftAtStageTwoStepOneResumesThere) {
  SaveStartOfLevel(2);
  Launch();
  screen->BeginPlay();
  EXPECT_EQ(Submit("main"), kRightMidStage);
  EXPECT_EQ(Submit("mail"), kRightStageEnd);
  EXPECT_EQ(Submit("tale"), kWrong);
  EXPECT_EQ(Submit("tail"), kRightMidStage);
  Quit();

  Launch();
  EXPECT_EQ(world->game->CurrentLevelIndex(), 2);
  EXPECT_EQ(world->game->CurrentLevelID(), 2);
  EXPECT_EQ(world->level->CurrentStageIndex(), 2);
  EXPECT_EQ(world->level->CurrentStepIndex(), 1);
  EXPECT_EQ(world->level->PlayerHealth().Value(), 2);
  EXPECT_EQ(world->level->StartedClueNumbers(), (std::vector<int>{1, 2}));
  EXPECT_EQ(world->level->CompletedClueNumbers(), std::vector<int>{1});
  EXPECT_EQ(world->level->CurrentStep().Value()->answer, "tall");
  EXPECT_EQ(world->Field().StartFieldValue, "tail");
  EXPECT_EQ(world->Field().TargetFieldValue, "tall");

  screen->BeginPlay();
  events->Take();
  EXPECT_EQ(Submit("tall"), kRightLevelEnd);
  EXPECT_EQ(world->userProgress->LevelIndex(), 3);
}

TEST_F(ProgressPlaythrough, LevelWonJustBeforeQuittingStartsTheNextOne) {
  SaveStartOfLevel(3);
  Launch();
  screen->BeginPlay();
  SolveFromHere(play_test::DecodeLevel());
  Quit();

  Launch();
  EXPECT_EQ(world->game->CurrentLevelIndex(), 4);
  EXPECT_EQ(world->game->CurrentLevelID(), 4);
  EXPECT_EQ(world->level->CurrentLevelData()->LevelType, game::levels::LevelType::brain_riddle);
  EXPECT_EQ(world->level->CurrentStageIndex(), 1);
  EXPECT_EQ(world->level->CurrentStepIndex(), 0);
  screen->BeginPlay();
  SolveFromHere(play_test::RiddleLevel());
}

// ---- The shipped levels ----

std::filesystem::path ContentDir() {
  return platform::core::ContentFolder();
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The plan of a parsed level: its answers by play stage, and the intro's last answer, which
// starts the first play stage.
LevelPlan PlanOf(const game::levels::GameLevel& level) {
  LevelPlan plan;
  plan.balance = level.LevelBalanceId;
  plan.clueType = game::levels::LevelTypeName(level.LevelType);
  const auto& stages = level.RemoteLevel->stages;
  plan.introAnswer = stages.front().steps.back().answer;
  for (size_t s = 1; s < stages.size(); ++s) {
    auto& steps = plan.stages.emplace_back();
    for (const auto& step : stages[s].steps) steps.emplace_back(step.answer.c_str());
  }
  return plan;
}

TEST_F(ProgressPlaythrough, ShippedLevelsFromStartToWin) {
  WorldOptions options;
  options.documentText = ReadText(ContentDir() / "levels" / "level_data.json");
  ASSERT_FALSE(options.documentText.empty()) << "no shipped level document in " << ContentDir();
  auto defaults = nlohmann::json::parse(ReadText(ContentDir() / "remote_defaults.json"));
  options.levelMap = defaults.at("level_map").at("LevelIds").get<std::vector<int>>();
  Launch(options);
  ASSERT_TRUE(world->levels->HasLevels());

  // The tutorial, then the first level of each kind on the map.
  std::vector<int> numbers = {1};
  bool quote = false;
  bool decode = false;
  bool riddle = false;
  for (size_t i = 1; i < options.levelMap.size(); ++i) {
    auto level = world->levels->GetLevelDataByID(options.levelMap[i]);
    ASSERT_TRUE(level) << options.levelMap[i];
    bool* seen = level->LevelType == game::levels::LevelType::quote    ? &quote
                 : level->LevelType == game::levels::LevelType::decode ? &decode
                                                                       : &riddle;
    if (*seen) continue;
    *seen = true;
    numbers.push_back(static_cast<int>(i) + 1);
  }
  ASSERT_EQ(numbers.size(), 4u);

  for (int number : numbers) {
    auto level = world->levels->GetLevelDataByID(options.levelMap[number - 1]);
    ASSERT_TRUE(level);
    SCOPED_TRACE("level " + std::to_string(number) + ", " +
                 game::levels::LevelTypeName(level->LevelType));
    LevelPlan plan = PlanOf(*level);
    SaveStartOfLevel(number);
    Launch(options);
    PlayFromStartToWin(plan, number);
  }
}

}  // namespace
