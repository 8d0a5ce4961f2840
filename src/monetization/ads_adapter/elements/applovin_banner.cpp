#include "monetization/ads_adapter/elements/applovin_banner.hpp"

#include <stdexcept>

#include "platform/core/log.hpp"

namespace monetization::ads_adapter::elements {

using platform::core::Log;
using platform::sdk::MediationAdInfo;
using platform::sdk::MediationBannerPosition;
using platform::sdk::MediationErrorInfo;

std::shared_ptr<ApplovinBanner> ApplovinBanner::Create(platform::di::Resolver& resolver) {
  return std::make_shared<ApplovinBanner>(resolver.Resolve<ApplovinBannerAdSettings>());
}

ApplovinBanner::ApplovinBanner(std::shared_ptr<const ApplovinBannerAdSettings> ad_settings,
                               platform::sdk::MediationSdk& sdk)
    : ApplovinAdElement(ad_settings, sdk), _ad_settings(std::move(ad_settings)) {
  Log::Info("Create banner");
}

void ApplovinBanner::SubscribeToSdk() {
  auto& callbacks = Sdk().Banner;
  Listen<ApplovinBanner>(callbacks.OnAdLoadedEvent,
                         [](ApplovinBanner& self, const std::string&, const MediationAdInfo&) {
                           Log::Info(">>>>Banner ad loaded");
                           self._is_banner_ready = true;
                           self.OnLoadSettled();
                           if (self._is_showed) self.Sdk().ShowBanner(self.UnitId());
                         });
  Listen<ApplovinBanner>(callbacks.OnAdLoadFailedEvent, [](ApplovinBanner& self, const std::string&,
                                                           const MediationErrorInfo& error) {
    LogWithErrorCode(">>>>Banner ad failed to load with error code: ", error);
    self._is_banner_ready = false;
    self.OnLoadFailed();
  });
  Listen<ApplovinBanner>(callbacks.OnAdClickedEvent,
                         [](ApplovinBanner&, const std::string&, const MediationAdInfo&) {
                           Log::Info(">>>>Banner ad clicked");
                         });
}

void ApplovinBanner::InternalLoad() {
  auto position = _ad_settings->BannerPosition() == BannerPosition::Top
                      ? MediationBannerPosition::TopCenter
                      : MediationBannerPosition::BottomCenter;
  Sdk().CreateBanner(UnitId(), position);
  Sdk().SetBannerExtraParameter(UnitId(), "adaptive_banner", "true");
}

void ApplovinBanner::InternalShow() {
  _is_showed = true;
  Sdk().ShowBanner(UnitId());
}

void ApplovinBanner::Hide() {
  _is_showed = false;
  Sdk().HideBanner(UnitId());
}

platform::task::Task<bool> ApplovinBanner::InternalShowAsync() {
  return platform::task::Task<bool>::FromException(
      std::make_exception_ptr(std::logic_error("ApplovinBanner: a banner show cannot be awaited")));
}

}  // namespace monetization::ads_adapter::elements
