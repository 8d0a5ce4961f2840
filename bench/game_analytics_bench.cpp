// The game's analytics events: 10,000 of them (start, clue, booster and fail
// reports in turn, built from a level in play) through the game analytics
// service, the fan-out and both sinks to the SDK stand-ins. The root services
// are made by the game's own installers over the real content; the console
// log and the stand-ins' log lines are off.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/data/data_holder.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/remote_configs_data_service.hpp"
#include "game/entry/config_assets_installer.hpp"
#include "game/entry/project_game_services_installer.hpp"
#include "game/keyboard_mode/keyboard_level_modify_service.hpp"
#include "game/level_choice/level_data_provider.hpp"
#include "game/levels/remote_level.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/services/game_analytics_service.hpp"
#include "game/user_progress/user_progress_service.hpp"
#include "monetization/ads/i_ads_service.hpp"
#include "monetization/analytics/analytics_service.hpp"
#include "monetization/analytics/appsflyer_analytics_element.hpp"
#include "monetization/analytics/firebase_analytics_element.hpp"
#include "platform/core/content_folder.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/sdk/analytics_sdk.hpp"
#include "platform/sdk/attribution_sdk.hpp"
#include "support/temp_dir.hpp"

namespace {

class NoAds final : public monetization::ads::IAdsService {
 public:
  bool BannerReady() const override { return false; }
  bool RewardedReady() const override { return false; }
  bool InterReady() const override { return false; }
  void Init() override {}
  platform::task::Task<bool> ShowRewardedVideoAsync(std::string) override {
    return platform::task::Task<bool>::FromResult(false);
  }
  platform::task::Task<bool> ShowInterstitialAsync(std::string) override {
    return platform::task::Task<bool>::FromResult(false);
  }
  void ShowBanner() override {}
  void HideBanner() override {}
};

class LevelDocument final : public game::data::IDataHolder {
 public:
  LevelDocument() {
    std::ifstream in(platform::core::ContentFolder() / "levels" / "level_data.json");
    std::stringstream text;
    text << in.rdbuf();
    document_ = std::make_shared<game::levels::RemoteLevelDataObject>(
        game::levels::ParseLevelDocument(text.str()).value());
  }
  std::any GetData() const override { return document_; }
  std::type_index GetDataType() const override {
    return typeid(game::levels::RemoteLevelDataObject);
  }

 private:
  std::shared_ptr<game::levels::RemoteLevelDataObject> document_;
};

void BM_SendTenThousandGameEvents(benchmark::State& state) {
  using namespace monetization::analytics;
  platform::core::Log::SetConsoleEnabled(false);
  testing_support::TempDir folder{"morvassel-bench"};
  platform::core::Engine engine;
  engine.App().persistent_data_path = folder.Path().string();
  platform::prefs::ScopedPlayerPrefs prefs(folder.Path());
  platform::sdk::AnalyticsSdk analytics_sdk;
  platform::sdk::AttributionSdk attribution_sdk;
  analytics_sdk.SetWritesToLog(false);
  attribution_sdk.SetWritesToLog(false);

  auto container = platform::di::Container::CreateRoot();
  container->BindInstance<IAnalyticsElement>(
      std::make_shared<FirebaseAnalyticsElement>(analytics_sdk));
  container->BindInstance<IAnalyticsElement>(
      std::make_shared<AppsflyerAnalyticsElement>(attribution_sdk));
  container->BindInterfacesTo<AnalyticsService>().AsSingle();
  container->BindInstance<monetization::ads::IAdsService>(std::make_shared<NoAds>());
  game::entry::ConfigAssetsInstaller assets([] {
    auto holders = game::entry::ConfigAssetsInstaller::ContentDataHolders();
    holders.push_back(std::make_shared<LevelDocument>());
    return holders;
  }());
  assets.InstallBindings(*container);
  game::entry::ProjectGameServicesInstaller().InstallBindings(*container);
  container->Start();
  container->Resolve<game::data::DataProvider>()->Init();
  container->Resolve<game::data::RemoteConfigsDataService>()->Init();
  container->Resolve<game::level_choice::LevelDataProvider>()->Init();
  container->Resolve<game::user_progress::IUserProgressService>()->Init();
  container->Resolve<game::progress::IGameProgressService>()->Init();
  container->Resolve<game::keyboard_mode::IKeyboardLevelModifyService>()->Init();
  container->Resolve<game::progress::ILevelProgressService>()->Init();
  auto analytics = container->Resolve<game::services::GameAnalyticsService>();

  for (auto _ : state) {
    for (int i = 0; i < 10000; i += 4) {
      analytics->g_start_level("main");
      analytics->clue_start();
      analytics->booster_used(2);
      analytics->g_fail_level("pause");
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  container->Dispose();
}
BENCHMARK(BM_SendTenThousandGameEvents)->Unit(benchmark::kMillisecond);

}  // namespace
