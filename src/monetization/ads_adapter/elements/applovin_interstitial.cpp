#include "monetization/ads_adapter/elements/applovin_interstitial.hpp"

#include "platform/core/log.hpp"

namespace monetization::ads_adapter::elements {

using platform::core::Log;
using platform::sdk::MediationAdInfo;
using platform::sdk::MediationErrorInfo;

std::shared_ptr<ApplovinInterstitial> ApplovinInterstitial::Create(
    platform::di::Resolver& resolver) {
  return std::make_shared<ApplovinInterstitial>(resolver.Resolve<ApplovinAdElementSettings>());
}

ApplovinInterstitial::ApplovinInterstitial(
    std::shared_ptr<const ApplovinAdElementSettings> ads_settings, platform::sdk::MediationSdk& sdk)
    : ApplovinAdElement(std::move(ads_settings), sdk) {}

bool ApplovinInterstitial::IsReady() const {
  return Sdk().IsInterstitialReady(UnitId());
}

void ApplovinInterstitial::SubscribeToSdk() {
  using Self = ApplovinInterstitial;
  auto& callbacks = Sdk().Interstitial;
  Listen<Self>(callbacks.OnAdLoadedEvent, [](Self& self, const std::string&,
                                             const MediationAdInfo&) { self.OnLoadComplete(); });
  Listen<Self>(callbacks.OnAdLoadFailedEvent,
               [](Self& self, const std::string&, const MediationErrorInfo& error) {
                 LogWithErrorCode(">>>>Interstitial failed to load with error code: ", error);
                 self.OnLoadFailed();
               });
  Listen<Self>(callbacks.OnAdDisplayedEvent,
               [](Self& self, const std::string&, const MediationAdInfo& info) {
                 self.PublishDisplayAttempt(true, info);
               });
  Listen<Self>(callbacks.OnAdDisplayFailedEvent,
               [](Self& self, const std::string&, const MediationErrorInfo& error,
                  const MediationAdInfo& info) {
                 LogWithErrorCode(">>>>Interstitial failed to display with error code: ", error);
                 self.PublishDisplayAttempt(false, info);
                 self.Load().Forget();
               });
  Listen<Self>(callbacks.OnAdHiddenEvent,
               [](Self& self, const std::string&, const MediationAdInfo&) {
                 Log::Info(">>>>Interstitial dismissed");
                 self.Load().Forget();
               });
}

void ApplovinInterstitial::InternalLoad() {
  Sdk().LoadInterstitial(UnitId());
}

void ApplovinInterstitial::InternalShow() {
  Sdk().ShowInterstitial(UnitId());
}

platform::task::Task<bool> ApplovinInterstitial::InternalShowAsync() {
  if (!IsReady()) return platform::task::Task<bool>::FromResult(false);
  Sdk().ShowInterstitial(UnitId());
  return platform::task::Task<bool>::FromResult(true);
}

}  // namespace monetization::ads_adapter::elements
