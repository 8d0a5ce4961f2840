#include "monetization/ads_adapter/applovin_ads_service.hpp"

#include <typeinfo>

#include "platform/core/log.hpp"
#include "platform/core/type_name.hpp"

namespace monetization::ads_adapter {

std::shared_ptr<ApplovinAdsService> ApplovinAdsService::Create(platform::di::Resolver& resolver) {
  return std::make_shared<ApplovinAdsService>(
      resolver.ResolveAll<ads::IAdsElement>(),
      resolver.TryResolve<analytics::IAdsAnalyticsTracker>(), resolver.Resolve<Settings>());
}

namespace {

// The record's class, never its content: the record holds the SDK key.
std::string SettingsTypeName(const std::shared_ptr<ads::BaseAdsSettings>& settings) {
  if (!settings) return "null";
  const ads::BaseAdsSettings& record = *settings;
  return platform::core::QualifiedTypeName(typeid(record));
}

}  // namespace

ApplovinAdsService::ApplovinAdsService(
    const std::vector<std::shared_ptr<ads::IAdsElement>>& elements,
    std::shared_ptr<analytics::IAdsAnalyticsTracker> tracker,
    std::shared_ptr<ads::BaseAdsSettings> settings, platform::sdk::MediationSdk& sdk,
    platform::sdk::AttributionSdk& attribution_sdk)
    : BaseAdsService(elements, std::move(tracker), settings),
      _settings(std::dynamic_pointer_cast<Settings>(settings)),
      sdk_(&sdk),
      attribution_sdk_(&attribution_sdk) {
  platform::core::Log::Info("Create Applovin ads service " + SettingsTypeName(settings));
  if (!_settings) return;
  for (const auto& element : elements)
    if (auto base = std::dynamic_pointer_cast<ads::BaseAdElement>(element))
      base->SetLoadTimeout(_settings->LoadTimeout());
}

void ApplovinAdsService::Init() {
  std::string device_id = attribution_sdk_->GetAttributionId();
  if (sdk_initialized_subscription_) sdk_initialized_subscription_->Dispose();
  std::weak_ptr<ads::BaseAdsService> weak = weak_from_this();
  sdk_initialized_subscription_ = sdk_->OnSdkInitializedEvent.Subscribe(
      [weak](const platform::sdk::MediationSdkConfiguration&) {
        if (auto self = weak.lock()) static_cast<ApplovinAdsService&>(*self).OnSdkInitialized();
      });
  sdk_->SetSdkKey(_settings ? _settings->SDKKey() : std::string());
  sdk_->SetUserId(device_id);
  sdk_->SetIsAgeRestrictedUser(false);
  sdk_->InitializeSdk();
}

void ApplovinAdsService::OnSdkInitialized() {
  Interstitial()->Init();
  Rewarded()->Init();
  Banner()->Init();
  OnInitComplete();
}

void ApplovinAdsService::Dispose() {
  if (auto subscription = std::exchange(sdk_initialized_subscription_, nullptr))
    subscription->Dispose();
  BaseAdsService::Dispose();
}

}  // namespace monetization::ads_adapter
