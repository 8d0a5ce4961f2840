#include "monetization/ads_adapter/elements/applovin_rewarded.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/task/awaiters.hpp"

namespace monetization::ads_adapter::elements {

using platform::core::Log;
using platform::sdk::MediationAdInfo;
using platform::sdk::MediationErrorCodeName;
using platform::sdk::MediationErrorInfo;
using platform::sdk::MediationReward;
using platform::task::Task;

std::shared_ptr<ApplovinRewarded> ApplovinRewarded::Create(platform::di::Resolver& resolver) {
  return std::make_shared<ApplovinRewarded>(resolver.Resolve<ApplovinAdElementSettings>());
}

ApplovinRewarded::ApplovinRewarded(std::shared_ptr<const ApplovinAdElementSettings> ads_settings,
                                   platform::sdk::MediationSdk& sdk)
    : _ads_settings(std::move(ads_settings)), sdk_(&sdk) {
  Log::Info("Create rewarded");
}

bool ApplovinRewarded::IsReady() const {
  return sdk_->IsRewardedAdReady(UnitId());
}

void ApplovinRewarded::Init() {
  subscriptions_.Clear();
  std::weak_ptr<ApplovinRewarded> weak = std::static_pointer_cast<ApplovinRewarded>(Self());
  auto& callbacks = sdk_->Rewarded;
  // Every callback of the format is taken as this element's.
  subscriptions_.Add(
      callbacks.OnAdLoadedEvent.Subscribe([weak](const std::string&, const MediationAdInfo& info) {
        auto self = weak.lock();
        if (!self) return;
        self->loaded_ad_id_ = info.ad_instance_id;
        self->OnLoadComplete();
      }));
  subscriptions_.Add(callbacks.OnAdLoadFailedEvent.Subscribe(
      [weak](const std::string&, const MediationErrorInfo&) {
        if (auto self = weak.lock()) self->OnLoadFailed();
      }));
  subscriptions_.Add(callbacks.OnAdDisplayedEvent.Subscribe(
      [weak](const std::string&, const MediationAdInfo& info) {
        auto self = weak.lock();
        if (!self) return;
        self->on_ad_displayed_subject.OnNext({true, self->placement, info.network_name});
        Log::Info(">>>>Rewarded ad displayed");
      }));
  subscriptions_.Add(callbacks.OnAdDisplayFailedEvent.Subscribe(
      [weak](const std::string&, const MediationErrorInfo& error, const MediationAdInfo& info) {
        auto self = weak.lock();
        if (!self) return;
        Log::Info(std::string(">>>>Rewarded ad failed to display with error code: ") +
                  MediationErrorCodeName(error.code));
        self->on_ad_displayed_subject.OnNext({false, self->placement, info.network_name});
        // A refused show names no ad; it can only be the show under way.
        if (info.ad_instance_id.empty() || self->IsCurrentShow(info)) self->CompleteShowingFlow();
        self->Load().Forget();
      }));
  subscriptions_.Add(
      callbacks.OnAdClickedEvent.Subscribe([weak](const std::string&, const MediationAdInfo&) {
        if (weak.lock()) Log::Info(">>>>Rewarded ad clicked");
      }));
  subscriptions_.Add(
      callbacks.OnAdHiddenEvent.Subscribe([weak](const std::string&, const MediationAdInfo& info) {
        if (auto self = weak.lock()) self->OnHidden(info);
      }));
  subscriptions_.Add(callbacks.OnAdReceivedRewardEvent.Subscribe(
      [weak](const std::string&, const MediationReward&, const MediationAdInfo& info) {
        auto self = weak.lock();
        if (!self) return;
        // A reward for an ad whose show has ended is too late to count, and
        // must not count for the show that follows it.
        if (self->IsCurrentShow(info)) {
          self->_reward_success = true;
          self->CompleteShowingFlow();
        }
        Log::Info(">>>>Rewarded ad received reward");
      }));
}

bool ApplovinRewarded::IsCurrentShow(const MediationAdInfo& info) const {
  return show_open_ && info.ad_instance_id == shown_ad_id_;
}

void ApplovinRewarded::OnHidden(const MediationAdInfo& info) {
  // A reward that came first has ended the flow already, and the close of an
  // ad whose show has ended decides nothing.
  if (IsCurrentShow(info)) {
    // The reward may still follow the close; the flow ends without one only
    // when it has not come in time.
    std::weak_ptr<ApplovinRewarded> weak = std::static_pointer_cast<ApplovinRewarded>(Self());
    uint64_t generation = show_generation_;
    platform::core::Engine::Current().Scheduler().PostDelay(
        REWARD_AFTER_CLOSE_SECONDS, platform::core::TimeKind::Unscaled, [weak, generation] {
          auto self = weak.lock();
          if (self && self->show_generation_ == generation) self->CompleteShowingFlow();
        });
  }
  Log::Info(">>>>Rewarded ad dismissed");
  Load().Forget();
}

void ApplovinRewarded::CompleteShowingFlow() {
  if (!show_open_) return;
  show_open_ = false;
  if (auto callback = std::exchange(on_show_callback, nullptr)) callback(_reward_success);
  _reward_show_complete = true;
}

void ApplovinRewarded::OpenShowingFlow() {
  _reward_show_complete = false;
  _reward_success = false;
  show_open_ = true;
  shown_ad_id_ = loaded_ad_id_;
  ++show_generation_;
}

void ApplovinRewarded::Dispose() {
  subscriptions_.Clear();
  BaseAdElement::Dispose();
}

void ApplovinRewarded::InternalLoad() {
  sdk_->LoadRewardedAd(UnitId());
}

void ApplovinRewarded::InternalShow() {
  OpenShowingFlow();
  sdk_->ShowRewardedAd(UnitId());
}

Task<bool> ApplovinRewarded::InternalShowAsync() {
  return ShowAndWait(std::static_pointer_cast<ApplovinRewarded>(Self()));
}

Task<bool> ApplovinRewarded::ShowAndWait(std::shared_ptr<ApplovinRewarded> self) {
  self->OpenShowingFlow();
  self->sdk_->ShowRewardedAd(self->UnitId());
  ApplovinRewarded* element = self.get();
  co_await platform::task::WaitUntil([element] { return element->_reward_show_complete; });
  co_return self->_reward_success;
}

}  // namespace monetization::ads_adapter::elements
