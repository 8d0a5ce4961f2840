// The attribution start-up: its order of SDK calls, the running platform's key
// and id, the listener's object and callbacks, the settings file and the
// installer, and that no key or id ever reaches the log.

#include "monetization/attribution/appsflyer_service.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "monetization/analytics/analytics_service.hpp"
#include "monetization/analytics/appsflyer_analytics_element.hpp"
#include "monetization/attribution/appsflyer_service_installer.hpp"
#include "platform/di/container.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/engine_fixture.hpp"

namespace {
using monetization::attribution::AppsflyerListener;
using monetization::attribution::AppsflyerService;
using monetization::attribution::AppsflyerServiceInstaller;
using monetization::attribution::IAppsflyerService;
using platform::core::GameObject;
using platform::core::RuntimePlatform;
using platform::sdk::AttributionCall;
using Kind = platform::sdk::ScriptedConversion::Kind;

AppsflyerService::Settings SecretSettings(bool debugging) {
  return {"ANDROID-DEV-KEY-7f3a", "IOS-DEV-KEY-91bc", "com.example.android.app", "id000111222",
          debugging};
}

class AttributionAppsflyerService : public testing_support::EngineTest {
 protected:
  std::shared_ptr<AppsflyerService> Service(AppsflyerService::Settings settings) {
    return std::make_shared<AppsflyerService>(
        std::make_shared<AppsflyerService::Settings>(std::move(settings)), sdk);
  }

  platform::sdk::AttributionSdk sdk;
};

TEST_F(AttributionAppsflyerService, StartsInOrderAndHearsTheConversionOnALaterFrame) {
  engine->App().platform = RuntimePlatform::Android;
  auto service = Service(SecretSettings(true));
  service->Init();

  EXPECT_EQ(sdk.Calls(), (std::vector<AttributionCall>{
                             {"SetIsDebug", {"true"}},
                             {"InitSdk", {"ANDROID-DEV-KEY-7f3a", "com.example.android.app"}},
                             {"StartSdk", {}}}));
  ASSERT_NE(service->Listener(), nullptr);
  EXPECT_EQ(service->Listener()->Owner()->Name(), "AppsflyerListener");

  Step();
  ASSERT_EQ(sdk.Calls().size(), 4u);
  EXPECT_EQ(sdk.Calls()[3].method, "Log");
  EXPECT_EQ(sdk.Calls()[3].args[0], "didReceiveConversionData");
}

TEST_F(AttributionAppsflyerService, DebugSwitchOffLeavesTheDebugModeUntouched) {
  Service(SecretSettings(false))->Init();
  for (const auto& call : sdk.Calls()) EXPECT_NE(call.method, "SetIsDebug");
  EXPECT_EQ(sdk.Calls().front().method, "InitSdk");
}

TEST_F(AttributionAppsflyerService, UsesOnlyTheRunningPlatformsKeyAndId) {
  struct Case {
    RuntimePlatform platform;
    std::vector<std::string> init_args;
  };
  const std::vector<Case> cases = {
      {RuntimePlatform::Android, {"ANDROID-DEV-KEY-7f3a", "com.example.android.app"}},
      {RuntimePlatform::IPhonePlayer, {"IOS-DEV-KEY-91bc", "id000111222"}},
      {RuntimePlatform::LinuxPlayer, {"IOS-DEV-KEY-91bc", "id000111222"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    sdk.Reset();
    engine->App().platform = c.platform;
    Service(SecretSettings(false))->Init();
    ASSERT_EQ(sdk.Calls().size(), 2u);
    EXPECT_EQ(sdk.Calls()[0], (AttributionCall{"InitSdk", c.init_args}));
  }
}

TEST_F(AttributionAppsflyerService, ListenerLogsEachCallbackUnderItsTagAndOutlivesSceneLoads) {
  engine->RegisterScene(0, "Bootstrap", [] {});
  engine->RegisterScene(1, "Game", [] {});
  engine->LoadSceneNow(0);
  sdk.ScriptConversions({{Kind::ConversionSuccess, "conv", 1},
                         {Kind::ConversionFail, "conv-error", 2},
                         {Kind::AppOpenAttribution, "open", 3},
                         {Kind::AppOpenFailure, "open-error", 4}});
  auto service = Service(SecretSettings(false));
  service->Init();
  EXPECT_EQ(sdk.Calls().size(), 2u) << "a callback came inside Init";

  engine->LoadScene(1);
  Step(4);
  EXPECT_TRUE(service->Listener()->IsAlive());
  std::vector<AttributionCall> logs;
  for (const auto& call : sdk.Calls())
    if (call.method == "Log") logs.push_back(call);
  EXPECT_EQ(logs, (std::vector<AttributionCall>{
                      {"Log", {"didReceiveConversionData", "conv"}},
                      {"Log", {"didReceiveConversionDataWithError", "conv-error"}},
                      {"Log", {"onAppOpenAttribution", "open"}},
                      {"Log", {"onAppOpenAttributionFailure", "open-error"}}}));
}

TEST_F(AttributionAppsflyerService, NoKeyOrIdReachesTheLog) {
  platform::sdk::AttributionSdk::Instance().Reset();
  auto settings = SecretSettings(true);
  auto file = data_dir.Path() / "attribution.json";
  std::ofstream(file) << R"({"android_key": "ANDROID-DEV-KEY-7f3a", "ios_key": "IOS-DEV-KEY-91bc",
      "android_package_name": "com.example.android.app", "app_store_app_id": "id000111222",
      "_is_debugging": true})";
  auto broken = data_dir.Path() / "broken.json";
  std::ofstream(broken) << R"({"android_key": "ANDROID-DEV-KEY-7f3a", )";

  // The whole road: settings file, installer, start-up, callbacks and events
  // through the attribution sink, on both platforms.
  for (auto running : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}) {
    engine->App().platform = running;
    EXPECT_FALSE(AppsflyerService::Settings::Load(broken).has_value());
    auto loaded = AppsflyerService::Settings::Load(file);
    ASSERT_TRUE(loaded.has_value());
    auto container = platform::di::Container::CreateRoot();
    AppsflyerServiceInstaller(*loaded).InstallBindings(*container);
    container->Start();
    container->Resolve<IAppsflyerService>()->Init();
    Step(3);
    monetization::analytics::AnalyticsService analytics(
        {std::make_shared<monetization::analytics::AppsflyerAnalyticsElement>()});
    analytics.SendEvent("app_login", {{"level", 1}}, monetization::analytics::AnalyticsType::All);
    container->Dispose();
  }

  std::string all = log->AllText();
  // The road did log: the failed file, the conversion and the event.
  EXPECT_NE(all.find("AppsflyerService::Settings: the settings file " + broken.string() +
                     " cannot be used (it holds no JSON object)"),
            std::string::npos);
  EXPECT_NE(all.find("didReceiveConversionData"), std::string::npos);
  EXPECT_NE(all.find("Attribution SDK event app_login"), std::string::npos);
  for (const char* secret :
       {"ANDROID-DEV-KEY-7f3a", "IOS-DEV-KEY-91bc", "com.example.android.app", "id000111222"}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(all.find(secret), std::string::npos);
  }
  platform::sdk::AttributionSdk::Instance().Reset();
}

TEST_F(AttributionAppsflyerService, SettingsFileFieldsAndFallbacks) {
  auto partial = data_dir.Path() / "partial.json";
  std::ofstream(partial) << R"({"android_key": "a-key", "_is_debugging": "yes", "ios_key": 5})";
  engine->App().platform = RuntimePlatform::Android;
  auto settings = AppsflyerService::Settings::Load(partial);
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->GetKey(), "a-key");
  EXPECT_EQ(settings->GetId(), "");
  EXPECT_FALSE(settings->_is_debugging);
  engine->App().platform = RuntimePlatform::IPhonePlayer;
  EXPECT_EQ(settings->GetKey(), "");
  // Fields of the wrong kind are named, missing ones are not.
  EXPECT_EQ(log->Messages(platform::core::LogLevel::Warning),
            (std::vector<std::string>{
                "AppsflyerService::Settings: setting \"ios_key\" is not a text and keeps its "
                "default",
                "AppsflyerService::Settings: setting \"_is_debugging\" is not true or false and "
                "keeps its default"}));

  EXPECT_FALSE(AppsflyerService::Settings::Load(data_dir.Path() / "missing.json").has_value());
  EXPECT_TRUE(log->Contains(platform::core::LogLevel::Warning,
                            "AppsflyerService::Settings: the settings file " +
                                (data_dir.Path() / "missing.json").string() + " cannot be used"));

  // The game's own file is there and reads.
  EXPECT_TRUE(AppsflyerService::Settings::Load(AppsflyerService::Settings::DefaultFile()));
}

TEST_F(AttributionAppsflyerService, InstallerGivesTheSettingsToTheServiceAlone) {
  AppsflyerServiceInstaller installer(SecretSettings(false));
  EXPECT_EQ(installer.Order(), 0);
  EXPECT_TRUE(installer.IsInstallOnAppContext());
  auto container = platform::di::Container::CreateRoot();
  installer.InstallBindings(*container);
  container->Start();
  EXPECT_EQ(container->TryResolve<AppsflyerService::Settings>(), nullptr);
  auto service = container->Resolve<IAppsflyerService>();
  EXPECT_EQ(service, container->Resolve<IAppsflyerService>());
  container->Dispose();
}

TEST_F(AttributionAppsflyerService, TrackingRequestAnswersFollowTheStoredFlagAndTheDesktop) {
  platform::prefs::ScopedPlayerPrefs prefs(data_dir.Path());
  EXPECT_FALSE(AppsflyerService::IsAttRequestShowed());
  for (int stored : {1, -3, 0}) {
    platform::prefs::PlayerPrefs::SetInt("IDFA_REQUEST_SHOWED", stored);
    EXPECT_EQ(AppsflyerService::IsAttRequestShowed(), stored != 0) << stored;
  }
  for (auto platform : {RuntimePlatform::IPhonePlayer, RuntimePlatform::LinuxPlayer}) {
    engine->App().platform = platform;
    EXPECT_FALSE(AppsflyerService::CheckIOSVersion());
  }
}

}  // namespace
