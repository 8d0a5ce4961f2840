#pragma once
// The game's calendar: the moment of the first launch, the day of the game
// counted in whole 24-hour periods from it, and the play time of the current
// game day, all kept in the preferences store.
//
// The day is tested only when the service starts: a run that goes on past a
// day boundary keeps adding to the day on which it started. Play time is
// written at most about every 10 s of frame time and whenever it is read.

#include <chrono>
#include <memory>
#include <optional>

#include "foundation/prefs/date_time.hpp"
#include "platform/di/container.hpp"

namespace game::services {

// A length of time in seconds, fractions kept.
using TimeSpan = std::chrono::duration<double>;

class TimeService final : public platform::di::IInitializable, public platform::di::ITickable {
 public:
  using Interfaces =
      platform::di::Interfaces<platform::di::IInitializable, platform::di::ITickable>;

  static constexpr const char* GAME_START_SECONDS = "TimeServicegameStartSeconds";
  static constexpr const char* LAST_SESSION_DAY_OF_GAME = "TimeServiceLastSessionDayOfGame";
  static constexpr const char* PLAYTIME_TODAY = "TimeServiceplaytimeToday";

  // Needs an installed preferences store and, from the first use of the
  // calendar on, a current engine.
  TimeService() = default;

  // A new day since the last start resets today's play time.
  void Initialize() override;
  // Adds the frame's scaled time to the session.
  void Tick() override;

  // The first launch, stored on first use; a date of unspecified kind whose
  // values are UTC.
  foundation::prefs::DateTime GameStartDateTime();
  // 1 on the day of the first launch, 2 from 24 hours after it, and so on.
  int DayOfGame();
  int LastSessionDayOfGame() const;
  void SetLastSessionDayOfGame(int day);
  // Adds the part of the session not yet counted, stores it and returns it.
  TimeSpan PlaytimeToday();
  // Stores the whole seconds and writes the preferences out.
  void SetPlaytimeToday(TimeSpan value);
  double PlaytimeSessionInSeconds() const { return playtime_session_in_seconds_; }
  void ResetDaily();

 private:
  static constexpr double kUnappliedSecondsBeforeWrite = 10.0;

  std::optional<foundation::prefs::DateTime> gameStartDateTime;
  // Summed in double precision: in single precision frames of a 60th of a
  // second lose seconds within the first hour.
  double playtime_session_in_seconds_ = 0;
  double sessionTimeAlreadyAppliedToThisDay = 0;
  std::optional<TimeSpan> playtimeToday;
};

}  // namespace game::services
