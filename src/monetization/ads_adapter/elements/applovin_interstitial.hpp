#pragma once
// The interstitial element over the mediation SDK: loads for its unit, asks
// the SDK for readiness, shows without waiting for the close, and reloads
// after a close or a display failure.

#include <memory>
#include <string>

#include "monetization/ads_adapter/applovin_settings.hpp"
#include "monetization/ads_adapter/elements/applovin_ad_element.hpp"
#include "platform/di/container.hpp"
#include "platform/sdk/mediation_sdk.hpp"

namespace monetization::ads_adapter::elements {

class ApplovinInterstitial final : public ApplovinAdElement {
 public:
  using Interfaces = platform::di::Interfaces<ads::IAdsElement>;

  static std::shared_ptr<ApplovinInterstitial> Create(platform::di::Resolver& resolver);

  explicit ApplovinInterstitial(
      std::shared_ptr<const ApplovinAdElementSettings> ads_settings,
      platform::sdk::MediationSdk& sdk = platform::sdk::MediationSdk::Instance());

  bool IsReady() const override;
  ads::AdElementType AdElementType() const override { return ads::AdElementType::Interstitial; }

 protected:
  void SubscribeToSdk() override;
  void InternalLoad() override;
  void InternalShow() override;
  platform::task::Task<bool> InternalShowAsync() override;
};

}  // namespace monetization::ads_adapter::elements
