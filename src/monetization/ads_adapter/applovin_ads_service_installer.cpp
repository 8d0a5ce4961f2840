#include "monetization/ads_adapter/applovin_ads_service_installer.hpp"

#include "foundation/settings/settings_file.hpp"
#include "monetization/ads/ads_events_system.hpp"
#include "monetization/ads_adapter/applovin_marketing_events_system.hpp"
#include "monetization/ads_adapter/elements/applovin_banner.hpp"
#include "monetization/ads_adapter/elements/applovin_interstitial.hpp"
#include "monetization/ads_adapter/elements/applovin_rewarded.hpp"

namespace monetization::ads_adapter {

using elements::ApplovinBanner;
using elements::ApplovinInterstitial;
using elements::ApplovinRewarded;

ApplovinAdsServiceInstaller::ApplovinAdsServiceInstaller(
    ApplovinAdsService::Settings settings, ApplovinAdElementSettings interstitial_settings,
    ApplovinAdElementSettings rewarded_settings, ApplovinBannerAdSettings banner_settings)
    : _settings(std::move(settings)),
      _interstitial_settings(std::move(interstitial_settings)),
      _rewarded_settings(std::move(rewarded_settings)),
      _banner_settings(std::move(banner_settings)) {}

std::optional<ApplovinAdsServiceInstaller> ApplovinAdsServiceInstaller::Load(
    const std::filesystem::path& file) {
  constexpr const char* kSettingsType = "ApplovinAdsServiceInstaller";
  auto json = foundation::settings::ReadSettingsObject(file, kSettingsType);
  if (!json) return std::nullopt;
  foundation::settings::SettingsFields fields(*json, kSettingsType);
  auto service = fields.Section("_settings");
  std::string sdk_key;
  service.Read("_sdk_key", sdk_key);
  ApplovinAdsService::Settings settings(std::move(sdk_key));
  // A time that is not above 0 keeps the default as well.
  float load_timeout = settings._load_timeout;
  if (service.Read("_load_timeout", load_timeout) && load_timeout > 0)
    settings._load_timeout = load_timeout;
  // One record after the other, so that the warnings come in the file's order.
  auto interstitial =
      ApplovinAdElementSettings::FromSettings(fields.Section("_interstitial_settings"));
  auto rewarded = ApplovinAdElementSettings::FromSettings(fields.Section("_rewarded_settings"));
  auto banner = ApplovinBannerAdSettings::FromSettings(fields.Section("_banner_settings"));
  return ApplovinAdsServiceInstaller(std::move(settings), std::move(interstitial),
                                     std::move(rewarded), std::move(banner));
}

std::filesystem::path ApplovinAdsServiceInstaller::DefaultFile() {
  return foundation::settings::SettingsFile(FILE_NAME);
}

ApplovinAdsServiceInstaller ApplovinAdsServiceInstaller::FromContent() {
  auto installer = Load(DefaultFile());
  if (!installer)
    installer.emplace(ApplovinAdsService::Settings(), ApplovinAdElementSettings(),
                      ApplovinAdElementSettings(), ApplovinBannerAdSettings());
  if (auto defaults = online::remote_config::RemoteDefaults::Load(
          online::remote_config::RemoteDefaults::DefaultFile()))
    installer->ApplyRemoteDefaults(*defaults);
  return std::move(*installer);
}

void ApplovinAdsServiceInstaller::ApplyRemoteDefaults(
    const online::remote_config::RemoteDefaults& defaults) {
  defaults.ApplyTo(_settings._inter_ads_timeout);
  defaults.ApplyTo(_settings._ad_minimum_level);
  defaults.ApplyTo(_settings._start_level_banner);
}

void ApplovinAdsServiceInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInstance(std::make_shared<ApplovinAdElementSettings>(_interstitial_settings))
      .WhenInjectedInto<ApplovinInterstitial>();
  container.BindInstance(std::make_shared<ApplovinAdElementSettings>(_rewarded_settings))
      .WhenInjectedInto<ApplovinRewarded>();
  container.BindInstance(std::make_shared<ApplovinBannerAdSettings>(_banner_settings))
      .WhenInjectedInto<ApplovinBanner>();
  container.BindInstance(std::make_shared<ApplovinAdsService::Settings>(_settings))
      .WhenInjectedInto<ApplovinAdsService>();
  container.BindInterfacesTo<ApplovinMarketingEventsSystem>().AsSingle().NonLazy();
  container.BindInterfacesTo<ads::AdsEventsSystem>().AsSingle().NonLazy();
  container.BindInterfacesTo<ApplovinAdsService>().AsSingle();
  container.BindInterfacesTo<ApplovinInterstitial>()
      .AsSingle()
      .WhenInjectedInto<ApplovinAdsService>();
  container.BindInterfacesTo<ApplovinRewarded>().AsSingle().WhenInjectedInto<ApplovinAdsService>();
  container.BindInterfacesTo<ApplovinBanner>().AsSingle().WhenInjectedInto<ApplovinAdsService>();
}

}  // namespace monetization::ads_adapter
