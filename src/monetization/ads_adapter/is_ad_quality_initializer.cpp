#include "monetization/ads_adapter/is_ad_quality_initializer.hpp"

#include "foundation/settings/settings_file.hpp"
#include "platform/core/engine.hpp"

namespace monetization::ads_adapter {

using platform::sdk::AdQualityConfig;
using platform::sdk::AdQualityLogLevel;

std::optional<ISAdQualityInitializer::Settings> ISAdQualityInitializer::Settings::Load(
    const std::filesystem::path& file) {
  constexpr const char* kSettingsType = "ISAdQualityInitializer::Settings";
  auto json = foundation::settings::ReadSettingsObject(file, kSettingsType);
  if (!json) return std::nullopt;
  foundation::settings::SettingsFields fields(*json, kSettingsType);
  Settings settings;
  fields.Read("app_key_android", settings.app_key_android);
  fields.Read("app_key_ios", settings.app_key_ios);
  return settings;
}

std::filesystem::path ISAdQualityInitializer::Settings::DefaultFile() {
  return foundation::settings::SettingsFile(FILE_NAME);
}

void ISAdQualityInitializer::Awake() {
  const auto& app = platform::core::Application::Info();
  AdQualityConfig config;
  config.user_id = app.device_unique_identifier;
  config.test_mode = app.is_debug_build;
  config.log_level = app.is_debug_build ? AdQualityLogLevel::Debug : AdQualityLogLevel::Info;
  sdk_->Initialize(settings_.app_key_android, config);
}

}  // namespace monetization::ads_adapter
