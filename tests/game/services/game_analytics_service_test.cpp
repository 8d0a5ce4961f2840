// The game's analytics events as both sinks of the real fan-out receive them,
// built from the game services the installers wire over the real content:
// every event's parameters in order with their kinds, the order pairs on
// ordinary and rare levels, the mode, the log line, the finish milestones on
// their days across restarts, the play-time milestone on the frame loop, and
// failed preference saves inside events and the timer.

#include "game/services/game_analytics_service.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/settings_records.hpp"
#include "game/keyboard_mode/keyboard_level_modify_service.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "game/services/time_service.hpp"
#include "game/user_progress/user_progress_service.hpp"
#include "monetization/analytics/event_params.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/engine_fixture.hpp"
#include "support/game_world.hpp"

namespace {
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using game::services::GameAnalyticsService;
using monetization::analytics::EventParams;
using platform::core::LogLevel;
using platform::prefs::PlayerPrefs;
using testing_support::GameWorld;
using testing_support::RecordingSink;

// 2024-03-10 22:00:00 UTC: the first launch of every test.
const platform::core::WallTime kFirstLaunch = platform::core::WallTime{} + 1'710'108'000s;

// Fixture for the analytics tests. Stored data and the manual clock outlive a GameWorld, so a test
// simulates a restart by dropping one world and calling Start() again.
class GameAnalytics : public testing_support::EngineTest {
 protected:
  // The clock is set before any world exists, so the first launch recorded by the services falls
  // on a known moment and the day counts below can be worked out.
  GameAnalytics() { engine->ManualWall()->Set(kFirstLaunch); }

  // A run of the game up to the level being played, as the entry point
  // prepares it.
  std::unique_ptr<GameWorld> Start() {
    auto world = std::make_unique<GameWorld>();
    // The services are initialised in this order, with user progress first and the level in play
    // last. Events sent on the way already land in the sinks, so tests that count events must
    // allow for them.
    world->Get<game::user_progress::IUserProgressService>()->Init();
    world->Get<game::progress::IGameProgressService>()->Init();
    world->Get<game::keyboard_mode::IKeyboardLevelModifyService>()->Init();
    world->Get<game::progress::ILevelProgressService>()->Init();
    return world;
  }

  // Submits the answer the field expects, or a wrong one.
  static void Submit(GameWorld& world, bool right) {
    auto level = world.Get<game::progress::ILevelProgressService>();
    auto& field = level->LevelField();
    // The field is taken by reference, so the value written here is the one the status update then
    // judges.
    field.CurrentFieldValue = right ? field.TargetFieldValue : "WRONG";
    level->UpdateLevelStepStatus(true);
  }

  // What both sinks took last, which must be the same event.
  static const RecordingSink::Event& Last(GameWorld& world) {
    EXPECT_FALSE(world.firebase->events.empty());
    // Equal counts come first: comparing the last events says little if one sink missed an event.
    // The returned reference points into the sink's own list, so read it before sending another
    // event.
    EXPECT_EQ(world.firebase->events.size(), world.appsflyer->events.size());
    const auto& event = world.firebase->events.back();
    EXPECT_EQ(world.appsflyer->events.back().name, event.name);
    EXPECT_EQ(world.appsflyer->events.back().params, event.params) << event.name;
    return event;
  }

  // Keeps the keys in the order they were sent, so a wrong order shows up as a short list of
  // names.
  static std::vector<std::string> Keys(const EventParams& params) {
    std::vector<std::string> keys;
    for (const auto& entry : params) keys.push_back(entry.key);
    return keys;
  }

  // Must match the place where PlayerPrefs keeps its data, because the failed-save test blocks
  // this exact path.
  static std::string PrefsFile() {
    return (fs::path(platform::core::Application::persistentDataPath()) / "prefs" /
            "player_prefs.json")
        .string();
  }
};

// The name serves as the trace label and as the event name the sinks must receive, so two cases
// may share it when they differ only in arguments.
struct EventCase {
  std::string name;
  std::function<void(GameAnalyticsService&)> send;
  EventParams expected;
};

TEST_F(GameAnalytics, EveryEventReachesBothSinksWithItsParametersInOrderAndKind) {
  // These two values feed app_login, which reports the environment as "dev" and the device locale
  // as "English".
  engine->App().is_debug_build = true;
  engine->App().system_language = "English";
  auto world = Start();
  auto analytics = world->Get<GameAnalyticsService>();
  auto user = world->Get<game::user_progress::IUserProgressService>();

  // Level 1 of the map, the tutorial: one mistake on the first step, that
  // step solved, a booster used, 42 s of play.
  Submit(*world, false);
  Submit(*world, true);
  user->UseBooster();
  // Only the wall clock moves and no frame runs, so the sec_count of 42 in the cases below comes
  // from wall time.
  engine->ManualWall()->Advance(42s);
  // Three events in all: clue 1 starts, clue 1 is finished, clue 2 starts. The wrong answer and
  // the booster send none themselves; they show up later as mistakes_clue_number "[1]" and
  // hint_use 1.
  ASSERT_EQ(world->firebase->Names(),
            (std::vector<std::string>{"clue_start", "clue_finish", "clue_start"}));
  EXPECT_EQ(Last(*world).params, (EventParams{{"level_type", "standart"},
                                              {"clue_number", 2},
                                              {"level_order", "1"},
                                              {"fact_level_order", "1"}}));

  // The cases run in order on one world. Kinds matter: level_order is text in the level events but
  // a number in booster_used and the rate-us events. g_finish_level gives orders one lower than
  // g_start_level on the same state, here "0" against "1", and skip_rare_level matches
  // g_fail_level without the placement.
  std::vector<EventCase> cases = {
      {"app_login",
       [](auto& s) { s.app_login(7, "device-1", "en"); },
       {{"split_id", 7},
        {"user_id", "device-1"},
        {"locale_name", "en"},
        {"device_locale", "English"},
        {"environment", "dev"}}},
      {"g_start_level",
       [](auto& s) { s.g_start_level("main"); },
       {{"is_fake", false},
        {"balance_number", 1},
        {"level_type", "standart"},
        {"placement", "main"},
        {"balance_id", 1},
        {"ads_removed", false},
        {"mode", "keyboard"},
        {"level_order", "1"},
        {"fact_level_order", "1"}}},
      {"g_fail_level",
       [](auto& s) { s.g_fail_level("pause"); },
       {{"is_fake", false},
        {"balance_number", 1},
        {"level_type", "standart"},
        {"placement", "pause"},
        {"balance_id", 1},
        {"ads_removed", false},
        {"hint_use", 1},
        {"sec_count", 42},
        {"mistakes_clue_number", "[1]"},
        {"mode", "keyboard"},
        {"clue_start", "[1,2]"},
        {"clue_finish", "[1]"},
        {"stage", 1},
        {"level_order", "1"},
        {"fact_level_order", "1"}}},
      {"skip_rare_level",
       [](auto& s) { s.skip_rare_level(); },
       {{"is_fake", false},
        {"balance_number", 1},
        {"level_type", "standart"},
        {"balance_id", 1},
        {"ads_removed", false},
        {"hint_use", 1},
        {"sec_count", 42},
        {"mistakes_clue_number", "[1]"},
        {"mode", "keyboard"},
        {"clue_start", "[1,2]"},
        {"clue_finish", "[1]"},
        {"stage", 1},
        {"level_order", "1"},
        {"fact_level_order", "1"}}},
      {"g_finish_level",
       [](auto& s) { s.g_finish_level(); },
       {{"is_fake", false},
        {"balance_number", 1},
        {"level_type", "standart"},
        {"balance_id", 1},
        {"ads_removed", false},
        {"hint_use", 1},
        {"sec_count", 42},
        {"mistakes_clue_number", "[1]"},
        {"mode", "keyboard"},
        {"clue_start", "[1,2]"},
        {"clue_finish", "[1]"},
        {"level_order", "0"},
        {"fact_level_order", "0"}}},
      {"booster_used",
       [](auto& s) { s.booster_used(2); },
       {{"clue_number", 2}, {"level_order", 1}}},
      {"g_second_chance_action",
       [](auto& s) { s.g_second_chance_action("second_chance"); },
       {{"action", "second_chance"}, {"level_order", 1}}},
      {"g_tutorial_step",
       [](auto& s) { s.g_tutorial_step("install", 3, true, 12); },
       {{"placement", "install"},
        {"step_order", 3},
        {"success", true},
        {"sec_count", 12},
        {"ads_removed", false}}},
      {"g_rateus_shown",
       [](auto& s) { s.g_rateus_shown(); },
       {{"level_order", 0}, {"ads_removed", false}}},
      {"g_rateus_viewed",
       [](auto& s) { s.g_rateus_viewed(false); },
       {{"level_order", 0}, {"action", false}, {"ads_removed", false}}},
      {"g_rareCategory_show",
       [](auto& s) { s.g_rareCategory_show(true); },
       {{"level_order", "0"}, {"action_done", "play"}}},
      {"g_rareCategory_show",
       [](auto& s) { s.g_rareCategory_show(false); },
       {{"level_order", "0"}, {"action_done", "skip"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Remembers where the new event will land. The last entry would not do, since after
    // g_finish_level it is the milestone.
    size_t before = world->firebase->events.size();
    c.send(*analytics);
    // g_finish_level is followed by the first finish milestone.
    size_t sent = c.name == "g_finish_level" ? 2 : 1;
    // Stops the test on a wrong count, because the next line indexes the list at this position.
    ASSERT_EQ(world->firebase->events.size(), before + sent);
    const auto& event = world->firebase->events[before];
    EXPECT_EQ(event.name, c.name);
    EXPECT_EQ(Keys(event.params), Keys(c.expected));
    EXPECT_EQ(event.params, c.expected);
    EXPECT_EQ(world->appsflyer->events[before].params, c.expected);
  }
  EXPECT_EQ(world->firebase->events.back().name, "g_rareCategory_show");
  // Only one case finishes a level, so the first milestone appears exactly once although other
  // events follow it.
  EXPECT_EQ(world->firebase->Count("ua_finish_level_1_d0"), 1u);

  // The stored flag shows once it is there; the line gives every value.
  PlayerPrefs::SetInt("ads_removed", 1);
  log->Clear();
  analytics->g_rateus_viewed(true);
  EXPECT_EQ(Last(*world).params,
            (EventParams{{"level_order", 0}, {"action", true}, {"ads_removed", true}}));
  // The log was cleared just before, so the first info line belongs to this event. Booleans are
  // written as True and False, and each parameter gets a line of its own.
  EXPECT_EQ(log->Messages(LogLevel::Info).front(),
            "EVENT g_rateus_viewed\n[level_order, 0]\n[action, True]\n[ads_removed, True]");
}

TEST_F(GameAnalytics, RareLevelsCarryTheirOwnOrderAndTheClassicModeIsDefault) {
  auto world = Start();
  auto data = world->Get<game::data::IDataProvider>();
  // Bound after Start() but before the first event that carries a mode, which is still early
  // enough because the record is read only when a mode is needed.
  data->BindData(std::make_shared<game::data::InitialGameModeSettings>(
      game::data::InitialGameModeSettings{"classic"}));
  auto user = world->Get<game::user_progress::IUserProgressService>();
  auto game = world->Get<game::progress::IGameProgressService>();
  auto analytics = world->Get<GameAnalyticsService>();

  // Level 7, two rare levels done, the third rare level of the list active.
  user->SetLevelIndex(7);
  // With level index 7 and 2 rare levels done, a start reports rare order 2 + 1 = 3 and overall
  // order 7 + 2 = 9. A finish on the same state reports 2 and 8.
  user->RareLevelSave().NumberOfCompletedRareLevels = 2;
  world->Get<game::rare_levels::RareLevelService>()->ActivateRareLevel(1003);
  game->StartActualLevel();
  // Confirms that the active rare level took precedence over ordinary level 7; the checks below
  // mean nothing otherwise.
  ASSERT_EQ(game->CurrentLevelID(), 1003);

  analytics->g_start_level("win");
  const auto& start = Last(*world).params;
  EXPECT_EQ(*start.Find("level_type"), "rare");
  EXPECT_EQ(*start.Find("balance_number"), 3);
  EXPECT_EQ(*start.Find("balance_id"), 1003);
  EXPECT_EQ(*start.Find("mode"), "default");
  // A rare level sends level_order_rare in place of level_order, and fact_level_order stays the
  // last key.
  EXPECT_FALSE(start.Contains("level_order"));
  EXPECT_EQ(Keys(start).back(), "fact_level_order");
  EXPECT_EQ(*start.Find("level_order_rare"), "3");
  EXPECT_EQ(*start.Find("fact_level_order"), "9");

  analytics->g_finish_level();
  // This is the first finish of the run, so its milestone is the last event and the finish itself
  // the one before.
  const auto& win = world->firebase->events[world->firebase->events.size() - 2];
  ASSERT_EQ(win.name, "g_finish_level");
  EXPECT_FALSE(win.params.Contains("level_order"));
  EXPECT_EQ(*win.params.Find("level_order_rare"), "2");
  EXPECT_EQ(*win.params.Find("fact_level_order"), "8");
  EXPECT_EQ(*win.params.Find("mode"), "default");

  // The mode record is read once and kept; an ordinary level again.
  data->BindData(std::make_shared<game::data::InitialGameModeSettings>(
      game::data::InitialGameModeSettings{"keyboard"}));
  // The rare level must be switched off before the level is started again, or the rare one would
  // be picked once more.
  world->Get<game::rare_levels::RareLevelService>()->DeactivateRareLevel();
  game->StartActualLevel();
  analytics->g_start_level("win");
  // Still "default" although the bound record now says "keyboard": the service keeps the mode it
  // read first.
  EXPECT_EQ(*Last(*world).params.Find("mode"), "default");
  EXPECT_EQ(*Last(*world).params.Find("level_order"), "7");
  // Again 7 + 2 = 9. Completed rare levels count towards the overall order on ordinary levels too,
  // and sending g_finish_level did not change the saved counts.
  EXPECT_EQ(*Last(*world).params.Find("fact_level_order"), "9");
}

TEST_F(GameAnalytics, AnyModeButClassicIsKeyboard) {
  auto world = Start();
  // A value that is neither of the two used elsewhere, to show that keyboard is the fallback.
  world->Get<game::data::IDataProvider>()->BindData(
      std::make_shared<game::data::InitialGameModeSettings>(
          game::data::InitialGameModeSettings{"swipe"}));
  world->Get<GameAnalyticsService>()->g_start_level("main");
  EXPECT_EQ(*Last(*world).params.Find("mode"), "keyboard");
}

TEST_F(GameAnalytics, FinishMilestonesGoOutOnDaysOneFourAndEightOnceEachAcrossRestarts) {
  std::vector<std::string> milestones;
  // One call is one run of the game: it starts a fresh world, finishes the given number of levels,
  // collects the milestones sent and returns the total finish count, which includes earlier runs.
  auto finish = [&](int times) {
    auto world = Start();
    auto analytics = world->Get<GameAnalyticsService>();
    for (int i = 0; i < times; ++i) analytics->g_finish_level();
    for (const auto& event : world->firebase->events) {
      // Tests for a prefix: rfind from position 0 can match only at the start of the name.
      if (event.name.rfind("ua_", 0) != 0) continue;
      milestones.push_back(event.name);
      EXPECT_TRUE(event.params.empty()) << event.name;
      EXPECT_EQ(world->appsflyer->Count(event.name), 1u) << event.name;
    }
    return analytics->LevelFinishCount();
  };

  EXPECT_EQ(finish(5), 5);
  EXPECT_EQ(milestones, (std::vector<std::string>{"ua_finish_level_1_d0", "ua_finish_level_5_d0"}));
  // The stored 5 plus 2 makes 7. The seventh finish still falls on the first day, so it earns the
  // d0 milestone even after a restart.
  EXPECT_EQ(finish(2), 7);
  // Day 2: the tenth finish is no milestone, on this day or any later one.
  engine->ManualWall()->Advance(24h + 1s);
  EXPECT_EQ(finish(3), 10);
  // Now 72 h and 1 s after the first launch, which is day 4. Finishes 11 to 20 happen here and
  // only the twentieth counts; the suffix is the day less one, hence d3.
  engine->ManualWall()->Advance(48h);
  EXPECT_EQ(finish(10), 20);
  // Now 168 h and 1 s after the first launch, day 8. Finishes 21 to 30 end on the d7 milestone.
  engine->ManualWall()->Advance(96h);
  EXPECT_EQ(finish(10), 30);
  // On day 9 the finishes 31 to 40 add nothing to the list.
  engine->ManualWall()->Advance(24h);
  EXPECT_EQ(finish(10), 40);
  EXPECT_EQ(milestones, (std::vector<std::string>{"ua_finish_level_1_d0", "ua_finish_level_5_d0",
                                                  "ua_finish_level_7_d0", "ua_finish_level_20_d3",
                                                  "ua_finish_level_30_d7"}));
}

TEST_F(GameAnalytics, PlayTimeMilestoneGoesOutOnceAfterAnHourOfFramesOnTheFirstDay) {
  {
    // The inner scope ends this run before the restart below, so two worlds never run on the
    // engine together.
    auto world = Start();
    auto analytics = world->Get<GameAnalyticsService>();
    // Checked every 30 s of frames; below the hour it waits and asks again.
    engine->StepSeconds(59 * 60);
    EXPECT_EQ(world->firebase->Count("ua_playtime_more_60_min"), 0u);
    size_t waits = 0;
    for (const auto& line : log->Messages(LogLevel::Info))
      waits += line.rfind("[ua_playtime_more_60_min]: время игры сегодня (", 0) == 0 &&
               line.ends_with(" min) еще < 60 min;");
    // 59 minutes are 3540 s, room for 118 checks at 30 s apart. One fewer is accepted, in case a
    // check falls just outside the stepped time.
    EXPECT_GE(waits, 117u);
    EXPECT_TRUE(log->Contains(LogLevel::Info, "время игры сегодня (58.00 min) еще < 60 min;"));
    // The one subscriber is the milestone check, which stays on the timer while its condition is
    // not met.
    EXPECT_EQ(analytics->onTimer.Count(), 1u);

    // Brings the total to 3630 s, so at least one check falls after the full hour.
    engine->StepSeconds(90);
    EXPECT_EQ(world->firebase->Count("ua_playtime_more_60_min"), 1u);
    EXPECT_EQ(world->appsflyer->Count("ua_playtime_more_60_min"), 1u);
    EXPECT_TRUE(log->Contains(
        LogLevel::Info, "[ua_playtime_more_60_min]: все условия выполнены: ивент отправлен;"));
    // Once the milestone is sent the check leaves the timer. The next 120 s would have held about
    // four more checks and must not send it again.
    EXPECT_EQ(analytics->onTimer.Count(), 0u);
    engine->StepSeconds(120);
    EXPECT_EQ(world->firebase->Count("ua_playtime_more_60_min"), 1u);
  }
  // A restart on the same day finds the flag and stops asking.
  log->Clear();
  auto world = Start();
  // Just over one interval, enough for the first check of the new run.
  engine->StepSeconds(31);
  EXPECT_EQ(world->firebase->Count("ua_playtime_more_60_min"), 0u);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "[ua_playtime_more_60_min]: ивент уже был отправлен;"));
  EXPECT_EQ(world->Get<GameAnalyticsService>()->onTimer.Count(), 0u);
}

TEST_F(GameAnalytics, PlayTimeMilestoneIsNeverSentFromTheSecondDayOn) {
  { Start(); }
  // The short run above only leaves a first launch in the stored data. 25 hours later the game is
  // on its second day.
  engine->ManualWall()->Advance(25h);
  auto world = Start();
  engine->StepSeconds(95);
  EXPECT_EQ(world->firebase->Count("ua_playtime_more_60_min"), 0u);
  size_t lines = 0;
  for (const auto& line : log->Messages(LogLevel::Info))
    lines += line == "[ua_playtime_more_60_min]: DayOfGame (2) > 1);";
  // 95 s would allow three checks. A single line shows that the first one gave up for good and
  // left the timer.
  EXPECT_EQ(lines, 1u);
  EXPECT_EQ(world->Get<GameAnalyticsService>()->onTimer.Count(), 0u);
}

TEST_F(GameAnalytics, AFailedPreferenceSaveIsLoggedAndPlayGoesOn) {
  {
    auto world = Start();
    // Today's play time is already past the hour.
    PlayerPrefs::SetInt(game::services::TimeService::PLAYTIME_TODAY, 3600);
    // Saved while the file can still be written, so the next run loads 3600 s and its first check
    // already meets the 60 minutes.
    PlayerPrefs::Save();
  }
  auto world = Start();
  auto analytics = world->Get<GameAnalyticsService>();
  // A folder in the way stops the rename over the file, even for root.
  fs::remove(PrefsFile());
  // A folder takes over the file's name, and the child inside keeps it from being empty. It goes
  // up after Start(), so the preferences were already loaded from the real file.
  fs::create_directories(fs::path(PrefsFile()) / "blocker");
  log->Clear();

  ASSERT_NO_THROW(analytics->g_finish_level());
  ASSERT_NO_THROW(analytics->g_finish_level());
  // The count grows in memory even though neither save reached the disk.
  EXPECT_EQ(analytics->LevelFinishCount(), 2);
  EXPECT_EQ(world->firebase->Count("g_finish_level"), 2u);
  // One timer check happens here. Storing its sent flag fails as well, and that must not stop the
  // milestone or the frame loop.
  ASSERT_NO_THROW(engine->StepSeconds(31));
  EXPECT_EQ(world->firebase->Count("ua_playtime_more_60_min"), 1u);

  // The disk writer reports each failed write on the main thread; the
  // events and the milestone went out all the same.
  Flush();
  // Read only after the flush, since the writes finish on another thread. The assertion that
  // follows matters because the loop would pass on an empty list without testing anything.
  auto errors = log->Messages(LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  for (const auto& error : errors) {
    // Every error must concern the preferences file, so an unrelated error logged during these
    // events fails the test too.
    EXPECT_EQ(error.rfind("Could not save ", 0), 0u) << error;
    EXPECT_NE(error.find("player_prefs.json"), std::string::npos) << error;
  }

  // Once the way is clear the next save writes what memory holds.
  fs::remove_all(PrefsFile());
  // This finish is the third and triggers a save of all preferences, including the milestone flag
  // set while the path was blocked.
  analytics->g_finish_level();
  Flush();
  // Opens a separate store from the folder, so the values come from the disk and not from the
  // memory of the running game.
  auto stored =
      platform::prefs::PreferencesStore::Open(platform::core::Application::persistentDataPath());
  EXPECT_EQ(stored->GetInt(GameAnalyticsService::LEVEL_FINISH_COUNT_KEY), 3);
  // The flag's key is the service name followed directly by the event name, with no separator.
  EXPECT_EQ(stored->GetInt("GameAnalyticsServiceua_playtime_more_60_min"), 1);
}

}  // namespace
