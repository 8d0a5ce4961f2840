// The game analytics service: one member per analytics event, the level and
// clue parameters they share, the finished-level count and the play-time
// milestones.

#include "game/services/game_analytics_service.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "foundation/prefs/prefs_data.hpp"
#include "monetization/analytics/analytics_keys.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace game::services {
namespace {

using monetization::analytics::AnalyticsType;
using monetization::analytics::EventParams;
using platform::core::Log;
using platform::prefs::PlayerPrefs;

// The event or the timer that saves runs inside the frame loop: a save that
// fails is logged, and the value stays in memory for the next save.
void SavePreferences(const char* what) {
  try {
    PlayerPrefs::Save();
  } catch (const std::exception& e) {
    Log::Error(std::string("GameAnalyticsService: ") + what + " not saved: " + e.what());
  }
}

}  // namespace

std::shared_ptr<GameAnalyticsService> GameAnalyticsService::Create(
    platform::di::Resolver& resolver) {
  return std::make_shared<GameAnalyticsService>(
      resolver.Resolve<monetization::analytics::IAnalyticsService>(),
      resolver.Resolve<user_progress::IUserProgressService>(),
      resolver.Resolve<progress::IGameProgressService>(),
      resolver.Resolve<level_choice::ILevelDataProvider>(),
      resolver.Resolve<progress::ILevelProgressService>(), resolver.Resolve<data::IDataProvider>(),
      resolver.Resolve<TimeService>());
}

GameAnalyticsService::GameAnalyticsService(
    std::shared_ptr<monetization::analytics::IAnalyticsService> analyticsService,
    std::shared_ptr<user_progress::IUserProgressService> userProgressService,
    std::shared_ptr<progress::IGameProgressService> gameProgressService,
    std::shared_ptr<level_choice::ILevelDataProvider> levelDataProvider,
    std::shared_ptr<progress::ILevelProgressService> levelProgressService,
    std::shared_ptr<data::IDataProvider> dataProvider, std::shared_ptr<TimeService> timeManager)
    : _analyticsService(std::move(analyticsService)),
      _userProgressService(std::move(userProgressService)),
      _gameProgressService(std::move(gameProgressService)),
      _levelDataProvider(std::move(levelDataProvider)),
      _levelProgressService(std::move(levelProgressService)),
      _dataProvider(std::move(dataProvider)),
      _timeManager(std::move(timeManager)) {
  if (!_analyticsService || !_userProgressService || !_gameProgressService || !_levelDataProvider ||
      !_levelProgressService || !_dataProvider || !_timeManager)
    throw std::invalid_argument("GameAnalyticsService needs every one of its services");
}

void GameAnalyticsService::Initialize() {
  _subscriptions.Add(_levelProgressService->OnClueStart().Subscribe([this] { clue_start(); }));
  _subscriptions.Add(_levelProgressService->OnClueFinish().Subscribe([this] { clue_finish(); }));
  if (!_playtimeSubscription)
    _playtimeSubscription = onTimer.Subscribe([this] { ua_playtime_more_X_min(); });
}

void GameAnalyticsService::Tick() {
  timer += platform::core::Time::deltaTime();
  if (timer < TIMER_SECONDS) return;
  timer -= TIMER_SECONDS;
  if (onTimer.Count() > 0) onTimer.Invoke();
}

// ---- Events sent by the screens ----

void GameAnalyticsService::app_login(int split_id, std::string user_id, std::string locale_name) {
  const auto& app = platform::core::Application::Info();
  EventParams params;
  params.Add("split_id", split_id);
  params.Add("user_id", std::move(user_id));
  params.Add("locale_name", std::move(locale_name));
  params.Add("device_locale", app.system_language);
  params.Add("environment", app.is_debug_build ? "dev" : "prod");
  SendEvent("app_login", params);
}

void GameAnalyticsService::g_start_level(std::string placement) {
  EventParams params;
  AddLevelHead(params);
  params.Add("placement", std::move(placement));
  params.Add("balance_id", _gameProgressService->CurrentLevelID());
  params.Add("ads_removed", AdsRemoved());
  params.Add("mode", Mode());
  AddLevelOrder(params, OrderRule::Play);
  SendEvent("g_start_level", params);
}

void GameAnalyticsService::g_fail_level(std::string placement) {
  EventParams params;
  AddLevelHead(params);
  params.Add("placement", std::move(placement));
  params.Add("balance_id", _gameProgressService->CurrentLevelID());
  params.Add("ads_removed", AdsRemoved());
  AddLevelEffort(params);
  params.Add("mode", Mode());
  AddClueLists(params);
  params.Add("stage", _levelProgressService->CurrentStageIndex());
  AddLevelOrder(params, OrderRule::Play);
  SendEvent("g_fail_level", params);
}

void GameAnalyticsService::skip_rare_level() {
  EventParams params;
  AddLevelHead(params);
  params.Add("balance_id", _gameProgressService->CurrentLevelID());
  params.Add("ads_removed", AdsRemoved());
  AddLevelEffort(params);
  params.Add("mode", Mode());
  AddClueLists(params);
  params.Add("stage", _levelProgressService->CurrentStageIndex());
  AddLevelOrder(params, OrderRule::Play);
  SendEvent("skip_rare_level", params);
}

void GameAnalyticsService::g_finish_level() {
  EventParams params;
  AddLevelHead(params);
  params.Add("balance_id", _gameProgressService->CurrentLevelID());
  params.Add("ads_removed", AdsRemoved());
  AddLevelEffort(params);
  params.Add("mode", Mode());
  AddClueLists(params);
  AddLevelOrder(params, OrderRule::Win);
  SendEvent("g_finish_level", params);
  SetLevelFinishCount(LevelFinishCount() + 1);
  ua_finish_level();
}

void GameAnalyticsService::booster_used(int clue_number) {
  EventParams params;
  params.Add("clue_number", clue_number);
  params.Add("level_order", _userProgressService->LevelIndex());
  SendEvent("booster_used", params);
}

void GameAnalyticsService::g_second_chance_action(std::string action) {
  EventParams params;
  params.Add("action", std::move(action));
  params.Add("level_order", _userProgressService->LevelIndex());
  SendEvent("g_second_chance_action", params);
}

void GameAnalyticsService::g_tutorial_step(std::string placement, int step, bool success,
                                           int sec_count) {
  EventParams params;
  params.Add("placement", std::move(placement));
  params.Add("step_order", step);
  params.Add("success", success);
  params.Add("sec_count", sec_count);
  params.Add("ads_removed", AdsRemoved());
  SendEvent("g_tutorial_step", params);
}

void GameAnalyticsService::g_rateus_shown() {
  EventParams params;
  params.Add("level_order", _userProgressService->LevelIndex() - 1);
  params.Add("ads_removed", AdsRemoved());
  SendEvent("g_rateus_shown", params);
}

void GameAnalyticsService::g_rateus_viewed(bool action) {
  EventParams params;
  params.Add("level_order", _userProgressService->LevelIndex() - 1);
  params.Add("action", action);
  params.Add("ads_removed", AdsRemoved());
  SendEvent("g_rateus_viewed", params);
}

void GameAnalyticsService::g_rareCategory_show(bool action) {
  EventParams params;
  params.Add("level_order", std::to_string(_userProgressService->LevelIndex() - 1));
  params.Add("action_done", action ? "play" : "skip");
  SendEvent("g_rareCategory_show", params);
}

// ---- Events of the service's own ----

void GameAnalyticsService::clue_start() {
  EventParams params;
  params.Add("level_type", LevelType());
  params.Add("clue_number", _levelProgressService->CurrentStepIndex() + 1);
  AddLevelOrder(params, OrderRule::Play);
  SendEvent("clue_start", params);
}

void GameAnalyticsService::clue_finish() {
  EventParams params;
  params.Add("level_type", LevelType());
  params.Add("clue_number", _levelProgressService->CurrentStepIndex() + 1);
  AddLevelOrder(params, OrderRule::Play);
  SendEvent("clue_finish", params);
}

void GameAnalyticsService::ua_finish_level() {
  int day = _timeManager->DayOfGame();
  if (std::find(std::begin(ua_finish_level_days), std::end(ua_finish_level_days), day) ==
      std::end(ua_finish_level_days))
    return;
  int count = LevelFinishCount();
  if (std::find(std::begin(ua_finish_level_values), std::end(ua_finish_level_values), count) ==
      std::end(ua_finish_level_values))
    return;
  SendEvent("ua_finish_level_" + std::to_string(count) + "_d" + std::to_string(day - 1), {});
}

void GameAnalyticsService::ua_playtime_more_X_min() {
  const std::string name = PlaytimeEventName();
  const std::string key = std::string(PREFS_PREFIX) + name;
  int day = _timeManager->DayOfGame();
  if (day > 1) {
    Log::Info("[" + name + "]: DayOfGame (" + std::to_string(day) + ") > 1);");
  } else if (PlayerPrefs::GetInt(key, 0) > 0) {
    Log::Info("[" + name + "]: ивент уже был отправлен;");
  } else {
    double minutes = _timeManager->PlaytimeToday().count() / 60.0;
    if (minutes < PLAYTIME_MINUTES) {
      char played[32];
      std::snprintf(played, sizeof played, "%.2f", minutes);
      Log::Info("[" + name + "]: время игры сегодня (" + played + " min) еще < " +
                std::to_string(PLAYTIME_MINUTES) + " min;");
      return;
    }
    SendEvent(name, {});
    PlayerPrefs::SetInt(key, 1);
    SavePreferences("the play-time milestone");
    Log::Info("[" + name + "]: все условия выполнены: ивент отправлен;");
  }
  // Nothing can change the answer for the rest of the run.
  if (auto subscription = std::exchange(_playtimeSubscription, nullptr)) subscription->Dispose();
}

// ---- The finished-level count ----

int GameAnalyticsService::LevelFinishCount() {
  if (levelFinishCount < 0) levelFinishCount = PlayerPrefs::GetInt(LEVEL_FINISH_COUNT_KEY, 0);
  return levelFinishCount;
}

void GameAnalyticsService::SetLevelFinishCount(int value) {
  levelFinishCount = value;
  PlayerPrefs::SetInt(LEVEL_FINISH_COUNT_KEY, value);
  SavePreferences("the finished-level count");
}

// ---- Building and sending ----

std::string GameAnalyticsService::LogEvent(const std::string& event_name,
                                           const EventParams& parameters) {
  std::string line = "EVENT " + event_name + "\n";
  bool first = true;
  for (const auto& entry : parameters) {
    if (!first) line += '\n';
    first = false;
    line += '[';
    line += entry.key;
    line += ", ";
    line += entry.value.Text().value_or("");
    line += ']';
  }
  Log::Info(line);
  return line;
}

std::string GameAnalyticsService::CompactJsonArray(const std::vector<int>& values) {
  std::string text = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(values[i]);
  }
  text += ']';
  return text;
}

void GameAnalyticsService::SendEvent(const std::string& event_name,
                                     const EventParams& custom_params) {
  LogEvent(event_name, custom_params);
  _analyticsService->SendEvent(event_name, custom_params, AnalyticsType::Appsflyer);
}

void GameAnalyticsService::AddLevelHead(EventParams& params) {
  params.Add("is_fake", _levelDataProvider->IsFakeLevel());
  params.Add("balance_number", _gameProgressService->LevelNumberInMap());
  params.Add("level_type", LevelType());
}

void GameAnalyticsService::AddLevelEffort(EventParams& params) {
  params.Add("hint_use", _userProgressService->CountBoosterUsed());
  params.Add("sec_count", _userProgressService->LevelDuration());
  params.Add("mistakes_clue_number", CompactJsonArray(_levelProgressService->MistakesClueNumber()));
}

void GameAnalyticsService::AddClueLists(EventParams& params) {
  params.Add("clue_start", CompactJsonArray(_levelProgressService->StartedClueNumbers()));
  params.Add("clue_finish", CompactJsonArray(_levelProgressService->CompletedClueNumbers()));
}

void GameAnalyticsService::AddLevelOrder(EventParams& params, OrderRule rule) {
  int level = _userProgressService->LevelIndex();
  int rare = _userProgressService->RareLevelSave().NumberOfCompletedRareLevels;
  // The win is reported after the sequence moved past the won ordinary level.
  int ordinary = rule == OrderRule::Play ? level : level - 1;
  if (_levelDataProvider->IsRareLevel()) {
    params.Add("level_order_rare", std::to_string(rule == OrderRule::Play ? rare + 1 : rare));
  } else {
    params.Add("level_order", std::to_string(ordinary));
  }
  params.Add("fact_level_order", std::to_string(ordinary + rare));
}

std::string GameAnalyticsService::LevelType() const {
  return _levelDataProvider->IsRareLevel() ? "rare" : "standart";
}

std::string GameAnalyticsService::Mode() {
  if (!_initialGameModeSettings)
    _initialGameModeSettings = _dataProvider->GetData<data::InitialGameModeSettings>();
  // Without the record the keyboard mode is not running, so the level plays
  // the default way.
  if (!_initialGameModeSettings) return "default";
  return _initialGameModeSettings->gameModeType == data::InitialGameModeSettings::classicMode
             ? "default"
             : "keyboard";
}

bool GameAnalyticsService::AdsRemoved() {
  foundation::prefs::PrefsBool adsRemoved(
      monetization::analytics::AnalyticsKeys::Values::ADS_REMOVED, false);
  return adsRemoved.Value();
}

std::string GameAnalyticsService::PlaytimeEventName() {
  return "ua_playtime_more_" + std::to_string(PLAYTIME_MINUTES) + "_min";
}

}  // namespace game::services
