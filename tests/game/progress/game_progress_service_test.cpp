// The level sequence: skipping levels that cannot be played with the exact log lines, the
// launches on which no level can be played at all, advancing and stepping back (rare levels
// among them), and what listeners see of the current level.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/data/local_data_manger.hpp"
#include "game/user_progress/user_progress_data.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/engine_fixture.hpp"
#include "support/play_world.hpp"

namespace {

using foundation::data::LocalDataManger;
using game::user_progress::UserProgressData;
using game::user_progress::UserProgressService;
using platform::core::LogLevel;
using play_test::EventLog;
using play_test::LevelPlan;
using play_test::PlayWorld;
using play_test::WorldOptions;
using Names = std::vector<std::string>;

// Only the intro: no play stage.
LevelPlan OneStageLevel(int balance) {
  return {balance, "quote", "a", "<s0>a</s0>", {}};
}
// Two stage texts for three stages: stage 2 would have no start text.
LevelPlan FewTextsLevel(int balance) {
  return {balance, "quote", "a", "<s0>a</s0><s1>b</s1>", {{{"x"}}, {{"y"}}}};
}
// Blank mark-up parses to nothing.
LevelPlan UnparsedLevel(int balance) {
  return {balance, "quote", "a", "   ", {{{"x"}}}};
}
// One stage text for two play stages: the clue panel would have nothing to show in stage 2.
LevelPlan ShortRiddleLevel(int balance) {
  return {balance, "brain_find", "", "", {{{"a", "<s><t>t</t></s>"}}, {{"b"}}}};
}
// A riddle needs no start texts, only a stage text for each play stage.
LevelPlan FullRiddleLevel(int balance) {
  return {balance, "brain_find", "", "", {{{"a", "<s><t>t</t></s>"}}, {{"b", "<s><t>u</t></s>"}}}};
}

void SaveLevelIndex(int levelIndex, int levelID = -1) {
  UserProgressData data;
  data.LevelIndex = levelIndex;
  data.LevelID = levelID;
  LocalDataManger::Save(UserProgressService::kFileName, data.GetSerializedData());
}

class ProgressSequence : public testing_support::EngineTest {
 protected:
  ~ProgressSequence() override {
    world.reset();
    events.reset();
  }
  void Launch(WorldOptions options = {}) {
    world.reset();
    events = std::make_unique<EventLog>();
    world = std::make_unique<PlayWorld>(std::move(options),
                                        [this](PlayWorld& w) { events->Attach(w); });
    events->Take();
  }

  std::unique_ptr<EventLog> events;
  std::unique_ptr<PlayWorld> world;
};

TEST_F(ProgressSequence, SkipsLevelsThatCannotBePlayed) {
  WorldOptions options;
  options.documentText =
      play_test::DocumentText({OneStageLevel(5), FewTextsLevel(6), UnparsedLevel(7),
                               ShortRiddleLevel(9), play_test::QuoteLevel(), FullRiddleLevel(8)});
  options.levelMap = {5, 6, 7, 9, 99, 2, 8};
  Launch(options);

  EXPECT_EQ(log->Messages(LogLevel::Error),
            (Names{"Level with id 5 is invalid!", "Level with id 6 is invalid!",
                   "Level with id 7 is invalid!", "Level with id 9 is invalid!",
                   "Level with id 99 not found!"}));
  // Each skipped level counts as done.
  EXPECT_EQ(world->game->CurrentLevelIndex(), 6);
  EXPECT_EQ(world->game->CurrentLevelID(), 2);
  EXPECT_EQ(world->game->LevelNumberInMap(), 6);
  EXPECT_EQ(world->userProgress->LevelIndex(), 6);
  EXPECT_EQ(platform::prefs::PlayerPrefs::GetInt("last_level_pos"), 6);
  EXPECT_EQ(world->level->CurrentLevelData(), world->levels->GetLevelDataByID(2));

  log->Clear();
  world->game->WinLevel();
  world->game->StartActualLevel();
  EXPECT_EQ(world->game->CurrentLevelID(), 8);
  EXPECT_EQ(world->level->CurrentLevelData()->LevelType, game::levels::LevelType::brain_find);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(ProgressSequence, GivesUpAfterAHundredLevelsInARow) {
  WorldOptions options;
  options.documentText = play_test::DocumentText({OneStageLevel(5), play_test::QuoteLevel()});
  options.levelMap = std::vector<int>(150, 5);
  options.levelMap.back() = 2;
  Launch(options);

  Names errors = log->Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 101u);
  EXPECT_EQ(errors.front(), "Level with id 5 is invalid!");
  EXPECT_EQ(errors[99], "Level with id 5 is invalid!");
  EXPECT_EQ(errors.back(), "No level can be played: 100 levels in a row cannot be played!");
  EXPECT_EQ(world->userProgress->LevelIndex(), 101);
  EXPECT_EQ(world->game->CurrentLevelData().Value(), nullptr);
  EXPECT_EQ(world->level->CurrentLevelData(), nullptr);
}

struct NoLevelCase {
  const char* name;
  WorldOptions options;
  Names warnings;
  Names errors;
  // The id the map names for the level number, found or not.
  int levelID;
};

class ProgressSequenceNoLevel : public ProgressSequence,
                                public ::testing::WithParamInterface<NoLevelCase> {};

void PrintTo(const NoLevelCase& c, std::ostream* os) {
  *os << c.name;
}

TEST_P(ProgressSequenceNoLevel, NothingAdvancesAndNothingIsPlayed) {
  SaveLevelIndex(3);
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch + 1));
    log->Clear();
    Launch(GetParam().options);
    EXPECT_EQ(log->Messages(LogLevel::Warning), GetParam().warnings);
    EXPECT_EQ(log->Messages(LogLevel::Error), GetParam().errors);
    EXPECT_EQ(world->userProgress->LevelIndex(), 3);
    EXPECT_EQ(world->game->CurrentLevelIndex(), 3);
    EXPECT_EQ(world->game->CurrentLevelID(), GetParam().levelID);
    EXPECT_EQ(world->game->CurrentLevelData().Value(), nullptr);

    // The level progress copes: no level, no stage, nothing judged, nothing filled.
    EXPECT_EQ(world->level->CurrentLevelData(), nullptr);
    EXPECT_TRUE(world->level->CurrentLevelStages().empty());
    EXPECT_TRUE(world->level->CurrentStageSteps().empty());
    EXPECT_EQ(world->level->CurrentStep().Value(), nullptr);
    world->Type("abc");
    world->Send();
    world->level->FillInputField();
    // A restart button finds nothing to start either.
    world->game->StartActualLevel();
    Names seen = events->Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "OnValidateLevelField"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "OnFillInputField"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Sequence.OnLevelStart"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "OnLevelStart"), 0);
  }
}

WorldOptions Without(bool document, bool map, std::string locale = "EN",
                     std::vector<int> levelMap = {1, 2, 3, 4}) {
  WorldOptions options;
  options.withDocument = document;
  options.withLevelMap = map;
  options.levelMap = std::move(levelMap);
  options.documentText = play_test::DocumentText(play_test::SampleLevels(), locale);
  return options;
}

WorldOptions EmptyEnglishList() {
  WorldOptions options;
  options.documentText = play_test::DocumentText({});
  return options;
}

const Names kNoList = {"Not found levels for locale EN!",
                       "No level can be played: the level list is empty!"};
const Names kNoId = {"No level can be played: the level map holds no level id!"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressSequenceNoLevel,
    ::testing::Values(NoLevelCase{"NoDocument", Without(false, true), {}, kNoList, 3},
                      NoLevelCase{"NoEnglishEntry", Without(true, true, "en"), {}, kNoList, 3},
                      NoLevelCase{"EmptyEnglishList", EmptyEnglishList(), {}, kNoList, 3},
                      NoLevelCase{"EmptyMap", Without(true, true, "EN", {}), {}, kNoId, -1},
                      NoLevelCase{"NoMap",
                                  Without(true, false),
                                  {"Level map is missing; it counts as empty"},
                                  kNoId,
                                  -1}),
    [](const ::testing::TestParamInfo<NoLevelCase>& info) { return std::string(info.param.name); });

TEST_F(ProgressSequence, ASavedLevelStillPlaysWithAnEmptyMap) {
  SaveLevelIndex(3, 2);
  Launch(Without(true, true, "EN", {}));
  EXPECT_EQ(world->game->CurrentLevelID(), 2);
  EXPECT_EQ(world->game->LevelNumberInMap(), -1);
  EXPECT_NE(world->level->CurrentLevelData(), nullptr);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(ProgressSequence, WinAdvancesBeforeItIsAnnounced) {
  SaveLevelIndex(2);
  Launch();
  int savedAtWin = 0;
  int reportedAtWin = 0;
  auto subscription = world->game->OnLevelWin().Subscribe([&] {
    savedAtWin = world->userProgress->LevelIndex();
    reportedAtWin = world->game->CurrentLevelIndex();
  });
  world->game->WinLevel();
  EXPECT_EQ(savedAtWin, 3);
  EXPECT_EQ(reportedAtWin, 2);
  EXPECT_EQ(world->game->CurrentLevelID(), 2);
}

TEST_F(ProgressSequence, StartActualLevelAnnouncesTheSameLevelAgain) {
  SaveLevelIndex(2);
  Launch();
  int heard = 0;
  auto subscription = world->game->CurrentLevelData().AsObservable().Skip(1).Subscribe(
      [&](const game::level_choice::GameLevelPtr&) { ++heard; });
  world->game->StartActualLevel();
  world->game->StartActualLevel();
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(events->Take().front(), "Sequence.OnLevelStart");
}

TEST_F(ProgressSequence, NextAndPreviousLevels) {
  Launch();
  EXPECT_TRUE(world->game->IsTutorial());
  EXPECT_TRUE(world->game->IsFirstLevelInSession());
  world->game->StartPreviousLevel();
  EXPECT_EQ(world->game->CurrentLevelIndex(), 1);
  world->game->StartNextLevel();
  world->game->StartNextLevel();
  EXPECT_EQ(world->game->CurrentLevelIndex(), 3);
  EXPECT_FALSE(world->game->IsTutorial());
  world->game->StartPreviousLevel();
  EXPECT_EQ(world->game->CurrentLevelIndex(), 2);
  EXPECT_EQ(world->game->CurrentLevelID(), 2);
  world->game->UnmarkFirstLevelInSession();
  EXPECT_FALSE(world->game->IsFirstLevelInSession());
}

TEST_F(ProgressSequence, RareLevelRoad) {
  WorldOptions options;
  auto levels = play_test::SampleLevels();
  LevelPlan rare = play_test::QuoteLevel();
  rare.balance = 1001;
  levels.push_back(rare);
  options.documentText = play_test::DocumentText(levels);
  options.rare = game::data::RareLevelSettings{.Enabled = true,
                                               .LevelMin = 1,
                                               .LevelMax = 99,
                                               .IntervalsInBaseLevels = {1},
                                               .LevelIds = {1001, 1002}};
  SaveLevelIndex(3);
  Launch(options);
  std::vector<bool> activity;
  std::vector<bool> dark;
  auto a =
      world->rare->onRareLevelActivityChanged.Subscribe([&](bool on) { activity.push_back(on); });
  auto d = world->darkMode->onDarkModeStatusChanged.Subscribe([&](bool on) { dark.push_back(on); });
  EXPECT_FALSE(world->levels->IsRareLevel());

  // The win screen offers the due rare level and the player takes it.
  int id = -1;
  int index = -1;
  ASSERT_TRUE(world->rare->IsRareLevelReady(id, index));
  EXPECT_EQ(id, 1001);
  world->rare->ActivateRareLevel(id);
  world->game->StartActualLevel();
  EXPECT_TRUE(world->levels->IsRareLevel());
  EXPECT_FALSE(world->levels->IsFakeLevel());
  EXPECT_TRUE(world->darkMode->DarkModeStatus());
  EXPECT_EQ(world->game->CurrentLevelIndex(), 3);
  EXPECT_EQ(world->game->CurrentLevelID(), 1001);
  EXPECT_EQ(world->game->LevelNumberInMap(), 1);

  // Winning it counts it and leaves the level number as it was.
  world->game->WinLevel();
  EXPECT_EQ(world->userProgress->LevelIndex(), 3);
  EXPECT_EQ(world->userProgress->RareLevelSave().NumberOfCompletedRareLevels, 1);
  EXPECT_EQ(world->userProgress->RareLevelSave().ActiveRareLevelID, -1);
  EXPECT_FALSE(world->rare->IsRareLevelReady(id, index));

  // The win screen's restart plays the same rare level again, uncounted.
  world->game->StartPreviousLevel();
  EXPECT_EQ(world->game->CurrentLevelID(), 1001);
  EXPECT_EQ(world->userProgress->RareLevelSave().NumberOfCompletedRareLevels, 0);

  world->game->WinLevel();
  world->game->StartActualLevel();
  EXPECT_EQ(world->game->CurrentLevelID(), 3);
  EXPECT_FALSE(world->levels->IsRareLevel());
  EXPECT_FALSE(world->darkMode->DarkModeStatus());
  EXPECT_EQ(activity, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(dark, (std::vector<bool>{true, false}));
}

}  // namespace
