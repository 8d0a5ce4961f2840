#pragma once
// The ad revenue events: revenue records come in from the mediation SDK's
// revenue callbacks (any thread) and wait in a lock-guarded stack; a 1 s poll
// on the main thread drains it newest first, adds each record to the day's
// stored ad revenue, and sends a revenue and an impression event per record;
// the preferences are flushed when the queue is drained. Once a whole day has passed since the last
// one, a cumulative revenue event carries the day's sums and resets them.
//
// Money is stored and sent as culture-invariant text with ten decimals.
// Amounts that are NaN, infinite or negative are dropped with an error;
// stored sums or stamps that do not parse count as missing and are reset.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "foundation/prefs/prefs_data.hpp"
#include "monetization/analytics/ads_analytics_tracker.hpp"
#include "monetization/analytics/event_params.hpp"
#include "platform/core/disposable.hpp"
#include "platform/di/container.hpp"

namespace monetization::ads {

class IBaseMarketingEventsSystem {
 public:
  virtual ~IBaseMarketingEventsSystem() = default;
  // Starts the 1 s revenue poll and the daily-revenue watcher.
  virtual void Init() = 0;
  virtual void TryToSendDailyRevenueEvent() = 0;
};

class BaseMarketingEventsSystem : public IBaseMarketingEventsSystem,
                                  public platform::core::IDisposable,
                                  public std::enable_shared_from_this<BaseMarketingEventsSystem> {
 public:
  struct RevenueInfo {
    analytics::EventParams ADRevenuePaidParams;
    analytics::EventParams ADImpressionParams;
    double Revenue = 0;
  };

  static constexpr const char* ADS_REVENUE_KEY = "ads_revenue";
  static constexpr const char* INAPP_REVENUE_KEY = "inapp_revenue";
  static constexpr const char* DAILY_REVENUE_SEND_TIMESTAMP = "dily_revenue_send_timestamp";
  // The engine object that watches focus changes and quit.
  static constexpr const char* DETECTOR_OBJECT_NAME = "AdCumulativeRoasDetector";

  using Interfaces = platform::di::Interfaces<IBaseMarketingEventsSystem>;

  static std::shared_ptr<BaseMarketingEventsSystem> Create(platform::di::Resolver& resolver);

  // The tracker may be null, and then no event is sent.
  explicit BaseMarketingEventsSystem(
      std::shared_ptr<analytics::IAdsAnalyticsTracker> ads_analytics_tracker);
  ~BaseMarketingEventsSystem() override;
  BaseMarketingEventsSystem(const BaseMarketingEventsSystem&) = delete;
  BaseMarketingEventsSystem& operator=(const BaseMarketingEventsSystem&) = delete;

  // Once; later calls do nothing. Must be owned by a shared pointer.
  void Init() override;
  void TryToSendDailyRevenueEvent() override;
  // Any thread. A record with the same revenue as one still waiting is
  // dropped, and so is one whose revenue is no valid amount (with an error).
  void AddNewPaidInfo(RevenueInfo info);
  // Stops the poll.
  void Dispose() override;

  // The records waiting for the next poll.
  size_t PendingCount() const;
  // The queue step of the poll; runs whenever records wait.
  void ProcessNewAdInfo();

 protected:
  const std::shared_ptr<analytics::IAdsAnalyticsTracker>& Tracker() const {
    return ads_analytics_tracker;
  }

 private:
  static bool CountsAsEqual(const RevenueInfo& queued, const RevenueInfo& added);
  bool IsCanSendDailyRevenueEvent();
  void SendCumulativeDailyRevenue();
  foundation::prefs::PrefsDate& SendTimestamp();

  std::vector<RevenueInfo> _revenue_paid_info;
  // The places in _revenue_paid_info of the records of each revenue, in
  // order, so that a new record is compared only with the waiting ones of its
  // own revenue. Guarded by the same lock.
  std::unordered_map<double, std::vector<size_t>> _waiting_by_revenue;
  mutable std::mutex _revenue_lock;
  platform::core::DisposablePtr _process_disposable;
  std::atomic<bool> _has_new_info{false};
  std::shared_ptr<analytics::IAdsAnalyticsTracker> ads_analytics_tracker;
  // Made at the first daily check, so a missing stamp is stored as that moment.
  std::unique_ptr<foundation::prefs::PrefsDate> _send_timestamp;
  bool _inited = false;
};

}  // namespace monetization::ads
