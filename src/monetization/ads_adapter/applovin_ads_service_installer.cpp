#include "monetization/ads_adapter/applovin_ads_service_installer.hpp"

#include "monetization/ads/ads_events_system.hpp"
#include "monetization/ads_adapter/applovin_marketing_events_system.hpp"
#include "monetization/ads_adapter/elements/applovin_banner.hpp"
#include "monetization/ads_adapter/elements/applovin_interstitial.hpp"
#include "monetization/ads_adapter/elements/applovin_rewarded.hpp"
#include "monetization/ads_adapter/settings_file.hpp"

namespace monetization::ads_adapter {

using elements::ApplovinBanner;
using elements::ApplovinInterstitial;
using elements::ApplovinRewarded;

namespace {

const nlohmann::json& Section(const nlohmann::json& object, const char* key) {
  static const nlohmann::json kEmpty = nlohmann::json::object();
  auto it = object.find(key);
  return it != object.end() && it->is_object() ? *it : kEmpty;
}

}  // namespace

ApplovinAdsServiceInstaller::ApplovinAdsServiceInstaller(
    ApplovinAdsService::Settings settings, ApplovinAdElementSettings interstitial_settings,
    ApplovinAdElementSettings rewarded_settings, ApplovinBannerAdSettings banner_settings)
    : _settings(std::move(settings)),
      _interstitial_settings(std::move(interstitial_settings)),
      _rewarded_settings(std::move(rewarded_settings)),
      _banner_settings(std::move(banner_settings)) {}

std::optional<ApplovinAdsServiceInstaller> ApplovinAdsServiceInstaller::Load(
    const std::filesystem::path& file) {
  auto json = detail::ReadSettingsObject(file, "Ads service");
  if (!json) return std::nullopt;
  const auto& service = Section(*json, "_settings");
  ApplovinAdsService::Settings settings(detail::TextField(service, "_sdk_key"));
  // A missing, non-numeric or non-positive time keeps the default.
  if (auto it = service.find("_load_timeout");
      it != service.end() && it->is_number() && it->get<double>() > 0)
    settings._load_timeout = it->get<float>();
  return ApplovinAdsServiceInstaller(
      std::move(settings),
      ApplovinAdElementSettings::FromJson(Section(*json, "_interstitial_settings")),
      ApplovinAdElementSettings::FromJson(Section(*json, "_rewarded_settings")),
      ApplovinBannerAdSettings::FromJson(Section(*json, "_banner_settings")));
}

std::filesystem::path ApplovinAdsServiceInstaller::DefaultFile() {
  return detail::SettingsFile(FILE_NAME);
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
