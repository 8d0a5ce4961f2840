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
#include "support/outside_ends.hpp"

namespace testing_support {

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
        {game::data::RemoteValuesConfig::Load(), ShippedLevelDocument()});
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
