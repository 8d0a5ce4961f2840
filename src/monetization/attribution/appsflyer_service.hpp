#pragma once
// The attribution start-up: makes the conversion listener's object, switches
// the SDK's debug mode on when the settings ask for it, starts the SDK with
// the running platform's developer key and application id, then tells it to
// begin. The keys are settings from "settings/attribution.json" in the
// content folder and are never logged.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "monetization/attribution/appsflyer_listener.hpp"
#include "platform/di/container.hpp"
#include "platform/sdk/attribution_sdk.hpp"

namespace monetization::attribution {

class IAppsflyerService {
 public:
  virtual ~IAppsflyerService() = default;
  virtual void Init() = 0;
};

class AppsflyerService final : public IAppsflyerService {
 public:
  // The editor-set record. It has no text form, so no log line can carry a key.
  class Settings {
   public:
    static constexpr const char* FILE_NAME = "attribution.json";

    Settings() = default;
    Settings(std::string android_key, std::string ios_key, std::string android_package_name,
             std::string app_store_app_id, bool is_debugging = false);

    // The JSON object with the fields named as below; a missing field stays
    // empty (false for the debug switch). Parse gives none for text that is no
    // JSON object; Load gives none, with a warning naming the file but no
    // value, when the file cannot be read or is not an object.
    static Settings FromJson(const nlohmann::json& json);
    static std::optional<Settings> Parse(std::string_view text);
    static std::optional<Settings> Load(const std::filesystem::path& file);
    // The file in the content folder ($MORVASSEL_CONTENT_DIR, or "content"
    // under the working folder).
    static std::filesystem::path DefaultFile();

    // The running platform's developer key and application id: Android's on
    // Android, the iOS ones on every other platform.
    const std::string& GetKey() const;
    const std::string& GetId() const;

    bool _is_debugging = false;

   private:
    std::string android_key;
    std::string ios_key;
    std::string android_package_name;
    std::string app_store_app_id;
  };

  using Interfaces = platform::di::Interfaces<IAppsflyerService>;

  static std::shared_ptr<AppsflyerService> Create(platform::di::Resolver& resolver);

  explicit AppsflyerService(
      std::shared_ptr<const Settings> settings,
      platform::sdk::AttributionSdk& sdk = platform::sdk::AttributionSdk::Instance());

  void Init() override;

  // Whether the stored int "IDFA_REQUEST_SHOWED" is non-zero. Nothing in the
  // game calls it.
  static bool IsAttRequestShowed();
  // Whether the device's iOS version asks for the tracking request: never on
  // the desktop. Nothing in the game calls it.
  static bool CheckIOSVersion() { return false; }

  // Null until Init.
  const std::shared_ptr<AppsflyerListener>& Listener() const { return _listener; }

 private:
  std::shared_ptr<const Settings> _settings;
  std::shared_ptr<AppsflyerListener> _listener;
  platform::sdk::AttributionSdk* sdk_;
};

}  // namespace monetization::attribution
