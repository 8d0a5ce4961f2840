#include "monetization/attribution/appsflyer_service.hpp"

#include "foundation/settings/settings_file.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace monetization::attribution {

using platform::core::Log;

namespace {

// The record's name in the warnings about its file and fields.
constexpr const char* kSettingsType = "AppsflyerService::Settings";

}  // namespace

AppsflyerService::Settings::Settings(std::string android_key, std::string ios_key,
                                     std::string android_package_name, std::string app_store_app_id,
                                     bool is_debugging)
    : _is_debugging(is_debugging),
      android_key(std::move(android_key)),
      ios_key(std::move(ios_key)),
      android_package_name(std::move(android_package_name)),
      app_store_app_id(std::move(app_store_app_id)) {}

AppsflyerService::Settings AppsflyerService::Settings::FromJson(const nlohmann::json& json) {
  foundation::settings::SettingsFields fields(json, kSettingsType);
  Settings settings;
  fields.Read("android_key", settings.android_key);
  fields.Read("ios_key", settings.ios_key);
  fields.Read("android_package_name", settings.android_package_name);
  fields.Read("app_store_app_id", settings.app_store_app_id);
  fields.Read("_is_debugging", settings._is_debugging);
  return settings;
}

std::optional<AppsflyerService::Settings> AppsflyerService::Settings::Parse(std::string_view text) {
  auto json = foundation::settings::ParseSettingsObject(text);
  if (!json) return std::nullopt;
  return FromJson(*json);
}

std::optional<AppsflyerService::Settings> AppsflyerService::Settings::Load(
    const std::filesystem::path& file) {
  auto json = foundation::settings::ReadSettingsObject(file, kSettingsType);
  if (!json) return std::nullopt;
  return FromJson(*json);
}

std::filesystem::path AppsflyerService::Settings::DefaultFile() {
  return foundation::settings::SettingsFile(FILE_NAME);
}

const std::string& AppsflyerService::Settings::GetKey() const {
  return platform::core::Application::Info().platform == platform::core::RuntimePlatform::Android
             ? android_key
             : ios_key;
}

const std::string& AppsflyerService::Settings::GetId() const {
  return platform::core::Application::Info().platform == platform::core::RuntimePlatform::Android
             ? android_package_name
             : app_store_app_id;
}

std::shared_ptr<AppsflyerService> AppsflyerService::Create(platform::di::Resolver& resolver) {
  return std::make_shared<AppsflyerService>(resolver.Resolve<Settings>());
}

AppsflyerService::AppsflyerService(std::shared_ptr<const Settings> settings,
                                   platform::sdk::AttributionSdk& sdk)
    : _settings(settings ? std::move(settings) : std::make_shared<const Settings>()), sdk_(&sdk) {}

bool AppsflyerService::IsAttRequestShowed() {
  return platform::prefs::PlayerPrefs::GetInt("IDFA_REQUEST_SHOWED", 0) != 0;
}

void AppsflyerService::Init() {
  auto object = platform::core::GameObject::Create("AppsflyerListener");
  _listener = object->AddComponent<AppsflyerListener>(*sdk_);
  // Off leaves the SDK's debug mode as it is.
  if (_settings->_is_debugging) sdk_->SetIsDebug(true);
  sdk_->InitSdk(_settings->GetKey(), _settings->GetId(), _listener);
  sdk_->StartSdk();
}

}  // namespace monetization::attribution
