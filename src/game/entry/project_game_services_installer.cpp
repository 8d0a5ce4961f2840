#include "game/entry/project_game_services_installer.hpp"

#include <memory>

#include "game/dark_mode/dark_mode_service.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/remote_configs_data_service.hpp"
#include "game/debug/game_debug_service.hpp"
#include "game/entry/data_cache_booster_settings.hpp"
#include "game/keyboard_mode/keyboard_level_modify_service.hpp"
#include "game/level_choice/level_data_provider.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "game/services/game_ads_service.hpp"
#include "game/services/game_analytics_service.hpp"
#include "game/services/rate_us_service.hpp"
#include "game/services/time_service.hpp"
#include "game/signals/gameplay_signals.hpp"
#include "game/user_progress/user_progress_service.hpp"
#include "platform/di/signal_bus.hpp"

namespace game::entry {
namespace {

using platform::di::Container;
using platform::di::Resolver;

template <class T>
void BindEager(Container& container) {
  container.BindInterfacesAndSelfTo<T>().AsSingle().NonLazy();
}

// The binder hands the rate-us and rare-level records to their services.
std::shared_ptr<data::RemoteConfigsDataService> MakeRemoteConfigsDataService(Resolver& resolver) {
  auto rateUs = resolver.Resolve<services::IRateUsService>();
  auto rareLevels = resolver.Resolve<rare_levels::RareLevelService>();
  return std::make_shared<data::RemoteConfigsDataService>(
      resolver.Resolve<data::IDataProvider>(),
      [rateUs](std::shared_ptr<data::RateUsPopupSettings> settings) {
        rateUs->Init(std::move(settings));
      },
      [rareLevels](std::shared_ptr<data::RareLevelSettings> settings) {
        rareLevels->SetRareLevelSettings(std::move(settings));
      });
}

}  // namespace

void ProjectGameServicesInstaller::InstallBindings(Container& container) {
  auto signalBus = std::make_shared<platform::di::SignalBus>();
  signals::DeclareGameplaySignals(*signalBus);
  container.BindInstance(signalBus);

  container.BindInterfacesTo<DataCacheBoosterSettings>().AsSingle();

  if (_bindAppLoadingService) _bindAppLoadingService(container);
  BindEager<data::DataProvider>(container);
  container.BindInterfacesAndSelfTo<data::RemoteConfigsDataService>()
      .FromMethod(&MakeRemoteConfigsDataService)
      .AsSingle()
      .NonLazy();
  BindEager<level_choice::LevelDataProvider>(container);
  BindEager<progress::GameProgressService>(container);
  BindEager<progress::LevelProgressService>(container);
  BindEager<keyboard_mode::KeyboardLevelModifyService>(container);
  BindEager<user_progress::UserProgressService>(container);
  BindEager<services::GameAnalyticsService>(container);
  BindEager<services::GameAdsService>(container);
  BindEager<services::RateUsService>(container);
  BindEager<debug::GameDebugService>(container);
  if (_bindCommonPopupMediator) _bindCommonPopupMediator(container);
  BindEager<dark_mode::DarkModeService>(container);
  BindEager<rare_levels::RareLevelService>(container);
  BindEager<services::TimeService>(container);
}

}  // namespace game::entry
