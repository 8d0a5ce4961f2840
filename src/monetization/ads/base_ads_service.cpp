#include "monetization/ads/base_ads_service.hpp"

#include <stdexcept>

#include "foundation/data/common_keys.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace monetization::ads {

using foundation::prefs::DateTime;
using platform::task::Task;

namespace {

std::shared_ptr<IAdsElement> FirstOf(const std::vector<std::shared_ptr<IAdsElement>>& elements,
                                     AdElementType type, const char* name) {
  for (const auto& element : elements)
    if (element && element->AdElementType() == type) return element;
  throw std::invalid_argument(std::string("Ads service: no ") + name + " element");
}

}  // namespace

BaseAdsService::BaseAdsService(const std::vector<std::shared_ptr<IAdsElement>>& elements,
                               std::shared_ptr<analytics::IAdsAnalyticsTracker> tracker,
                               std::shared_ptr<BaseAdsSettings> settings)
    : _interstitial(FirstOf(elements, AdElementType::Interstitial, "interstitial")),
      _rewarded(FirstOf(elements, AdElementType::Rewarded, "rewarded")),
      _banner(FirstOf(elements, AdElementType::Banner, "banner")),
      _ads_analytics_tracker(std::move(tracker)),
      _settings(std::move(settings)) {
  if (!_settings) throw std::invalid_argument("Ads service: no settings");
}

void BaseAdsService::Initialize() {
  _flow_stream.Add(_interstitial->OnAdDisplayed().Subscribe(
      [this](const AdsShowTryInfo& info) { _on_interstitial_displayed_subject.OnNext(info); }));
  _flow_stream.Add(_rewarded->OnAdDisplayed().Subscribe(
      [this](const AdsShowTryInfo& info) { _on_rewarded_displayed_subject.OnNext(info); }));
  _flow_stream.Add(_banner->OnAdDisplayed().Subscribe(
      [this](const AdsShowTryInfo& info) { _on_banner_displayed_subject.OnNext(info); }));
}

void BaseAdsService::Dispose() {
  _flow_stream.Dispose();
}

void BaseAdsService::OnInitComplete() {
  _interstitial->Load().Forget();
  _rewarded->Load().Forget();
  _banner->Load().Forget();
}

int BaseAdsService::StoredLevel() {
  return platform::prefs::PlayerPrefs::GetInt(foundation::data::CommonKeys::LAST_LEVEL_POS, 0);
}

void BaseAdsService::PublishNotReady(platform::rx::Subject<AdsShowTryInfo>& subject) {
  subject.OnNext(AdsShowTryInfo{false, "", ""});
}

Task<bool> BaseAdsService::ShowInterstitialAsync(std::string placement) {
  auto self = shared_from_this();
  if (StoredLevel() < _settings->AdMinimumLevel()) co_return false;

  DateTime now = DateTime::Now();
  double since_last =
      static_cast<double>(now.ticks - _last_ad_show_time.ticks) / DateTime::kTicksPerSecond;
  // Readiness is asked only once the cool-down is over.
  if (since_last >= _settings->InterAdsTimeout() && _interstitial->IsReady()) {
    if (_ads_analytics_tracker) _ads_analytics_tracker->TrackInterNeeded(placement);
    // Stored before the show, so a second request while it starts is held back.
    _last_ad_show_time = now;
    co_return co_await _interstitial->ShowAsync(std::move(placement));
  }
  if (!_interstitial->IsReady()) PublishNotReady(_on_interstitial_displayed_subject);
  co_return false;
}

Task<bool> BaseAdsService::ForceShowInterstitialAsync(std::string placement) {
  auto self = shared_from_this();
  if (StoredLevel() < _settings->AdMinimumLevel()) co_return false;
  if (!_interstitial->IsReady()) {
    PublishNotReady(_on_interstitial_displayed_subject);
    co_return false;
  }
  if (_ads_analytics_tracker) _ads_analytics_tracker->TrackInterNeeded(placement);
  co_return co_await _interstitial->ShowAsync(std::move(placement));
}

Task<bool> BaseAdsService::ShowRewardedVideoAsync(std::string placement) {
  auto self = shared_from_this();
  if (!_rewarded->IsReady()) {
    PublishNotReady(_on_rewarded_displayed_subject);
    co_return false;
  }
  if (_ads_analytics_tracker) _ads_analytics_tracker->TrackRewardedNeeded(placement);
  co_return co_await _rewarded->ShowAsync(std::move(placement));
}

void BaseAdsService::ShowBanner() {
  if (StoredLevel() < _settings->StartLevelBanner() || _banner_is_active) return;
  _banner_is_active = true;
  if (_ads_analytics_tracker) _ads_analytics_tracker->TrackBannerNeeded("banner");
  _banner->Show("banner");
}

void BaseAdsService::HideBanner() {
  if (!_banner_is_active || !_banner->IsReady()) return;
  _banner_is_active = false;
  _banner->Hide();
}

}  // namespace monetization::ads
