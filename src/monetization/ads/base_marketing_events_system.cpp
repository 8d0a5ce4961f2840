#include "monetization/ads/base_marketing_events_system.hpp"

#include <exception>
#include <string>
#include <utility>

#include "monetization/ads/ad_cumulative_roas_event_detector.hpp"
#include "monetization/ads/money_text.hpp"
#include "monetization/analytics/analytics_keys.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/rx/timer.hpp"

namespace monetization::ads {

using analytics::AnalyticsKeys;
using analytics::EventParams;
using foundation::prefs::DateTime;
using platform::core::Log;
using platform::prefs::PlayerPrefs;

namespace {

struct StoredMoney {
  double value = 0;
  std::string text = "0";
};

// A stored sum that does not parse (an older build's device format, a hand
// edit) counts as missing: it is logged and reset to "0".
StoredMoney ReadStoredMoney(const char* key) {
  std::string text = PlayerPrefs::GetString(key, "0");
  if (auto value = ParseMoney(text)) return {*value, text};
  Log::Error(std::string("Stored revenue under \"") + key + "\" does not parse; reset to 0");
  PlayerPrefs::SetString(key, "0");
  return {};
}

void FlushPreferences() {
  try {
    PlayerPrefs::Save();
  } catch (const std::exception& e) {
    Log::Error(std::string("Ad revenue: the preferences could not be saved: ") + e.what());
  }
}

// Whether the queued map holds as many entries as the added one, or holds an
// entry (key with value) that the added one lacks.
bool MapCountsAsEqual(const EventParams& queued, const EventParams& added) {
  if (queued.size() == added.size()) return true;
  for (const auto& entry : queued) {
    const auto* value = added.Find(entry.key);
    if (!value || !(*value == entry.value)) return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<BaseMarketingEventsSystem> BaseMarketingEventsSystem::Create(
    platform::di::Resolver& resolver) {
  return std::make_shared<BaseMarketingEventsSystem>(
      resolver.TryResolve<analytics::IAdsAnalyticsTracker>());
}

BaseMarketingEventsSystem::BaseMarketingEventsSystem(
    std::shared_ptr<analytics::IAdsAnalyticsTracker> tracker)
    : ads_analytics_tracker(std::move(tracker)) {}

BaseMarketingEventsSystem::~BaseMarketingEventsSystem() {
  Dispose();
}

void BaseMarketingEventsSystem::Init() {
  if (_inited) return;
  _inited = true;
  std::weak_ptr<BaseMarketingEventsSystem> weak = weak_from_this();
  // Unscaled, so revenue keeps flowing while the game's time is held.
  _process_disposable = platform::rx::Interval(1.0, platform::core::TimeKind::Unscaled)
                            .Subscribe([weak](const int64_t&) {
                              auto self = weak.lock();
                              if (!self || !self->_has_new_info) return;
                              try {
                                self->ProcessNewAdInfo();
                              } catch (const std::exception& e) {
                                Log::Error(std::string("Ad revenue poll failed: ") + e.what());
                              }
                            });
  auto object = platform::core::GameObject::Create(DETECTOR_OBJECT_NAME);
  auto detector = object->AddComponent<AdCumulativeRoasEventDetector>();
  detector->Init(weak);
}

void BaseMarketingEventsSystem::Dispose() {
  if (auto poll = std::exchange(_process_disposable, nullptr)) poll->Dispose();
}

bool BaseMarketingEventsSystem::CountsAsEqual(const RevenueInfo& queued, const RevenueInfo& added) {
  return queued.Revenue == added.Revenue &&
         MapCountsAsEqual(queued.ADRevenuePaidParams, added.ADRevenuePaidParams) &&
         MapCountsAsEqual(queued.ADImpressionParams, added.ADImpressionParams);
}

void BaseMarketingEventsSystem::AddNewPaidInfo(RevenueInfo info) {
  if (!IsValidRevenue(info.Revenue)) {
    Log::Error("Ad revenue dropped: the amount is not a finite, non-negative number");
    return;
  }
  std::lock_guard lock(_revenue_lock);
  // Records of another revenue never count as equal; zero and negative zero
  // share a place, as they compare equal.
  std::vector<size_t>& same_revenue = _waiting_by_revenue[info.Revenue];
  for (size_t place : same_revenue)
    if (CountsAsEqual(_revenue_paid_info[place], info)) return;
  same_revenue.push_back(_revenue_paid_info.size());
  _revenue_paid_info.push_back(std::move(info));
  _has_new_info = true;
}

size_t BaseMarketingEventsSystem::PendingCount() const {
  std::lock_guard lock(_revenue_lock);
  return _revenue_paid_info.size();
}

void BaseMarketingEventsSystem::ProcessNewAdInfo() {
  std::lock_guard lock(_revenue_lock);
  // The day's sum is flushed once the records are handled, also when an
  // event throws. The disk writer writes only a frame's newest snapshot of
  // the preferences, so flushing after every record wrote nothing more and
  // serialized the whole store each time.
  struct FlushWhenDone {
    ~FlushWhenDone() { FlushPreferences(); }
  } flush_when_done;
  while (!_revenue_paid_info.empty()) {
    RevenueInfo info = std::move(_revenue_paid_info.back());
    _revenue_paid_info.pop_back();
    // The newest record is the last of its revenue's places.
    auto places = _waiting_by_revenue.find(info.Revenue);
    places->second.pop_back();
    if (places->second.empty()) _waiting_by_revenue.erase(places);

    double total = info.Revenue + ReadStoredMoney(AnalyticsKeys::DAILY_ADS_REVENUE).value;
    PlayerPrefs::SetString(AnalyticsKeys::DAILY_ADS_REVENUE, FormatMoney(total));

    auto ads_revenue = MoneyDecimal(ReadStoredMoney(AnalyticsKeys::DAILY_ADS_REVENUE).text)
                           .value_or(analytics::Decimal());
    auto inapp_revenue = MoneyDecimal(ReadStoredMoney(AnalyticsKeys::DAILY_IAP_REVENUE).text)
                             .value_or(analytics::Decimal());
    info.ADRevenuePaidParams.Set(ADS_REVENUE_KEY, ads_revenue);
    info.ADRevenuePaidParams.Set(INAPP_REVENUE_KEY, inapp_revenue);
    if (ads_analytics_tracker) ads_analytics_tracker->TrackAdRevenue(info.ADRevenuePaidParams);
    info.ADImpressionParams.Set(ADS_REVENUE_KEY, ads_revenue);
    info.ADImpressionParams.Set(INAPP_REVENUE_KEY, inapp_revenue);
    if (ads_analytics_tracker) ads_analytics_tracker->TrackAdImpression(info.ADImpressionParams);

    if (IsCanSendDailyRevenueEvent()) SendCumulativeDailyRevenue();
  }
  _has_new_info = false;
}

foundation::prefs::PrefsDate& BaseMarketingEventsSystem::SendTimestamp() {
  if (!_send_timestamp)
    _send_timestamp = std::make_unique<foundation::prefs::PrefsDate>(DAILY_REVENUE_SEND_TIMESTAMP,
                                                                     DateTime::Now());
  return *_send_timestamp;
}

bool BaseMarketingEventsSystem::IsCanSendDailyRevenueEvent() {
  DateTime stamp = SendTimestamp().Value();
  // Whole days, truncated: a stamp in the future never counts.
  int64_t days = (DateTime::Now().ticks - stamp.ticks) / DateTime::kTicksPerDay;
  return days > 0;
}

void BaseMarketingEventsSystem::SendCumulativeDailyRevenue() {
  EventParams params;
  params.Add(ADS_REVENUE_KEY, ReadStoredMoney(AnalyticsKeys::DAILY_ADS_REVENUE).text);
  params.Add(INAPP_REVENUE_KEY, ReadStoredMoney(AnalyticsKeys::DAILY_IAP_REVENUE).text);
  if (ads_analytics_tracker) ads_analytics_tracker->TrackCumulativeRoas(params);
  SendTimestamp().SetValue(DateTime::Now());
  PlayerPrefs::SetString(AnalyticsKeys::DAILY_ADS_REVENUE, "0");
  PlayerPrefs::SetString(AnalyticsKeys::DAILY_IAP_REVENUE, "0");
  FlushPreferences();
}

void BaseMarketingEventsSystem::TryToSendDailyRevenueEvent() {
  if (IsCanSendDailyRevenueEvent()) SendCumulativeDailyRevenue();
}

}  // namespace monetization::ads
