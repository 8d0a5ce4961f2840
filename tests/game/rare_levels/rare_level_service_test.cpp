// Rare levels: the slots at which one is due, the bounds and the one-per-base-progress rule,
// which one is offered, the active rare level and its notifications, and the saved counts.

#include "game/rare_levels/rare_level_service.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/data/local_data_manger.hpp"
#include "game/user_progress/user_progress_data.hpp"
#include "platform/core/random.hpp"
#include "support/engine_fixture.hpp"
#include "support/play_world.hpp"

namespace {

using foundation::data::LocalDataManger;
using game::data::RareLevelSettings;
using game::user_progress::UserProgressData;
using play_test::PlayWorld;
using play_test::WorldOptions;

RareLevelSettings Settings(int levelMin, std::vector<int> intervals, int levelMax = 9999,
                           std::vector<int> ids = {1001, 1002, 1003}) {
  return RareLevelSettings{.Enabled = true,
                           .LevelMin = levelMin,
                           .LevelMax = levelMax,
                           .IntervalsInBaseLevels = std::move(intervals),
                           .LevelIds = std::move(ids)};
}

class RareLevels : public testing_support::EngineTest {
 protected:
  ~RareLevels() override { world.reset(); }

  void Make(std::optional<RareLevelSettings> settings) {
    world.reset();
    WorldOptions options;
    options.rare = std::move(settings);
    options.runEntryPoint = false;
    world = std::make_unique<PlayWorld>(std::move(options));
  }
  game::rare_levels::RareLevelService& Rare() { return *world->rare; }

  // Completed base levels from 0 to `last` at which a rare level is due.
  std::vector<int> Slots(int last) {
    std::vector<int> slots;
    for (int completed = 0; completed <= last; ++completed) {
      world->userProgress->SetLevelIndex(completed + 1);
      int id = -1;
      int index = -1;
      if (Rare().IsRareLevelReady(id, index)) slots.push_back(completed);
    }
    return slots;
  }

  std::unique_ptr<PlayWorld> world;
};

struct SlotCase {
  const char* name;
  RareLevelSettings settings;
  std::vector<int> slots;
};

TEST_F(RareLevels, SlotsFollowTheIntervals) {
  const std::vector<SlotCase> cases = {
      // Offset 4, then 3, then 2 for ever.
      {"MinFiveIntervalsThreeTwo", Settings(5, {3, 2}), {7, 9, 11, 13, 15}},
      {"RepeatingLastInterval", Settings(2, {4}), {5, 9, 13}},
      // A last interval of 1 or less makes every count from the first slot on a slot.
      {"ThenEveryLevel", Settings(2, {4, 1}), {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      // An entry of 1 or less before the last counts as 1.
      {"SmallEntryCountsAsOne", Settings(1, {0, 3}), {1, 4, 7, 10, 13}},
      {"NoIntervals", Settings(3, {}), {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"Bounded", Settings(3, {1}, 6), {3, 4, 5, 6}},
      // The first base progress equals the in-memory default of the last rare level's.
      {"NeverAtZero", Settings(0, {1}, 3), {1, 2, 3}},
      {"Disabled", RareLevelSettings::DEFAULT, {}},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.settings);
    EXPECT_EQ(Slots(15), c.slots);
  }
}

TEST_F(RareLevels, WithoutARecordRareLevelsAreOff) {
  Make(std::nullopt);
  EXPECT_FALSE(Rare().RareLevelSettings().Enabled);
  EXPECT_EQ(Slots(20), std::vector<int>{});
}

TEST_F(RareLevels, NeverTwoAtTheSameBaseProgressInOneRun) {
  Make(Settings(1, {1}));
  world->userProgress->SetLevelIndex(5);
  int id = -1;
  int index = -1;
  ASSERT_TRUE(Rare().IsRareLevelReady(id, index));
  Rare().ActivateRareLevel(id);
  Rare().DeactivateRareLevel();
  Rare().IncrementLevelProgress();
  EXPECT_EQ(Rare().BaseLevelProgressDuringLastRareLevel(), 4);
  EXPECT_FALSE(Rare().IsRareLevelReady(id, index));
  world->userProgress->SetLevelIndex(6);
  EXPECT_TRUE(Rare().IsRareLevelReady(id, index));

  // The rule lives in memory only: a new run offers one at the same progress again.
  world->userProgress->SetLevelIndex(5);
  Make(Settings(1, {1}));
  EXPECT_TRUE(Rare().IsRareLevelReady(id, index));
}

TEST_F(RareLevels, OffersTheNextRareLevelThenRandomRepeats) {
  Make(Settings(1, {1}));
  world->userProgress->SetLevelIndex(3);
  int id = -1;
  int index = -1;
  world->userProgress->RareLevelSave().NumberOfCompletedRareLevels = 1;
  ASSERT_TRUE(Rare().IsRareLevelReady(id, index));
  EXPECT_EQ(id, 1002);
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(Rare().IsFakeLevel());

  world->userProgress->RareLevelSave().NumberOfCompletedRareLevels = 3;
  EXPECT_TRUE(Rare().IsFakeLevel());
  platform::core::Random::InitState(7);
  std::set<int> offered;
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(Rare().IsRareLevelReady(id, index));
    EXPECT_EQ(id, Rare().LevelMap()[index]);
    offered.insert(id);
  }
  EXPECT_EQ(offered, (std::set<int>{1001, 1002, 1003}));
}

TEST_F(RareLevels, AnEmptyListOffersNothing) {
  Make(Settings(1, {1}, 9999, {}));
  world->userProgress->SetLevelIndex(3);
  int id = 5;
  int index = 5;
  EXPECT_FALSE(Rare().IsRareLevelReady(id, index));
  EXPECT_EQ(id, -1);
  EXPECT_EQ(index, -1);
}

TEST_F(RareLevels, ActiveRareLevel) {
  Make(Settings(100, {50}));
  std::vector<bool> told;
  auto subscription =
      Rare().onRareLevelActivityChanged.Subscribe([&](bool on) { told.push_back(on); });
  int id = 0;
  int index = 0;
  EXPECT_FALSE(Rare().HasActiveRareLevel(id, index));
  EXPECT_EQ(id, -1);
  EXPECT_EQ(index, -1);

  Rare().ActivateRareLevel(1003);
  EXPECT_TRUE(Rare().HasActiveRareLevel(id, index));
  EXPECT_EQ(id, 1003);
  EXPECT_EQ(index, 2);
  // An active rare level is always ready, whatever the slots say.
  EXPECT_TRUE(Rare().IsRareLevelReady(id, index));
  EXPECT_EQ(id, 1003);

  // An id the list does not hold is still active, at no position.
  Rare().ActivateRareLevel(77);
  EXPECT_TRUE(Rare().HasActiveRareLevel(id, index));
  EXPECT_EQ(index, -1);

  Rare().DeactivateRareLevel();
  EXPECT_FALSE(Rare().HasActiveRareLevel(id, index));
  EXPECT_EQ(told, (std::vector<bool>{true, true, false}));

  // Each change was saved.
  Rare().ActivateRareLevel(1001);
  auto saved = UserProgressData::Parse(
      *LocalDataManger::Load(game::user_progress::UserProgressService::kFileName));
  EXPECT_EQ(saved.RareLevelSave.ActiveRareLevelID, 1001);
}

TEST_F(RareLevels, CountingStartsTheLevelPositionOver) {
  Make(Settings(1, {1}));
  auto& progress = *world->userProgress;
  progress.SetLevelIndex(4);
  progress.SetLevelID(1002);
  progress.UpdateLevelStage(2);
  progress.UpdateLevelStep(1);

  Rare().IncrementLevelProgress();
  auto saved = UserProgressData::Parse(
      *LocalDataManger::Load(game::user_progress::UserProgressService::kFileName));
  EXPECT_EQ(saved.RareLevelSave.NumberOfCompletedRareLevels, 1);
  EXPECT_EQ(saved.LevelID, -1);
  EXPECT_EQ(saved.LevelStageIndex, 1);
  EXPECT_EQ(saved.LevelStepIndex, 0);
  EXPECT_EQ(saved.LevelIndex, 4);

  Rare().DecrementLevelProgress();
  EXPECT_EQ(progress.RareLevelSave().NumberOfCompletedRareLevels, 0);
  EXPECT_EQ(Rare().BaseLevelProgressDuringLastRareLevel(), -1);
  // Nothing below 0.
  progress.UpdateLevelStage(2);
  Rare().DecrementLevelProgress();
  EXPECT_EQ(progress.RareLevelSave().NumberOfCompletedRareLevels, 0);
  EXPECT_EQ(progress.LevelStageIndex(), 2);
  EXPECT_EQ(Rare().BaseLevelProgressDuringLastRareLevel(), -1);
}

}  // namespace
