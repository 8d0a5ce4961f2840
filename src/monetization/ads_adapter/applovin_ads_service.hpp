#pragma once
// The ads service over the mediation SDK. Init reads the attribution SDK's
// device id, then sets the SDK key, the user id (that device id) and the age
// flag (not restricted) and starts the SDK; once the SDK reports that it has
// started, the interstitial, rewarded and banner elements subscribe to its
// callbacks in that order and their first loads begin. No consent state is
// passed to the SDK. The SDK key is a setting and never reaches the log.

#include <memory>
#include <string>
#include <vector>

#include "monetization/ads/base_ad_element.hpp"
#include "monetization/ads/base_ads_service.hpp"
#include "platform/di/container.hpp"
#include "platform/sdk/attribution_sdk.hpp"
#include "platform/sdk/mediation_sdk.hpp"

namespace monetization::ads_adapter {

class ApplovinAdsService final : public ads::BaseAdsService {
 public:
  // The show policy's remote values, the SDK key of the mediation account,
  // and how long the elements wait for the SDK to answer a load.
  class Settings : public ads::BaseAdsSettings {
   public:
    Settings() = default;
    explicit Settings(std::string sdk_key) : _sdk_key(std::move(sdk_key)) {}

    const std::string& SDKKey() const { return _sdk_key; }
    // Seconds of real time after which a load the SDK has not answered
    // counts as failed.
    float LoadTimeout() const { return _load_timeout; }

    float _load_timeout = ads::BaseAdElement::DEFAULT_LOAD_TIMEOUT_SECONDS;

   private:
    std::string _sdk_key;
  };

  using Interfaces =
      platform::di::Interfaces<ads::IAdsService, ads::IAdsAdditionalInfo, ads::IForceAdsService,
                               ads::IAdsServiceWithExternalLoadingFlow>;

  // Takes the elements bound for it, the tracker when there is one, and its
  // settings record.
  static std::shared_ptr<ApplovinAdsService> Create(platform::di::Resolver& resolver);

  // Logs "Create Applovin ads service " with the settings record's type name.
  ApplovinAdsService(
      const std::vector<std::shared_ptr<ads::IAdsElement>>& elements,
      std::shared_ptr<analytics::IAdsAnalyticsTracker> ads_analytics_tracker,
      std::shared_ptr<ads::BaseAdsSettings> settings,
      platform::sdk::MediationSdk& sdk = platform::sdk::MediationSdk::Instance(),
      platform::sdk::AttributionSdk& attribution_sdk = platform::sdk::AttributionSdk::Instance());

  void Init() override;
  void Dispose() override;

 private:
  void OnSdkInitialized();

  // Empty when the record given is of another kind.
  std::shared_ptr<Settings> _settings;
  platform::sdk::MediationSdk* sdk_;
  platform::sdk::AttributionSdk* attribution_sdk_;
  platform::core::DisposablePtr sdk_initialized_subscription_;
};

}  // namespace monetization::ads_adapter
