#pragma once
// The game's analytics events: each one is built as an ordered parameter map
// from the game services' level context, logged as "EVENT <name>" with its
// parameters, and handed to the analytics fan-out for both sinks.
//
// On its own the service sends clue_start and clue_finish when the level
// progress reports them, counts finished levels across runs and sends the
// ua_finish_level_<N>_d<D> milestones on game days 1, 4 and 8, and checks the
// play-time milestone every 30 s of frame time.
//
// Preferences: "GameAnalyticsServicelevelFinishCount" (finished levels ever)
// and "GameAnalyticsServiceua_playtime_more_60_min" (1 once that milestone
// went out), written here; "ads_removed", only read. A preference save that
// fails is logged and play goes on with the value in memory.

#include <memory>
#include <string>
#include <vector>

#include "game/data/data_provider.hpp"
#include "game/data/settings_records.hpp"
#include "game/level_choice/i_level_data_provider.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/services/i_game_analytics_service.hpp"
#include "game/services/time_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "monetization/analytics/analytics_service.hpp"
#include "monetization/analytics/event_params.hpp"
#include "platform/core/event.hpp"
#include "platform/di/container.hpp"
#include "platform/rx/composite_disposable.hpp"

namespace game::services {

class GameAnalyticsService final : public IGameAnalyticsService,
                                   public platform::di::IInitializable,
                                   public platform::di::ITickable {
 public:
  using Interfaces = platform::di::Interfaces<IGameAnalyticsService, platform::di::IInitializable,
                                              platform::di::ITickable>;

  static constexpr const char* LEVEL_FINISH_COUNT_KEY = "GameAnalyticsServicelevelFinishCount";
  static constexpr const char* PREFS_PREFIX = "GameAnalyticsService";
  static constexpr int PLAYTIME_MINUTES = 60;
  static constexpr float TIMER_SECONDS = 30.0f;
  // Game days on which a finish milestone may go out, and the finish counts
  // that are milestones.
  static constexpr int ua_finish_level_days[3] = {1, 4, 8};
  static constexpr int ua_finish_level_values[16] = {1,  5,  7,  10, 20,  30,  40,  50,
                                                     60, 70, 80, 90, 100, 150, 200, 300};

  static std::shared_ptr<GameAnalyticsService> Create(platform::di::Resolver& resolver);

  GameAnalyticsService(std::shared_ptr<monetization::analytics::IAnalyticsService> analyticsService,
                       std::shared_ptr<user_progress::IUserProgressService> userProgressService,
                       std::shared_ptr<progress::IGameProgressService> gameProgressService,
                       std::shared_ptr<level_choice::ILevelDataProvider> levelDataProvider,
                       std::shared_ptr<progress::ILevelProgressService> levelProgressService,
                       std::shared_ptr<data::IDataProvider> dataProvider,
                       std::shared_ptr<TimeService> timeManager);

  // Subscribes the clue events and the play-time check for the run.
  void Initialize() override;
  // Adds the frame's scaled time; every 30 s raises onTimer.
  void Tick() override;

  void app_login(int split_id, std::string user_id, std::string locale_name) override;
  void g_start_level(std::string placement) override;
  void g_fail_level(std::string placement) override;
  void g_finish_level() override;
  void booster_used(int clue_number) override;
  void g_second_chance_action(std::string action) override;
  void g_tutorial_step(std::string placement, int step, bool success, int sec_count) override;
  void g_rateus_shown() override;
  void g_rateus_viewed(bool action) override;
  void g_rareCategory_show(bool action) override;
  void skip_rare_level() override;

  void clue_start();
  void clue_finish();
  // Sends "ua_finish_level_<N>_d<D - 1>" when the game day D and the finish
  // count N are milestones.
  void ua_finish_level();
  // The play-time check that onTimer runs; it leaves onTimer once it can
  // never send again.
  void ua_playtime_more_X_min();

  // Finished levels ever, read from the preferences on first use.
  int LevelFinishCount();
  // Stores the count and saves the preferences at once.
  void SetLevelFinishCount(int value);

  // Raised every 30 s of scaled frame time while it has subscribers.
  platform::core::Event<> onTimer;

  // "EVENT <name>\n" and one "[key, value]" per parameter, in map order.
  static std::string LogEvent(const std::string& event_name,
                              const monetization::analytics::EventParams& parameters);
  // The integers as a compact JSON array, such as [1,3] or [].
  static std::string CompactJsonArray(const std::vector<int>& values);

 private:
  // Which order pair an event carries: the play events' or the win's.
  enum class OrderRule { Play, Win };

  void SendEvent(const std::string& event_name,
                 const monetization::analytics::EventParams& custom_params);
  void AddLevelOrder(monetization::analytics::EventParams& params, OrderRule rule);
  // The parameters every level report starts with, up to the placement.
  void AddLevelHead(monetization::analytics::EventParams& params);
  // hint_use, sec_count and mistakes_clue_number.
  void AddLevelEffort(monetization::analytics::EventParams& params);
  // The clue lists after the mode.
  void AddClueLists(monetization::analytics::EventParams& params);
  std::string LevelType() const;
  std::string Mode();
  static bool AdsRemoved();
  static std::string PlaytimeEventName();

  std::shared_ptr<monetization::analytics::IAnalyticsService> _analyticsService;
  std::shared_ptr<user_progress::IUserProgressService> _userProgressService;
  std::shared_ptr<progress::IGameProgressService> _gameProgressService;
  std::shared_ptr<level_choice::ILevelDataProvider> _levelDataProvider;
  std::shared_ptr<progress::ILevelProgressService> _levelProgressService;
  std::shared_ptr<data::IDataProvider> _dataProvider;
  std::shared_ptr<TimeService> _timeManager;
  std::shared_ptr<const data::InitialGameModeSettings> _initialGameModeSettings;
  int levelFinishCount = -1;
  float timer = 0;
  platform::core::DisposablePtr _playtimeSubscription;
  platform::rx::CompositeDisposable _subscriptions;
};

}  // namespace game::services
