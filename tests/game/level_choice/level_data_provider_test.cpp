// The level list and the level choice: which language entry is read, the saved level id,
// repeats past the map's end (never the first map level, the tutorial), maps too short for a
// repeat, and rare levels with their dark-mode lock.

#include "game/level_choice/level_data_provider.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/random.hpp"
#include "support/engine_fixture.hpp"
#include "support/play_world.hpp"

namespace {

using platform::core::LogLevel;
using play_test::LevelPlan;
using play_test::PlayWorld;
using play_test::WorldOptions;

struct Choice {
  int levelNumber = 0;
  int levelID = 0;
  int levelNumberInMap = 0;
  game::level_choice::GameLevelPtr level;
};

class LevelChoice : public testing_support::EngineTest {
 protected:
  ~LevelChoice() override { world.reset(); }

  void Make(WorldOptions options = {}) {
    world.reset();
    options.runEntryPoint = false;
    world = std::make_unique<PlayWorld>(std::move(options));
  }
  Choice Choose() {
    Choice choice;
    choice.level = world->levels->GetActualLevelData(choice.levelNumber, choice.levelID,
                                                     choice.levelNumberInMap);
    return choice;
  }

  std::unique_ptr<PlayWorld> world;
};

TEST_F(LevelChoice, BuildsTheListFromTheEnglishEntry) {
  nlohmann::json document =
      nlohmann::json::parse(play_test::DocumentText(play_test::SampleLevels()));
  auto& languages = document["data"]["levels"];
  // A first entry of another language, and a second English one, are not read.
  nlohmann::json other = languages[0];
  other["locale"] = "RU";
  other["levels"].erase(1);
  nlohmann::json second = languages[0];
  second["levels"] = nlohmann::json::array({second["levels"][0]});
  // A wrapper without its level is left out.
  languages[0]["levels"].push_back({{"level", nullptr}});
  languages.insert(languages.begin(), other);
  languages.push_back(second);

  WorldOptions options;
  options.documentText = document.dump();
  Make(options);
  auto stored = world->data->GetData<game::levels::GameLevels>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->BalanceIds(), (std::vector<int>{1, 2, 3, 4}));
  for (size_t i = 0; i < stored->Count(); ++i)
    EXPECT_EQ(stored->At(i)->LevelBalanceId, static_cast<int>(i) + 1);
  EXPECT_TRUE(world->levels->HasLevels());
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "A level entry of locale EN holds no level"));
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(LevelChoice, MissingEnglishLevelsAreLoggedAndLeaveAnEmptyList) {
  struct Case {
    const char* name;
    WorldOptions options;
  };
  WorldOptions noDocument;
  noDocument.withDocument = false;
  WorldOptions lowerCase;
  lowerCase.documentText = play_test::DocumentText(play_test::SampleLevels(), "en");
  WorldOptions empty;
  empty.documentText = play_test::DocumentText({});
  WorldOptions nullLevels;
  nullLevels.documentText = R"({"data": {"levels": [{"locale": "EN", "levels": null}]}})";
  for (const Case& c : {Case{"NoDocument", noDocument}, Case{"LowerCaseLocale", lowerCase},
                        Case{"EmptyList", empty}, Case{"NullList", nullLevels}}) {
    SCOPED_TRACE(c.name);
    log->Clear();
    Make(c.options);
    EXPECT_EQ(log->Messages(LogLevel::Error),
              std::vector<std::string>{"Not found levels for locale EN!"});
    auto stored = world->data->GetData<game::levels::GameLevels>();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->Empty());
    EXPECT_FALSE(world->levels->HasLevels());
    EXPECT_EQ(world->levels->GetLevelDataByID(1), nullptr);
  }
}

TEST_F(LevelChoice, MapLevelsInOrder) {
  Make();
  for (int number = 1; number <= 4; ++number) {
    world->userProgress->SetLevelIndex(number);
    Choice choice = Choose();
    EXPECT_EQ(choice.levelNumber, number);
    EXPECT_EQ(choice.levelID, number);
    EXPECT_EQ(choice.levelNumberInMap, number);
    EXPECT_EQ(choice.level, world->levels->GetLevelDataByID(number));
    EXPECT_FALSE(world->levels->IsFakeLevel());
    EXPECT_FALSE(world->levels->IsRareLevel());
  }
}

TEST_F(LevelChoice, TheSavedLevelIdWins) {
  Make();
  world->userProgress->SetLevelIndex(2);
  world->userProgress->SetLevelID(4);
  Choice choice = Choose();
  EXPECT_EQ(choice.levelID, 4);
  EXPECT_EQ(choice.levelNumberInMap, 4);
  // An id the map no longer holds is still played, at no position.
  world->userProgress->SetLevelIndex(9);
  world->userProgress->SetLevelID(3);
  WorldOptions options;
  options.levelMap = {1, 2, 4};
  Make(options);
  choice = Choose();
  EXPECT_EQ(choice.levelID, 3);
  EXPECT_EQ(choice.levelNumberInMap, -1);
  EXPECT_TRUE(world->levels->IsFakeLevel());
  EXPECT_NE(choice.level, nullptr);
}

TEST_F(LevelChoice, RepeatsPastTheMapsEndNeverTheFirstMapLevel) {
  WorldOptions options;
  options.levelMap = {1, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  Make(options);
  world->userProgress->SetLevelIndex(11);
  platform::core::Random::InitState(11);
  std::set<int> positions;
  for (int i = 0; i < 200; ++i) {
    Choice choice = Choose();
    EXPECT_TRUE(world->levels->IsFakeLevel());
    EXPECT_NE(choice.levelID, 1);
    ASSERT_GE(choice.levelNumberInMap, 2);
    ASSERT_LE(choice.levelNumberInMap, 10);
    EXPECT_EQ(choice.levelID, options.levelMap[choice.levelNumberInMap - 1]);
    positions.insert(choice.levelNumberInMap);
  }
  EXPECT_EQ(positions.size(), 9u);
}

TEST_F(LevelChoice, MapsTooShortForARandomRepeat) {
  WorldOptions one;
  one.levelMap = {2};
  Make(one);
  world->userProgress->SetLevelIndex(5);
  Choice choice = Choose();
  EXPECT_EQ(choice.levelID, 2);
  EXPECT_EQ(choice.levelNumberInMap, 1);
  EXPECT_EQ(choice.level, world->levels->GetLevelDataByID(2));

  WorldOptions none;
  none.levelMap = {};
  Make(none);
  choice = Choose();
  EXPECT_EQ(choice.levelNumber, 5);
  EXPECT_EQ(choice.levelID, -1);
  EXPECT_EQ(choice.levelNumberInMap, -1);
  EXPECT_EQ(choice.level, nullptr);
  EXPECT_TRUE(world->levels->IsFakeLevel());
}

TEST_F(LevelChoice, TheFirstOfTwoLevelsWithOneIdIsUsed) {
  LevelPlan twin = play_test::DecodeLevel();
  twin.balance = 2;
  WorldOptions options;
  options.documentText =
      play_test::DocumentText({play_test::TutorialLevel(), play_test::QuoteLevel(), twin});
  Make(options);
  EXPECT_EQ(world->levels->GetLevelDataByID(2)->LevelType, game::levels::LevelType::quote);
}

TEST_F(LevelChoice, ARareLevelIsChosenInDarkMode) {
  auto levels = play_test::SampleLevels();
  LevelPlan rare = play_test::RiddleLevel();
  rare.balance = 1002;
  levels.push_back(rare);
  WorldOptions options;
  options.documentText = play_test::DocumentText(levels);
  options.rare = game::data::RareLevelSettings{.Enabled = true,
                                               .LevelMin = 1,
                                               .LevelMax = 99,
                                               .IntervalsInBaseLevels = {1},
                                               .LevelIds = {1001, 1002}};
  Make(options);
  world->userProgress->SetLevelIndex(3);
  world->rare->ActivateRareLevel(1002);
  Choice choice = Choose();
  EXPECT_EQ(choice.levelNumber, 3);
  EXPECT_EQ(choice.levelID, 1002);
  EXPECT_EQ(choice.levelNumberInMap, 2);
  EXPECT_EQ(choice.level, world->levels->GetLevelDataByID(1002));
  EXPECT_TRUE(world->levels->IsRareLevel());
  EXPECT_FALSE(world->levels->IsFakeLevel());
  EXPECT_TRUE(world->darkMode->DarkModeHardLock());

  // Every rare level played: a repeat. An id missing from the list sits at position 0.
  world->userProgress->RareLevelSave().NumberOfCompletedRareLevels = 2;
  world->rare->ActivateRareLevel(5000);
  choice = Choose();
  EXPECT_TRUE(world->levels->IsFakeLevel());
  EXPECT_EQ(choice.levelNumberInMap, 0);
  EXPECT_EQ(choice.level, nullptr);

  // An ordinary level releases the lock.
  world->rare->DeactivateRareLevel();
  choice = Choose();
  EXPECT_FALSE(world->levels->IsRareLevel());
  EXPECT_FALSE(world->darkMode->DarkModeHardLock());
  EXPECT_EQ(choice.levelID, 3);
}

}  // namespace
