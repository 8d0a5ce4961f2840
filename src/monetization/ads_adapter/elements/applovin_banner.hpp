#pragma once
// The banner element over the mediation SDK. Every load creates the banner at
// the top or bottom centre and sets its "adaptive_banner" extra parameter.
// Readiness is its own flag (on after a load, off after a failed one). A
// banner marked shown goes on screen as soon as a load completes, so a show
// asked for before the first load takes effect once it is loaded. A loaded
// banner resets neither the latency nor the failure count.

#include <memory>
#include <string>

#include "monetization/ads_adapter/applovin_settings.hpp"
#include "monetization/ads_adapter/elements/applovin_ad_element.hpp"
#include "platform/di/container.hpp"
#include "platform/sdk/mediation_sdk.hpp"

namespace monetization::ads_adapter::elements {

class ApplovinBanner final : public ApplovinAdElement {
 public:
  using Interfaces = platform::di::Interfaces<ads::IAdsElement>;

  static std::shared_ptr<ApplovinBanner> Create(platform::di::Resolver& resolver);

  // Logs "Create banner".
  explicit ApplovinBanner(
      std::shared_ptr<const ApplovinBannerAdSettings> ad_settings,
      platform::sdk::MediationSdk& sdk = platform::sdk::MediationSdk::Instance());

  bool IsReady() const override { return _is_banner_ready; }
  ads::AdElementType AdElementType() const override { return ads::AdElementType::Banner; }
  void Hide() override;

  bool IsShowed() const { return _is_showed; }

 protected:
  void SubscribeToSdk() override;
  void InternalLoad() override;
  void InternalShow() override;
  // Not supported: fails with std::logic_error.
  platform::task::Task<bool> InternalShowAsync() override;

 private:
  std::shared_ptr<const ApplovinBannerAdSettings> _ad_settings;
  bool _is_banner_ready = false;
  bool _is_showed = false;
};

}  // namespace monetization::ads_adapter::elements
