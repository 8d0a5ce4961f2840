#include "game/services/time_service.hpp"

#include <filesystem>
#include <string>

#include "game/services/time_extensions.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace game::services {
namespace {

using foundation::prefs::DateTime;
using platform::prefs::PlayerPrefs;

// A failed write keeps the values in memory; they go out with the next save.
void SavePreferences() {
  try {
    PlayerPrefs::Save();
  } catch (const std::filesystem::filesystem_error& e) {
    platform::core::Log::Warning(std::string("TimeService: preferences not saved: ") + e.what());
  }
}

}  // namespace

void TimeService::Initialize() {
  GameStartDateTime();
  int day = DayOfGame();
  if (LastSessionDayOfGame() != day) {
    SetLastSessionDayOfGame(day);
    ResetDaily();
  }
}

void TimeService::Tick() {
  playtime_session_in_seconds_ += platform::core::Engine::Current().DeltaTime();
  if (playtime_session_in_seconds_ - sessionTimeAlreadyAppliedToThisDay >
      kUnappliedSecondsBeforeWrite)
    playtimeToday = PlaytimeToday();
}

DateTime TimeService::GameStartDateTime() {
  if (!gameStartDateTime) {
    int seconds = PlayerPrefs::GetInt(GAME_START_SECONDS, 0);
    if (seconds == 0) {
      seconds = TimeExtensions::DateTimeToSeconds(DateTime::UtcNow());
      PlayerPrefs::SetInt(GAME_START_SECONDS, seconds);
      SavePreferences();
    }
    gameStartDateTime = TimeExtensions::SecondsToDateTime(seconds);
  }
  return *gameStartDateTime;
}

int TimeService::DayOfGame() {
  // Truncated towards zero, so a clock set back before the first launch still
  // reads day 1.
  int64_t days = (DateTime::UtcNow().ticks - GameStartDateTime().ticks) / DateTime::kTicksPerDay;
  return static_cast<int>(days) + 1;
}

int TimeService::LastSessionDayOfGame() const {
  return PlayerPrefs::GetInt(LAST_SESSION_DAY_OF_GAME, 0);
}

void TimeService::SetLastSessionDayOfGame(int day) {
  PlayerPrefs::SetInt(LAST_SESSION_DAY_OF_GAME, day);
}

TimeSpan TimeService::PlaytimeToday() {
  if (!playtimeToday) playtimeToday = TimeSpan(PlayerPrefs::GetInt(PLAYTIME_TODAY, 0));
  double unapplied = playtime_session_in_seconds_ - sessionTimeAlreadyAppliedToThisDay;
  SetPlaytimeToday(*playtimeToday + TimeSpan(unapplied));
  sessionTimeAlreadyAppliedToThisDay = playtime_session_in_seconds_;
  return *playtimeToday;
}

void TimeService::SetPlaytimeToday(TimeSpan value) {
  playtimeToday = value;
  PlayerPrefs::SetInt(PLAYTIME_TODAY, static_cast<int>(value.count()));
  SavePreferences();
}

void TimeService::ResetDaily() {
  SetPlaytimeToday(TimeSpan::zero());
}

}  // namespace game::services
