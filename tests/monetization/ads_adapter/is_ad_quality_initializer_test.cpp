// The ad-quality start-up: the configuration by build kind, the Android key on
// every platform, one start per component, the settings file, and no key or
// device id in the log.

#include "monetization/ads_adapter/is_ad_quality_initializer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/sdk/ad_quality_sdk.hpp"
#include "support/engine_fixture.hpp"

namespace {
using monetization::ads_adapter::ISAdQualityInitializer;
using platform::core::GameObject;
using platform::core::RuntimePlatform;
using platform::sdk::AdQualityConfig;
using platform::sdk::AdQualityLogLevel;

// Creates the ad-quality component on a game object and checks what reaches an SDK object owned by
// the fixture. The start is expected during creation itself, so no frame is stepped between Create
// and the checks. The build kind, platform and device id are read from the engine's application
// state and must be set before Create.
class AdsAdapterAdQuality : public testing_support::EngineTest {
 protected:
  AdsAdapterAdQuality() { engine->App().device_unique_identifier = "device-0042"; }

  void Create() {
    GameObject::Create("AdQuality")
        ->AddComponent<ISAdQualityInitializer>(
            ISAdQualityInitializer::Settings{"ANDKEY123", "IOSKEY456"}, sdk);
  }

  platform::sdk::AdQualitySdk sdk;
};

TEST_F(AdsAdapterAdQuality, StartsWhenCreatedWithTheBuildsConfiguration) {
  struct Case {
    bool debug_build;
    RuntimePlatform platform;
    AdQualityConfig config;
  };
  // The build kind decides both the debug flag and the log level; the platform changes nothing.
  const std::vector<Case> cases = {
      {true, RuntimePlatform::Android, {"device-0042", true, AdQualityLogLevel::Debug}},
      {false, RuntimePlatform::Android, {"device-0042", false, AdQualityLogLevel::Info}},
      {false, RuntimePlatform::IPhonePlayer, {"device-0042", false, AdQualityLogLevel::Info}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.debug_build) + " " +
                 std::to_string(static_cast<int>(c.platform)));
    // Clears the starts of the previous case, so each case counts from zero.
    sdk.Reset();
    engine->App().is_debug_build = c.debug_build;
    engine->App().platform = c.platform;
    Create();
    ASSERT_EQ(sdk.Starts().size(), 1u) << "not started at creation";
    EXPECT_EQ(sdk.Starts()[0].app_key, "ANDKEY123");
    EXPECT_EQ(sdk.Starts()[0].config, c.config);
  }
  // Each new component starts the SDK again.
  Create();
  // The reset is not repeated here: the last case's start and this one make 2.
  EXPECT_EQ(sdk.Starts().size(), 2u);

  for (const char* secret : {"ANDKEY123", "IOSKEY456", "device-0042"})
    EXPECT_EQ(log->AllText().find(secret), std::string::npos) << secret;
}

TEST_F(AdsAdapterAdQuality, SettingsComeFromTheirFile) {
  auto file = data_dir.Path() / "ad_quality.json";
  std::ofstream(file) << R"({"app_key_android": "ANDKEY123", "app_key_ios": "IOSKEY456"})";
  auto settings = ISAdQualityInitializer::Settings::Load(file);
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->app_key_android, "ANDKEY123");
  EXPECT_EQ(settings->app_key_ios, "IOSKEY456");

  // Valid JSON, but an array where an object is needed, so the load must give no settings at all.
  std::ofstream(file, std::ios::trunc) << R"(["ANDKEY123"])";
  EXPECT_FALSE(ISAdQualityInitializer::Settings::Load(file).has_value());
  // The warning gives the path and the reason. The key in the file must not be quoted, as the next
  // check confirms.
  EXPECT_TRUE(log->Contains(platform::core::LogLevel::Warning,
                            "ISAdQualityInitializer::Settings: the settings file " + file.string() +
                                " cannot be used (it holds no JSON object)"));
  EXPECT_EQ(log->AllText().find("ANDKEY123"), std::string::npos);

  // The game's own file is there and reads.
  EXPECT_TRUE(
      ISAdQualityInitializer::Settings::Load(ISAdQualityInitializer::Settings::DefaultFile())
          .has_value());
}

}  // namespace
