#include "monetization/ads_adapter/elements/applovin_rewarded.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/task/awaiters.hpp"

namespace monetization::ads_adapter::elements {

using platform::core::Log;
using platform::sdk::MediationAdInfo;
using platform::sdk::MediationErrorInfo;
using platform::sdk::MediationReward;
using platform::task::Task;

std::shared_ptr<ApplovinRewarded> ApplovinRewarded::Create(platform::di::Resolver& resolver) {
  return std::make_shared<ApplovinRewarded>(resolver.Resolve<ApplovinAdElementSettings>());
}

ApplovinRewarded::ApplovinRewarded(std::shared_ptr<const ApplovinAdElementSettings> ads_settings,
                                   platform::sdk::MediationSdk& sdk)
    : ApplovinAdElement(std::move(ads_settings), sdk) {
  Log::Info("Create rewarded");
}

bool ApplovinRewarded::IsReady() const {
  return Sdk().IsRewardedAdReady(UnitId());
}

void ApplovinRewarded::SubscribeToSdk() {
  using Self = ApplovinRewarded;
  auto& callbacks = Sdk().Rewarded;
  Listen<Self>(callbacks.OnAdLoadedEvent,
               [](Self& self, const std::string&, const MediationAdInfo& info) {
                 self.loaded_ad_id_ = info.ad_instance_id;
                 self.OnLoadComplete();
               });
  Listen<Self>(
      callbacks.OnAdLoadFailedEvent,
      [](Self& self, const std::string&, const MediationErrorInfo&) { self.OnLoadFailed(); });
  Listen<Self>(callbacks.OnAdDisplayedEvent,
               [](Self& self, const std::string&, const MediationAdInfo& info) {
                 self.PublishDisplayAttempt(true, info);
                 Log::Info(">>>>Rewarded ad displayed");
               });
  Listen<Self>(callbacks.OnAdDisplayFailedEvent,
               [](Self& self, const std::string&, const MediationErrorInfo& error,
                  const MediationAdInfo& info) {
                 LogWithErrorCode(">>>>Rewarded ad failed to display with error code: ", error);
                 self.PublishDisplayAttempt(false, info);
                 // A refused show names no ad; it can only be the show under way.
                 if (info.ad_instance_id.empty() || self.IsCurrentShow(info))
                   self.CompleteShowingFlow();
                 self.Load().Forget();
               });
  Listen<Self>(callbacks.OnAdClickedEvent, [](Self&, const std::string&, const MediationAdInfo&) {
    Log::Info(">>>>Rewarded ad clicked");
  });
  Listen<Self>(callbacks.OnAdHiddenEvent, [](Self& self, const std::string&,
                                             const MediationAdInfo& info) { self.OnHidden(info); });
  Listen<Self>(
      callbacks.OnAdReceivedRewardEvent,
      [](Self& self, const std::string&, const MediationReward&, const MediationAdInfo& info) {
        // A reward for an ad whose show has ended is too late to count, and must
        // not count for the show that follows it.
        if (self.IsCurrentShow(info)) {
          self._reward_success = true;
          self.CompleteShowingFlow();
        }
        Log::Info(">>>>Rewarded ad received reward");
      });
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

void ApplovinRewarded::InternalLoad() {
  Sdk().LoadRewardedAd(UnitId());
}

void ApplovinRewarded::InternalShow() {
  OpenShowingFlow();
  Sdk().ShowRewardedAd(UnitId());
}

Task<bool> ApplovinRewarded::InternalShowAsync() {
  return ShowAndWait(std::static_pointer_cast<ApplovinRewarded>(Self()));
}

Task<bool> ApplovinRewarded::ShowAndWait(std::shared_ptr<ApplovinRewarded> self) {
  self->OpenShowingFlow();
  self->Sdk().ShowRewardedAd(self->UnitId());
  ApplovinRewarded* element = self.get();
  co_await platform::task::WaitUntil([element] { return element->_reward_show_complete; });
  co_return self->_reward_success;
}

}  // namespace monetization::ads_adapter::elements
