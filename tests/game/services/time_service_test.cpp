// The game's calendar on the controllable clocks: seconds since the game's
// origin, the first launch, the day of the game across UTC and local midnights
// and across the 24-hour boundary, and today's play time as frames pass and
// runs restart.

#include "game/services/time_service.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "foundation/prefs/date_time.hpp"
#include "game/services/time_extensions.hpp"
#include "platform/di/container.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/engine_fixture.hpp"

namespace {
using namespace std::chrono_literals;
using foundation::prefs::DateTime;
using foundation::prefs::DateTimeKind;
using game::services::TimeExtensions;
using game::services::TimeService;
using platform::core::WallTime;
using platform::prefs::PlayerPrefs;
using platform::prefs::PreferencesStore;
using platform::prefs::ScopedPlayerPrefs;

// 2024-03-10 22:00:00 UTC.
const WallTime kFirstLaunch = WallTime{} + 1'710'108'000s;
// Seconds from 2020-01-01 to 2024-03-10 22:00:00.
constexpr int kFirstLaunchSeconds = 132'271'200;

// Runs the test under a time zone and puts the old one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (previous_)
      ::setenv("TZ", previous_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> previous_;
};

class GameTimeService : public testing_support::EngineTest {
 protected:
  GameTimeService() { engine->ManualWall()->Set(kFirstLaunch); }

  // What a fresh start of the game reads from the preferences file on disk.
  int StoredOnDisk(const std::string& key) {
    return PreferencesStore::Open(engine->App().persistent_data_path)->GetInt(key, -1);
  }

  // Frames of a quarter second, which add up without rounding.
  void Play(TimeService& service, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 4); ++i) {
      engine->StepFrame(0.25);
      service.Tick();
    }
  }

  std::optional<ScopedPlayerPrefs> prefs{engine->App().persistent_data_path};
};

TEST(GameTimeExtensions, SecondsSinceTheOrigin) {
  const int64_t tick = 1;
  const int64_t second = DateTime::kTicksPerSecond;
  const int64_t origin = TimeExtensions::timeStartPoint.ticks;
  struct Case {
    int64_t ticks;
    int seconds;
  } cases[] = {
      {origin, 0},
      {origin + second - tick, 0},
      {origin + 1 * second + second * 9 / 10, 1},
      {origin - second - second / 2, -1},
      {origin + DateTime::kTicksPerDay, 86'400},
      {DateTime::FromWallTime(kFirstLaunch, DateTimeKind::Utc).ticks, kFirstLaunchSeconds},
      {DateTime::kMaxTicks, 2'147'483'647},
      {0, -2'147'483'647 - 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TimeExtensions::DateTimeToSeconds({c.ticks, DateTimeKind::Utc}), c.seconds)
        << c.ticks;

  // The origin is 2020-01-01 00:00:00.
  EXPECT_EQ(origin - DateTime::kUnixEpochTicks, int64_t{1'577'836'800} * second);
  DateTime back = TimeExtensions::SecondsToDateTime(kFirstLaunchSeconds);
  EXPECT_EQ(back.ticks, DateTime::FromWallTime(kFirstLaunch, DateTimeKind::Utc).ticks);
  EXPECT_EQ(back.kind, DateTimeKind::Unspecified);
  EXPECT_EQ(TimeExtensions::SecondsToDateTime(-5).ticks, origin - 5 * second);
}

TEST_F(GameTimeService, FirstLaunchIsStoredOnceAndWrittenOut) {
  TimeService service;
  EXPECT_EQ(TimeExtensions::DateTimeToSeconds(service.GameStartDateTime()), kFirstLaunchSeconds);
  EXPECT_EQ(StoredOnDisk(TimeService::GAME_START_SECONDS), kFirstLaunchSeconds);
  EXPECT_EQ(service.DayOfGame(), 1);

  // Later runs read the stored moment; it never moves.
  engine->ManualWall()->Advance(72h + 5min);
  TimeService later;
  EXPECT_EQ(TimeExtensions::DateTimeToSeconds(later.GameStartDateTime()), kFirstLaunchSeconds);
  EXPECT_EQ(later.DayOfGame(), 4);
}

TEST_F(GameTimeService, DayChangesExactly24HoursAfterTheFirstLaunchNotAtMidnight) {
  // Nine hours ahead of UTC: the first launch is at 07:00 local on the 11th, so
  // both the UTC midnight (2 h later) and the local midnight (17 h later) fall
  // inside the first day.
  ScopedTimeZone zone("JST-9");
  TimeService service;
  service.Initialize();
  struct Case {
    std::chrono::seconds after_first_launch;
    int day;
  } cases[] = {
      {0s, 1}, {2h + 1s, 1}, {17h + 1s, 1}, {24h - 1s, 1}, {24h, 2}, {48h - 1s, 2}, {48h, 3},
  };
  for (const auto& c : cases) {
    engine->ManualWall()->Set(kFirstLaunch + c.after_first_launch);
    EXPECT_EQ(service.DayOfGame(), c.day) << c.after_first_launch.count() << " s";
  }
  // A clock set back before the first launch still reads the first day.
  engine->ManualWall()->Set(kFirstLaunch - 3h);
  EXPECT_EQ(service.DayOfGame(), 1);
}

TEST_F(GameTimeService, PlayTimeIsWrittenEveryTenSecondsOfFrameTime) {
  TimeService service;
  service.Initialize();
  auto tick = [&](double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) {
      engine->StepFrame();
      service.Tick();
    }
  };

  tick(9.5);
  EXPECT_NEAR(service.PlaytimeSessionInSeconds(), 9.5f, 0.05f);
  EXPECT_EQ(StoredOnDisk(TimeService::PLAYTIME_TODAY), 0) << "written before 10 s had passed";
  tick(1.0);
  EXPECT_EQ(StoredOnDisk(TimeService::PLAYTIME_TODAY), 10);
  tick(4.0);
  EXPECT_EQ(StoredOnDisk(TimeService::PLAYTIME_TODAY), 10);

  // Reading adds what is not counted yet and writes it.
  EXPECT_NEAR(service.PlaytimeToday().count(), 14.5, 0.05);
  EXPECT_EQ(StoredOnDisk(TimeService::PLAYTIME_TODAY), 14);

  // The debug console's time scale speeds play time up.
  engine->SetTimeScale(3);
  tick(2.0);
  EXPECT_NEAR(service.PlaytimeToday().count(), 20.5, 0.1);
}

TEST_F(GameTimeService, ContainerStartsAndTicksTheService) {
  auto container = platform::di::Container::CreateRoot();
  container->BindInterfacesAndSelfTo<TimeService>().AsSingle().NonLazy();
  container->Start();
  auto service = container->Resolve<TimeService>();
  EXPECT_EQ(StoredOnDisk(TimeService::LAST_SESSION_DAY_OF_GAME), 1);
  engine->StepSeconds(12);
  EXPECT_NEAR(service->PlaytimeSessionInSeconds(), 12.0f, 0.05f);
  EXPECT_EQ(StoredOnDisk(TimeService::PLAYTIME_TODAY), 10);
  container->Dispose();
}

TEST_F(GameTimeService, AnHourOfFramesCountsAsAnHour) {
  auto container = platform::di::Container::CreateRoot();
  container->BindInterfacesAndSelfTo<TimeService>().AsSingle().NonLazy();
  container->Start();
  auto service = container->Resolve<TimeService>();
  // Frames of a 60th of a second do not add up exactly in binary: summed in
  // single precision an hour of them comes out seconds short.
  engine->StepSeconds(3600);
  EXPECT_NEAR(service->PlaytimeToday().count(), 3600.0, 0.1);
  EXPECT_NEAR(service->PlaytimeSessionInSeconds(), 3600.0, 0.1);
  container->Dispose();
}

TEST_F(GameTimeService, RunsAcrossADayBoundary) {
  // First run, day 1: 30 s of play.
  {
    TimeService run;
    run.Initialize();
    EXPECT_EQ(run.LastSessionDayOfGame(), 1);
    Play(run, 30);
    EXPECT_EQ(run.PlaytimeToday().count(), 30.0);
  }

  // A restart later the same game day carries today's play time on, from disk.
  engine->ManualWall()->Advance(23h);
  prefs.reset();
  prefs.emplace(engine->App().persistent_data_path);
  {
    TimeService run;
    run.Initialize();
    EXPECT_EQ(run.DayOfGame(), 1);
    EXPECT_EQ(run.PlaytimeToday().count(), 30.0);
    // This run goes on past the boundary and keeps counting for day 1.
    Play(run, 5);
    engine->ManualWall()->Advance(2h);
    EXPECT_EQ(run.DayOfGame(), 2);
    Play(run, 5);
    EXPECT_EQ(run.PlaytimeToday().count(), 40.0);
    EXPECT_EQ(run.LastSessionDayOfGame(), 1);
  }

  // The next start on day 2 begins the day with no play time.
  prefs.reset();
  prefs.emplace(engine->App().persistent_data_path);
  TimeService next_day;
  next_day.Initialize();
  EXPECT_EQ(next_day.LastSessionDayOfGame(), 2);
  EXPECT_EQ(StoredOnDisk(TimeService::PLAYTIME_TODAY), 0);
  EXPECT_EQ(next_day.PlaytimeToday().count(), 0.0);
}

TEST_F(GameTimeService, ResetDailyZeroesTodayAndWritesIt) {
  TimeService service;
  service.SetPlaytimeToday(game::services::TimeSpan(75.9));
  EXPECT_EQ(StoredOnDisk(TimeService::PLAYTIME_TODAY), 75);
  service.ResetDaily();
  EXPECT_EQ(StoredOnDisk(TimeService::PLAYTIME_TODAY), 0);
  EXPECT_EQ(service.PlaytimeToday().count(), 0.0);
}

}  // namespace
