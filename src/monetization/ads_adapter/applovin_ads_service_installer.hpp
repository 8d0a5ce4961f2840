#pragma once
// The ads module's installer: the three element settings records, each for
// its element alone; the service settings for the service alone; the revenue
// source and the show counters, made at once; the ads service under its
// interfaces; and the three elements, bound only for the ads service, which
// receives them as its element list.
//
// The settings come from "settings/applovin_ads_service.json" in the content
// folder (SDK key, load time-out, per-platform unit ids, banner position); the
// show policy's remote values take their defaults from the remote-value
// defaults.

#include <filesystem>
#include <optional>

#include "foundation/installers/module_installer.hpp"
#include "monetization/ads_adapter/applovin_ads_service.hpp"
#include "monetization/ads_adapter/applovin_settings.hpp"
#include "online/remote_config/remote_defaults.hpp"
#include "platform/di/container.hpp"

namespace monetization::ads_adapter {

class ApplovinAdsServiceInstaller final : public foundation::installers::ModuleInstaller {
 public:
  static constexpr const char* FILE_NAME = "applovin_ads_service.json";

  ApplovinAdsServiceInstaller(ApplovinAdsService::Settings settings,
                              ApplovinAdElementSettings interstitial_settings,
                              ApplovinAdElementSettings rewarded_settings,
                              ApplovinBannerAdSettings banner_settings);

  // The four records from the JSON object {"_settings": {"_sdk_key": ...,
  // "_load_timeout": seconds}, "_interstitial_settings": {...},
  // "_rewarded_settings": {...},
  // "_banner_settings": {...}}; a missing record stays empty. None, with a
  // warning naming the file but no value, when it cannot be read.
  static std::optional<ApplovinAdsServiceInstaller> Load(const std::filesystem::path& file);
  static std::filesystem::path DefaultFile();
  // The content folder's settings and remote-value defaults; empty settings
  // when the file cannot be read.
  static ApplovinAdsServiceInstaller FromContent();

  // Sets the defaults of the show policy's remote values.
  void ApplyRemoteDefaults(const online::remote_config::RemoteDefaults& defaults);

  void InstallBindings(platform::di::Container& container) override;
  bool IsInstallOnAppContext() const override { return true; }
  int Order() const override { return 1; }

  const ApplovinAdsService::Settings& ServiceSettings() const { return _settings; }

 private:
  ApplovinAdsService::Settings _settings;
  ApplovinAdElementSettings _interstitial_settings;
  ApplovinAdElementSettings _rewarded_settings;
  ApplovinBannerAdSettings _banner_settings;
};

}  // namespace monetization::ads_adapter
