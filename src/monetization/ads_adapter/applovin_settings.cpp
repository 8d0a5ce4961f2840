#include "monetization/ads_adapter/applovin_settings.hpp"

#include "platform/core/engine.hpp"

namespace monetization::ads_adapter {

const std::string& PlatformID::GetId() const {
  return platform::core::Application::Info().platform ==
                 platform::core::RuntimePlatform::IPhonePlayer
             ? _ios_id
             : _android_id;
}

PlatformID PlatformID::FromSettings(const foundation::settings::SettingsFields& fields) {
  PlatformID id;
  fields.Read("_android_id", id._android_id);
  fields.Read("_ios_id", id._ios_id);
  return id;
}

ApplovinAdElementSettings ApplovinAdElementSettings::FromSettings(
    const foundation::settings::SettingsFields& fields) {
  return ApplovinAdElementSettings(PlatformID::FromSettings(fields.Section("_element_id")));
}

ApplovinBannerAdSettings ApplovinBannerAdSettings::FromSettings(
    const foundation::settings::SettingsFields& fields) {
  int position = static_cast<int>(ads_adapter::BannerPosition::Bottom);
  fields.ReadChoice("_banner_position", position, {"Top", "Bottom"});
  return ApplovinBannerAdSettings(PlatformID::FromSettings(fields.Section("_element_id")),
                                  static_cast<ads_adapter::BannerPosition>(position));
}

}  // namespace monetization::ads_adapter
