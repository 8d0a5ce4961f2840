#pragma once
// The ads facade over the three ad elements: starts their first loads once the
// mediation SDK is up, applies the show policy (a level gate and a cool-down
// for interstitials, a level gate for the banner, no gate for rewarded ads),
// sends the "needed" events and republishes every display attempt per format.
//
// The stored level is the preference "last_level_pos", read afresh at every
// banner and interstitial request; the cool-down runs on the local wall clock
// from the request that led to a show. The mediation adapter derives the
// concrete service, which starts the SDK. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "foundation/prefs/date_time.hpp"
#include "monetization/ads/base_ads_settings.hpp"
#include "monetization/ads/i_ads_element.hpp"
#include "monetization/ads/i_ads_service.hpp"
#include "monetization/analytics/ads_analytics_tracker.hpp"
#include "platform/core/disposable.hpp"
#include "platform/di/hooks.hpp"
#include "platform/rx/composite_disposable.hpp"
#include "platform/rx/subject.hpp"

namespace monetization::ads {

class BaseAdsService : public IAdsService,
                       public IAdsAdditionalInfo,
                       public IForceAdsService,
                       public IAdsServiceWithExternalLoadingFlow,
                       public platform::di::IInitializable,
                       public platform::core::IDisposable,
                       public std::enable_shared_from_this<BaseAdsService> {
 public:
  // Takes the first interstitial, rewarded and banner element of the list;
  // throws std::invalid_argument when one is missing. The tracker may be null,
  // and then nothing is tracked.
  BaseAdsService(const std::vector<std::shared_ptr<IAdsElement>>& elements,
                 std::shared_ptr<analytics::IAdsAnalyticsTracker> ads_analytics_tracker,
                 std::shared_ptr<BaseAdsSettings> settings);
  ~BaseAdsService() override = default;
  BaseAdsService(const BaseAdsService&) = delete;
  BaseAdsService& operator=(const BaseAdsService&) = delete;

  bool BannerReady() const override { return _banner->IsReady(); }
  bool RewardedReady() const override { return _rewarded->IsReady(); }
  bool InterReady() const override { return _interstitial->IsReady(); }

  platform::task::Task<bool> ShowRewardedVideoAsync(std::string placement) override;
  platform::task::Task<bool> ShowInterstitialAsync(std::string placement) override;
  platform::task::Task<bool> ForceShowInterstitialAsync(std::string placement) override;
  void ShowBanner() override;
  void HideBanner() override;

  platform::rx::Observable<float> OnInterstitialLatencySetup() const override {
    return _interstitial->OnAdPrepared();
  }
  platform::rx::Observable<float> OnRewardedLatencySetup() const override {
    return _rewarded->OnAdPrepared();
  }
  platform::rx::Observable<float> OnBannerLatencySetup() const override {
    return _banner->OnAdPrepared();
  }
  platform::rx::Observable<AdsShowTryInfo> OnInterTriedToShow() const override {
    return _on_interstitial_displayed_subject.AsObservable();
  }
  platform::rx::Observable<AdsShowTryInfo> OnRewardedTriedToShow() const override {
    return _on_rewarded_displayed_subject.AsObservable();
  }
  platform::rx::Observable<AdsShowTryInfo> OnBannerTriedToShow() const override {
    return _on_banner_displayed_subject.AsObservable();
  }

  void AddBannerExternalLoadingFlow(ExternalLoadingFlow flow) override {
    _banner->AddExternalLoadingFlow(std::move(flow));
  }
  void AddInterstitialExternalLoadingFlow(ExternalLoadingFlow flow) override {
    _interstitial->AddExternalLoadingFlow(std::move(flow));
  }
  void AddRewardedExternalLoadingFlow(ExternalLoadingFlow flow) override {
    _rewarded->AddExternalLoadingFlow(std::move(flow));
  }
  void RemoveBannerExternalLoadingFlow() override { _banner->RemoveExternalLoadingFlow(); }
  void RemoveInterstitialExternalLoadingFlow() override {
    _interstitial->RemoveExternalLoadingFlow();
  }
  void RemoveRewardedExternalLoadingFlow() override { _rewarded->RemoveExternalLoadingFlow(); }

  // By the container, once: relays each element's display attempts.
  void Initialize() override;
  // Ends the relays.
  void Dispose() override;

  bool BannerIsActive() const { return _banner_is_active; }

 protected:
  // Starts the first load of the interstitial, the rewarded and the banner
  // element, without waiting; the adapter calls it once the SDK is up.
  virtual void OnInitComplete();

  const std::shared_ptr<IAdsElement>& Interstitial() const { return _interstitial; }
  const std::shared_ptr<IAdsElement>& Rewarded() const { return _rewarded; }
  const std::shared_ptr<IAdsElement>& Banner() const { return _banner; }

 private:
  static int StoredLevel();
  void PublishNotReady(platform::rx::Subject<AdsShowTryInfo>& subject);

  std::shared_ptr<IAdsElement> _interstitial;
  std::shared_ptr<IAdsElement> _rewarded;
  std::shared_ptr<IAdsElement> _banner;
  std::shared_ptr<analytics::IAdsAnalyticsTracker> _ads_analytics_tracker;
  std::shared_ptr<BaseAdsSettings> _settings;
  platform::rx::Subject<AdsShowTryInfo> _on_interstitial_displayed_subject;
  platform::rx::Subject<AdsShowTryInfo> _on_rewarded_displayed_subject;
  platform::rx::Subject<AdsShowTryInfo> _on_banner_displayed_subject;
  bool _banner_is_active = false;
  // The minimum date: the first request of a run is never held back.
  foundation::prefs::DateTime _last_ad_show_time{0, foundation::prefs::DateTimeKind::Local};
  // Last, so the relays end before the subjects they feed go away.
  platform::rx::CompositeDisposable _flow_stream;
};

}  // namespace monetization::ads
