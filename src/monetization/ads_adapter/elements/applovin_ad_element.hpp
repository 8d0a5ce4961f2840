#pragma once
// What the three mediation ad elements share: the element's settings record
// and unit id, the SDK they talk to, their subscriptions to its callbacks
// (made by Init, ended by Dispose), the display attempts of the fullscreen
// formats and the error-code log lines.

#include <memory>
#include <string>
#include <utility>

#include "monetization/ads/base_ad_element.hpp"
#include "monetization/ads_adapter/applovin_settings.hpp"
#include "platform/core/event.hpp"
#include "platform/rx/composite_disposable.hpp"
#include "platform/sdk/mediation_sdk.hpp"

namespace monetization::ads_adapter::elements {

class ApplovinAdElement : public ads::BaseAdElement {
 public:
  std::string UnitId() const override { return _ads_settings->ElementId().GetId(); }
  // Subscribes the element's handlers to the SDK's callbacks of its format,
  // in place of any earlier subscription. Every callback of the format is
  // taken as this element's.
  void Init() final;
  // Unsubscribes from the SDK, then completes the observables.
  void Dispose() override;

 protected:
  ApplovinAdElement(std::shared_ptr<const ApplovinAdElementSettings> ads_settings,
                    platform::sdk::MediationSdk& sdk)
      : _ads_settings(std::move(ads_settings)), sdk_(&sdk) {}

  virtual void SubscribeToSdk() = 0;

  // Subscribes the handler to one SDK callback until Dispose or the next
  // Init. It is called with the element first, and not at all once the
  // element is gone.
  template <class TElement, class... Args, class Handler>
  void Listen(platform::core::Event<Args...>& event, Handler handler) {
    std::weak_ptr<TElement> weak = std::static_pointer_cast<TElement>(Self());
    subscriptions_.Add(event.Subscribe([weak, handler = std::move(handler)](Args... args) {
      if (auto self = weak.lock()) handler(*self, args...);
    }));
  }

  // Publishes a display attempt of the current placement.
  void PublishDisplayAttempt(bool is_success, const platform::sdk::MediationAdInfo& info) {
    on_ad_displayed_subject.OnNext({is_success, placement, info.network_name});
  }

  // Logs the text followed by the SDK error code's name.
  static void LogWithErrorCode(const char* text, const platform::sdk::MediationErrorInfo& error);

  platform::sdk::MediationSdk& Sdk() const { return *sdk_; }

  std::shared_ptr<const ApplovinAdElementSettings> _ads_settings;

 private:
  platform::sdk::MediationSdk* sdk_;
  platform::rx::CompositeDisposable subscriptions_;
};

}  // namespace monetization::ads_adapter::elements
