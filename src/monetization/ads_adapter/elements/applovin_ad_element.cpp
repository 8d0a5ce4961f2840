#include "monetization/ads_adapter/elements/applovin_ad_element.hpp"

#include "platform/core/log.hpp"

namespace monetization::ads_adapter::elements {

void ApplovinAdElement::Init() {
  subscriptions_.Clear();
  SubscribeToSdk();
}

void ApplovinAdElement::Dispose() {
  subscriptions_.Clear();
  BaseAdElement::Dispose();
}

void ApplovinAdElement::LogWithErrorCode(const char* text,
                                         const platform::sdk::MediationErrorInfo& error) {
  platform::core::Log::Info(std::string(text) + platform::sdk::MediationErrorCodeName(error.code));
}

}  // namespace monetization::ads_adapter::elements
