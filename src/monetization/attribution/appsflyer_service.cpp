#include "monetization/attribution/appsflyer_service.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/content_folder.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace monetization::attribution {

using platform::core::Log;

AppsflyerService::Settings::Settings(std::string android_key, std::string ios_key,
                                     std::string android_package_name, std::string app_store_app_id,
                                     bool is_debugging)
    : _is_debugging(is_debugging),
      android_key(std::move(android_key)),
      ios_key(std::move(ios_key)),
      android_package_name(std::move(android_package_name)),
      app_store_app_id(std::move(app_store_app_id)) {}

std::optional<AppsflyerService::Settings> AppsflyerService::Settings::Parse(std::string_view text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  auto field = [&json](const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto debugging = json.find("_is_debugging");
  return Settings(field("android_key"), field("ios_key"), field("android_package_name"),
                  field("app_store_app_id"),
                  debugging != json.end() && debugging->is_boolean() && debugging->get<bool>());
}

std::optional<AppsflyerService::Settings> AppsflyerService::Settings::Load(
    const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("Attribution settings not found: " + file.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto settings = Parse(text.str());
  if (!settings) Log::Warning("Attribution settings do not parse: " + file.string());
  return settings;
}

std::filesystem::path AppsflyerService::Settings::DefaultFile() {
  return platform::core::SettingsFile(FILE_NAME);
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
