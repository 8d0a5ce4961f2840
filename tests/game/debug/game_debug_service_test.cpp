// The debug console's game actions and its "Level index" variable on the
// game's root services: what the console lists, in order, and what each entry
// does to the running game.

#include "game/debug/game_debug_service.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/keyboard_mode/keyboard_level_modify_service.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/services/game_ads_service.hpp"
#include "game/user_progress/user_progress_service.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/sdk/mediation_sdk.hpp"
#include "support/engine_fixture.hpp"
#include "support/game_world.hpp"

namespace {
namespace fs = std::filesystem;
using game::debug::GameDebugService;
using game::debug::ILanguageSwitcher;
using platform::prefs::PlayerPrefs;
using testing_support::GameWorld;
using testing_support::GameWorldOptions;

// Counts the calls and switches nothing, so a test can tell that the console's action reached the
// bound switcher, and how often.
class CountingLanguageSwitcher final : public ILanguageSwitcher {
 public:
  void ChangeLanguage() override { ++changes; }
  int changes = 0;
};

class GameDebug : public testing_support::EngineTest {
 protected:
  // The SDK object is shared by the whole process, so calls recorded by another test would spoil
  // the exact count of one checked after "MAX Debug". Clearing it on both sides keeps these tests
  // independent of their neighbours.
  GameDebug() { platform::sdk::MediationSdk::Instance().Reset(); }
  ~GameDebug() override { platform::sdk::MediationSdk::Instance().Reset(); }

  // A run of the game at its first level, as the entry point leaves it.
  std::unique_ptr<GameWorld> Start(std::shared_ptr<ILanguageSwitcher> switcher = nullptr) {
    GameWorldOptions options;
    // With no switcher given, the contract stays unbound, which is the case the warning test
    // needs. The lambda holds its own copy of the pointer, so the options can be used after the
    // argument is gone.
    if (switcher)
      options.customize = [switcher](GameWorld& world) {
        world.container->BindInstance<ILanguageSwitcher>(switcher);
      };
    auto world = std::make_unique<GameWorld>(options);
    // Tests read the level number, the current id and the stage right after Start, so all four
    // services have to be set up here, the progress store first and the level progress last.
    world->Get<game::user_progress::IUserProgressService>()->Init();
    world->Get<game::progress::IGameProgressService>()->Init();
    world->Get<game::keyboard_mode::IKeyboardLevelModifyService>()->Init();
    world->Get<game::progress::ILevelProgressService>()->Init();
    return world;
  }

  // Copies the labels in the console's own order, so one comparison checks the entries, their
  // spelling and their sequence.
  static std::vector<std::string> Labels(const platform::console::DebugConsole& console) {
    std::vector<std::string> labels;
    for (const auto& action : console.Actions()) labels.push_back(action.label);
    return labels;
  }

  // Lets a test look at the disk directly. Asking the services would not do, because they keep
  // their values in memory after the file is gone.
  static fs::path ProgressFile() {
    return fs::path(platform::core::Application::persistentDataPath()) / "user_progress.dat";
  }
};

TEST_F(GameDebug, EachActionOfTheConsoleActsOnTheRunningGame) {
  auto switcher = std::make_shared<CountingLanguageSwitcher>();
  auto world = Start(switcher);
  auto& console = *world->console;
  auto user = world->Get<game::user_progress::IUserProgressService>();
  auto game = world->Get<game::progress::IGameProgressService>();
  auto level = world->Get<game::progress::ILevelProgressService>();
  auto ads = world->Get<game::services::GameAdsService>();
  auto& sdk = platform::sdk::MediationSdk::Instance();

  // The labels double as the keys that Run takes, so they are compared letter for letter. A
  // mismatch stops the test, since the presses below would then mean nothing.
  ASSERT_EQ(Labels(console),
            (std::vector<std::string>{"Next level", "Previous level", "Clear data", "Add heath",
                                      "Add booster", "MAX Debug", "MAX inter", "MAX reward",
                                      "MAX banner", "Disable ADS", "Change locale", "TimeScale x1",
                                      "TimeScale x2", "TimeScale x5"}));
  ASSERT_EQ(console.Variables().size(), 1u);
  EXPECT_EQ(console.Variables()[0]->Name(), "Level index");

  // Subscribed after Start, so the first level's own start is not counted. "Next level" and
  // "Previous level" each raise one more, which gives the 2 expected below.
  int starts = 0;
  auto counting = game->OnLevelStart().Subscribe([&] { ++starts; });

  ASSERT_TRUE(console.Run("Next level"));
  EXPECT_EQ(user->LevelIndex(), 2);
  EXPECT_EQ(game->CurrentLevelID(), 2);
  ASSERT_TRUE(console.Run("Previous level"));
  EXPECT_EQ(user->LevelIndex(), 1);
  EXPECT_EQ(game->CurrentLevelID(), 1);
  EXPECT_EQ(starts, 2);

  // Health has no upper bound: each press adds the reward's health.
  int health = level->PlayerHealth().Value();
  // Two presses at 3 health each make the expected 6, measured from the value read just before,
  // whatever the starting health is.
  ASSERT_TRUE(console.Run("Add heath"));
  ASSERT_TRUE(console.Run("Add heath"));
  EXPECT_EQ(level->PlayerHealth().Value(), health + 6);
  int boosters = user->BoostersCount();
  ASSERT_TRUE(console.Run("Add booster"));
  EXPECT_EQ(user->BoostersCount(), boosters + 3);

  ASSERT_TRUE(console.Run("MAX Debug"));
  ASSERT_EQ(sdk.Calls().size(), 1u);
  EXPECT_EQ(sdk.Calls()[0].method, "ShowMediationDebugger");
  // A true from Run says that the entry ran, not that an ad appeared: neither an interstitial nor
  // a banner reaches the ads double here.
  ASSERT_TRUE(console.Run("MAX inter"));
  ASSERT_TRUE(console.Run("MAX banner"));
  EXPECT_TRUE(world->ads->interstitialPlacements.empty());
  EXPECT_EQ(world->ads->bannerShows, 0);
  // Rewarded videos still play with the ads switched off.
  ASSERT_TRUE(console.Run("Disable ADS"));
  EXPECT_FALSE(ads->AdsEnabled());
  ASSERT_TRUE(console.Run("MAX reward"));
  EXPECT_EQ(world->ads->rewardedPlacements, (std::vector<std::string>{"test"}));
  world->ads->FinishRewarded(true);

  ASSERT_TRUE(console.Run("Change locale"));
  EXPECT_EQ(switcher->changes, 1);
  // Scale 1 comes last on purpose. Tried first, it could pass without doing anything if the engine
  // already ran at 1.
  for (auto [label, scale] : {std::pair{"TimeScale x2", 2.0f}, std::pair{"TimeScale x5", 5.0f},
                              std::pair{"TimeScale x1", 1.0f}}) {
    ASSERT_TRUE(console.Run(label));
    EXPECT_EQ(engine->TimeScale(), scale) << label;
  }

  // The saved data goes from the disk; the game in memory plays on, and
  // nothing writes the data back in this run.
  PlayerPrefs::SetString("consent_given", "yes");
  // Both stores are written out before the clearing; if the file had never existed, its absence
  // afterwards would prove nothing.
  PlayerPrefs::Save();
  Flush();
  ASSERT_TRUE(fs::exists(ProgressFile()));
  ASSERT_TRUE(console.Run("Clear data"));
  EXPECT_FALSE(fs::exists(ProgressFile()));
  EXPECT_FALSE(PlayerPrefs::HasKey("consent_given"));
  EXPECT_EQ(user->BoostersCount(), boosters + 3);
  // Another booster gain is a change to the saved progress, so flushing after it shows that the
  // file does not come back.
  ASSERT_TRUE(console.Run("Add booster"));
  Flush();
  EXPECT_FALSE(fs::exists(ProgressFile()));
  // The handler writes to a local counter that is destroyed before the world, so the subscription
  // has to end here.
  counting->Dispose();
}

TEST_F(GameDebug, WithoutTheShellsLocalizationChangeLocaleOnlyLogs) {
  auto world = Start();
  ASSERT_TRUE(world->console->Run("Change locale"));
  EXPECT_TRUE(log->Contains(platform::core::LogLevel::Warning, "No localization is bound"));
}

TEST_F(GameDebug, LevelIndexStartsTheLevelOfTheNewNumberFromItsBeginning) {
  auto world = Start();
  auto user = world->Get<game::user_progress::IUserProgressService>();
  auto game = world->Get<game::progress::IGameProgressService>();
  auto level = world->Get<game::progress::ILevelProgressService>();
  // Level 4, mid-way through its second stage.
  user->SetLevelIndex(4);
  // A saved level id takes precedence over the level number. Setting -1 clears it, so that number
  // 4 decides and id 4 is chosen.
  user->SetLevelID(-1);
  game->StartActualLevel();
  ASSERT_EQ(user->LevelID(), 4);
  // Moves the stage and step off their starting values, so that 1 and 0 further down can only come
  // from a restart.
  user->UpdateLevelStage(2);
  user->UpdateLevelStep(1);

  // A new run shows the saved number.
  world.reset();
  // The three service pointers still refer to the previous run until they are fetched again below.
  world = Start();
  user = world->Get<game::user_progress::IUserProgressService>();
  game = world->Get<game::progress::IGameProgressService>();
  level = world->Get<game::progress::ILevelProgressService>();
  auto& index = *world->console->Variables()[0];
  EXPECT_EQ(index.Value(), 4);
  ASSERT_EQ(level->CurrentStageIndex(), 2);

  // The number and the id must both become 9: a leftover id of 4 would win over the new number at
  // the next level choice.
  index.SetValue(9);
  EXPECT_EQ(user->LevelIndex(), 9);
  EXPECT_EQ(game->CurrentLevelIndex(), 9);
  EXPECT_EQ(game->CurrentLevelID(), 9);
  EXPECT_EQ(user->LevelID(), 9);
  EXPECT_EQ(level->CurrentStageIndex(), 1);
  EXPECT_EQ(level->CurrentStepIndex(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("last_level_pos"), 9);

  // 0 or below changes nothing but restarts the level being played.
  int starts = 0;
  auto counting = game->OnLevelStart().Subscribe([&] { ++starts; });
  // Covers the boundary and a negative number. Each leaves 9 in place and starts the level once,
  // hence two starts.
  for (int value : {0, -3}) {
    index.SetValue(value);
    EXPECT_EQ(user->LevelIndex(), 9);
    EXPECT_EQ(game->CurrentLevelID(), 9);
  }
  EXPECT_EQ(starts, 2);
  counting->Dispose();
}

TEST_F(GameDebug, TheConsoleOutlivingTheGameRunsNothing) {
  auto world = Start();
  // A copy of the shared pointer keeps the console and its entries alive when the world is
  // destroyed.
  auto console = world->console;
  world.reset();
  EXPECT_TRUE(console->Run("Next level"));
  // No value is checked: the test passes by getting through the call with the game gone.
  console->Variables()[0]->SetValue(3);
}

}  // namespace
