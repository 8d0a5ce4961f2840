#pragma once
// The game's root services as the game wires them, for tests: the project and
// config-asset installers over the real content (the level document, the
// remote-value defaults), started the way the start-up chain starts them. The
// monetization and shell ends are test doubles: two recording analytics sinks
// behind the real fan-out, a scripted ads service, a recording connection-lost
// notice and a console of the test's own. Needs a current engine with a
// persistent data folder; header-only, so a test program links what it uses.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "game/data/data_holder.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/remote_configs_data_service.hpp"
#include "game/data/remote_values_config.hpp"
#include "game/entry/config_assets_installer.hpp"
#include "game/entry/project_game_services_installer.hpp"
#include "game/level_choice/level_data_provider.hpp"
#include "game/levels/remote_level.hpp"
#include "game/services/connection_lost_notifier.hpp"
#include "monetization/ads/i_ads_service.hpp"
#include "monetization/analytics/analytics_element.hpp"
#include "monetization/analytics/analytics_service.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/core/content_folder.hpp"
#include "platform/core/engine.hpp"
#include "platform/di/container.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/task/task.hpp"

namespace testing_support {

// A sink of the fan-out that keeps every event it takes.
class RecordingSink final : public monetization::analytics::AnalyticsElement {
 public:
  struct Event {
    std::string name;
    monetization::analytics::EventParams params;
  };

  explicit RecordingSink(monetization::analytics::AnalyticsType type) : type_(type) {}
  monetization::analytics::AnalyticsType AnalyticsType() const override { return type_; }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& event : events) names.push_back(event.name);
    return names;
  }
  size_t Count(const std::string& name) const {
    size_t count = 0;
    for (const auto& event : events) count += event.name == name;
    return count;
  }

  std::vector<Event> events;

 protected:
  void InternalSendEvent(const std::string& event_name,
                         const monetization::analytics::EventParams& custom_params) override {
    events.push_back({event_name, custom_params});
  }

 private:
  monetization::analytics::AnalyticsType type_;
};

// The ads facade as the game's ad policy sees it: readiness set by the test,
// every call counted, and rewarded videos that finish when the test says.
class ScriptedAdsService final : public monetization::ads::IAdsService {
 public:
  bool BannerReady() const override { return false; }
  bool RewardedReady() const override { return rewardedReady; }
  bool InterReady() const override { return false; }
  void Init() override {}
  platform::task::Task<bool> ShowRewardedVideoAsync(std::string placement) override {
    rewardedPlacements.push_back(placement);
    pending = {};
    return pending.GetTask();
  }
  platform::task::Task<bool> ShowInterstitialAsync(std::string placement) override {
    interstitialPlacements.push_back(placement);
    return platform::task::Task<bool>::FromResult(false);
  }
  void ShowBanner() override { ++bannerShows; }
  void HideBanner() override {}

  // Ends the last rewarded video.
  void FinishRewarded(bool rewarded) { pending.TrySetResult(rewarded); }

  bool rewardedReady = true;
  std::vector<std::string> rewardedPlacements;
  std::vector<std::string> interstitialPlacements;
  int bannerShows = 0;
  platform::task::TaskCompletionSource<bool> pending;
};

class RecordingConnectionLost final : public game::services::IConnectionLostNotifier {
 public:
  void ShowConnectionLost() override { ++shown; }
  int shown = 0;
};

// A data asset holding one record, as the editor's data assets do.
template <class T>
class RecordHolder final : public game::data::IDataHolder {
 public:
  explicit RecordHolder(std::shared_ptr<T> record) : record_(std::move(record)) {}
  std::any GetData() const override { return record_; }
  std::type_index GetDataType() const override { return typeid(T); }

 private:
  std::shared_ptr<T> record_;
};

inline std::string ReadContentFile(const std::filesystem::path& relative) {
  std::ifstream in(platform::core::ContentFolder() / relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The level document of the content folder, as its data asset gives it.
inline std::shared_ptr<game::data::IDataHolder> ContentLevelDocument() {
  std::string error;
  auto document =
      game::levels::ParseLevelDocument(ReadContentFile("levels/level_data.json"), &error);
  EXPECT_TRUE(document) << error;
  return std::make_shared<RecordHolder<game::levels::RemoteLevelDataObject>>(
      std::make_shared<game::levels::RemoteLevelDataObject>(
          document.value_or(game::levels::RemoteLevelDataObject{})));
}

class GameWorld;

struct GameWorldOptions {
  // Runs before the container starts, to add bindings or watch the world.
  std::function<void(GameWorld&)> customize;
  // Off: no connection-lost notice is bound, as before the shell binds one.
  bool bindConnectionLost = true;
  bool runStartupData = true;
};

// One run of the game's root services over the engine's persistent folder;
// destroying it ends the run. Opening a second one on the same folder is a
// restart.
class GameWorld {
 public:
  explicit GameWorld(GameWorldOptions options = {})
      : prefs(platform::core::Application::persistentDataPath()) {
    using namespace monetization::analytics;
    container = platform::di::Container::CreateRoot();
    container->BindInstance<IAnalyticsElement>(firebase);
    container->BindInstance<IAnalyticsElement>(appsflyer);
    container->BindInterfacesTo<AnalyticsService>().AsSingle();
    container->BindInstance<monetization::ads::IAdsService>(ads);
    if (options.bindConnectionLost)
      container->BindInstance<game::services::IConnectionLostNotifier>(connectionLost);
    container->BindInstance(console);
    game::entry::ConfigAssetsInstaller assets(
        {game::data::RemoteValuesConfig::Load(), ContentLevelDocument()});
    assets.InstallBindings(*container);
    game::entry::ProjectGameServicesInstaller().InstallBindings(*container);
    if (options.customize) options.customize(*this);
    container->Start();
    if (options.runStartupData) RunStartupData();
  }
  ~GameWorld() { container->Dispose(); }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // The start-up chain's game-data step: the cache, the remote records (the
  // content's defaults, offline), the level list.
  void RunStartupData() {
    container->Resolve<game::data::DataProvider>()->Init();
    container->Resolve<game::data::RemoteConfigsDataService>()->Init();
    container->Resolve<game::level_choice::LevelDataProvider>()->Init();
  }

  template <class T>
  std::shared_ptr<T> Get() {
    return container->Resolve<T>();
  }

  platform::prefs::ScopedPlayerPrefs prefs;
  std::shared_ptr<RecordingSink> firebase =
      std::make_shared<RecordingSink>(monetization::analytics::AnalyticsType::Firebase);
  std::shared_ptr<RecordingSink> appsflyer =
      std::make_shared<RecordingSink>(monetization::analytics::AnalyticsType::Appsflyer);
  std::shared_ptr<ScriptedAdsService> ads = std::make_shared<ScriptedAdsService>();
  std::shared_ptr<RecordingConnectionLost> connectionLost =
      std::make_shared<RecordingConnectionLost>();
  std::shared_ptr<platform::console::DebugConsole> console =
      std::make_shared<platform::console::DebugConsole>();
  std::shared_ptr<platform::di::Container> container;
};

}  // namespace testing_support
