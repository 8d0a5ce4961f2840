#pragma once
// The rewarded element over the mediation SDK. A show waits, testing once per
// frame, until its showing flow is complete and answers whether the reward
// was granted. The SDK may report the reward before or after the close: a
// close first keeps the flow open for REWARD_AFTER_CLOSE_SECONDS of real time
// so that a reward that follows still counts; a display failure ends the flow
// at once without a reward. Rewards and closes count only for the show of the
// ad they name, so a late one of an earlier show cannot decide a later show.

#include <cstdint>
#include <memory>
#include <string>

#include "monetization/ads_adapter/applovin_settings.hpp"
#include "monetization/ads_adapter/elements/applovin_ad_element.hpp"
#include "platform/di/container.hpp"
#include "platform/sdk/mediation_sdk.hpp"

namespace monetization::ads_adapter::elements {

class ApplovinRewarded final : public ApplovinAdElement {
 public:
  // How long a closed ad still waits for its reward, unscaled seconds.
  static constexpr double REWARD_AFTER_CLOSE_SECONDS = 1.0;

  using Interfaces = platform::di::Interfaces<ads::IAdsElement>;

  static std::shared_ptr<ApplovinRewarded> Create(platform::di::Resolver& resolver);

  // Logs "Create rewarded".
  explicit ApplovinRewarded(
      std::shared_ptr<const ApplovinAdElementSettings> ads_settings,
      platform::sdk::MediationSdk& sdk = platform::sdk::MediationSdk::Instance());

  bool IsReady() const override;
  ads::AdElementType AdElementType() const override { return ads::AdElementType::Rewarded; }

 protected:
  void SubscribeToSdk() override;
  void InternalLoad() override;
  void InternalShow() override;
  platform::task::Task<bool> InternalShowAsync() override;

 private:
  static platform::task::Task<bool> ShowAndWait(std::shared_ptr<ApplovinRewarded> self);
  // A show asks the SDK for the ad loaded last; the callbacks of that ad, and
  // only those, decide the show.
  void OpenShowingFlow();
  void CompleteShowingFlow();
  bool IsCurrentShow(const platform::sdk::MediationAdInfo& info) const;
  void OnHidden(const platform::sdk::MediationAdInfo& info);

  bool _reward_show_complete = false;
  bool _reward_success = false;
  // Tells a late close timer of an earlier show from the current one.
  uint64_t show_generation_ = 0;
  // A show has started and its flow is not complete yet.
  bool show_open_ = false;
  std::string loaded_ad_id_;
  std::string shown_ad_id_;
};

}  // namespace monetization::ads_adapter::elements
