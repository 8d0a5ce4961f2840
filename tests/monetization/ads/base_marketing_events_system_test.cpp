// The revenue events: records queued from another thread and drained by the
// one-second poll newest first, the day's stored sum in invariant text, the
// daily cumulative event on the controllable wall clock, and outside input
// that is refused or reset instead of breaking the poll.

#include "monetization/ads/base_marketing_events_system.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <locale>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads_test_support.hpp"
#include "monetization/analytics/decimal.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/engine_fixture.hpp"

namespace {

using ads_testing::Keys;
using ads_testing::RecordingTracker;
using monetization::ads::BaseMarketingEventsSystem;
using monetization::analytics::Decimal;
using monetization::analytics::EventParams;
using monetization::analytics::ParamValue;
using platform::core::LogLevel;
using platform::prefs::PlayerPrefs;
using RevenueInfo = BaseMarketingEventsSystem::RevenueInfo;

constexpr const char* kDailyAds = "daily_ads_revenue_key";
constexpr const char* kDailyIap = "daily_iap_revenue";
constexpr const char* kStamp = "dily_revenue_send_timestamp";

RevenueInfo Record(double revenue, const std::string& tag) {
  RevenueInfo info;
  info.Revenue = revenue;
  info.ADRevenuePaidParams.Add("tag", tag);
  info.ADImpressionParams.Add("tag", tag);
  return info;
}

ParamValue DecimalOf(const char* text) {
  return ParamValue(*Decimal::Parse(text));
}

class AdsRevenueEvents : public testing_support::EngineTest {
 protected:
  AdsRevenueEvents() : prefs(data_dir.Path()) {}

  // The events sent at each tag, in order.
  std::vector<std::string> SentTags(const char* event) const {
    std::vector<std::string> tags;
    for (const auto& e : tracker->Named(event))
      tags.push_back(*e.params.Find("tag")->Get<std::string>());
    return tags;
  }
  // What the preferences file on disk holds under the key.
  std::string OnDisk(const char* key) const {
    return platform::prefs::PreferencesStore::Open(data_dir.Path())->GetString(key, "<none>");
  }
  void AdvanceWall(std::chrono::seconds by) { engine->ManualWall()->Advance(by); }

  platform::prefs::ScopedPlayerPrefs prefs;
  std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
  std::shared_ptr<BaseMarketingEventsSystem> system =
      std::make_shared<BaseMarketingEventsSystem>(tracker);
};

TEST_F(AdsRevenueEvents, BackgroundRecordsAreDrainedByTheSecondPollNewestFirst) {
  system->Init();
  std::thread sdk_thread([this] {
    system->AddNewPaidInfo(Record(0.001, "a"));
    system->AddNewPaidInfo(Record(0.002, "b"));
    system->AddNewPaidInfo(Record(0.003, "c"));
  });
  sdk_thread.join();

  engine->StepSeconds(0.9);
  EXPECT_TRUE(tracker->events.empty());
  EXPECT_EQ(system->PendingCount(), 3u);

  engine->StepSeconds(0.2);
  EXPECT_EQ(system->PendingCount(), 0u);
  EXPECT_EQ(tracker->Names(),
            (std::vector<std::string>{"ad_revenue_paid", "ad_impression", "ad_revenue_paid",
                                      "ad_impression", "ad_revenue_paid", "ad_impression"}));
  EXPECT_EQ(SentTags("ad_revenue_paid"), (std::vector<std::string>{"c", "b", "a"}));
  // Each event carries the day's sum including its own record.
  auto paid = tracker->Named("ad_revenue_paid");
  EXPECT_EQ(Keys(paid[0].params),
            (std::vector<std::string>{"tag", "ads_revenue", "inapp_revenue"}));
  EXPECT_EQ(*paid[0].params.Find("ads_revenue"), DecimalOf("0.0030000000"));
  EXPECT_EQ(*paid[1].params.Find("ads_revenue"), DecimalOf("0.0050000000"));
  EXPECT_EQ(*paid[2].params.Find("ads_revenue"), DecimalOf("0.0060000000"));
  EXPECT_EQ(*paid[2].params.Find("inapp_revenue"), DecimalOf("0"));
  EXPECT_EQ(tracker->Named("ad_impression")[2].params, paid[2].params);
  EXPECT_EQ(OnDisk(kDailyAds), "0.0060000000");

  // An idle poll sends nothing more.
  engine->StepSeconds(3);
  EXPECT_EQ(tracker->events.size(), 6u);
}

TEST_F(AdsRevenueEvents, ARecordWithTheRevenueOfOneWaitingIsDropped) {
  system->Init();
  system->AddNewPaidInfo(Record(0.002, "first"));
  system->AddNewPaidInfo(Record(0.002, "second"));
  engine->StepSeconds(1.1);
  EXPECT_EQ(SentTags("ad_revenue_paid"), std::vector<std::string>{"first"});

  system->AddNewPaidInfo(Record(0.002, "third"));
  system->AddNewPaidInfo(Record(0.003, "fourth"));
  engine->StepSeconds(1.1);
  EXPECT_EQ(SentTags("ad_revenue_paid"), (std::vector<std::string>{"first", "fourth", "third"}));
}

TEST_F(AdsRevenueEvents, OnlyARecordThatCountsAsEqualToOneStillWaitingIsDropped) {
  auto with_extra = [](double revenue, const std::string& tag) {
    RevenueInfo info = Record(revenue, tag);
    info.ADRevenuePaidParams.Add("extra", 1);
    info.ADImpressionParams.Add("extra", 1);
    return info;
  };
  // Records of one revenue among records of others.
  system->AddNewPaidInfo(Record(0.001, "a"));
  system->AddNewPaidInfo(Record(0.002, "b"));
  // The waiting "a" has fewer entries, and every one of them is here too:
  // not equal, kept.
  system->AddNewPaidInfo(with_extra(0.001, "a"));
  // As many entries as the waiting "a": equal, dropped.
  system->AddNewPaidInfo(Record(0.001, "d"));
  // The waiting "a" holds an entry ("tag" = "a") that this one lacks: equal,
  // dropped.
  system->AddNewPaidInfo(with_extra(0.001, "e"));
  system->AddNewPaidInfo(Record(0.0, "f"));
  // Negative zero is the same revenue as zero.
  system->AddNewPaidInfo(Record(-0.0, "g"));
  system->AddNewPaidInfo(Record(0.002, "h"));
  EXPECT_EQ(system->PendingCount(), 4u);

  system->ProcessNewAdInfo();
  EXPECT_EQ(SentTags("ad_revenue_paid"), (std::vector<std::string>{"f", "a", "b", "a"}));
  EXPECT_EQ(Keys(tracker->Named("ad_revenue_paid")[1].params),
            (std::vector<std::string>{"tag", "extra", "ads_revenue", "inapp_revenue"}));
  EXPECT_EQ(system->PendingCount(), 0u);

  // Once drained, the same revenues are taken again.
  system->AddNewPaidInfo(Record(0.001, "i"));
  system->AddNewPaidInfo(Record(0.002, "j"));
  system->AddNewPaidInfo(Record(0.001, "k"));
  system->ProcessNewAdInfo();
  EXPECT_EQ(SentTags("ad_revenue_paid"), (std::vector<std::string>{"f", "a", "b", "a", "j", "i"}));
}

// A number format with a comma for the decimal point.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST_F(AdsRevenueEvents, DailySumIsInvariantTextWhateverTheNumberFormat) {
  std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  PlayerPrefs::SetString(kDailyAds, "0.001");
  system->Init();
  system->AddNewPaidInfo(Record(0.0005, "r"));
  engine->StepSeconds(1.1);
  std::locale::global(previous);

  EXPECT_EQ(PlayerPrefs::GetString(kDailyAds), "0.0015000000");
  ASSERT_EQ(tracker->events.size(), 2u);
  for (const auto& event : tracker->events)
    EXPECT_EQ(*event.params.Find("ads_revenue"), DecimalOf("0.0015000000")) << event.name;
}

TEST_F(AdsRevenueEvents, RevenueThatIsNoAmountIsDroppedWithAnError) {
  system->Init();
  for (double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -0.001}) {
    log->Clear();
    system->AddNewPaidInfo(Record(bad, "bad"));
    EXPECT_EQ(system->PendingCount(), 0u) << bad;
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Ad revenue dropped")) << bad;
  }
  engine->StepSeconds(1.1);
  EXPECT_TRUE(tracker->events.empty());
  EXPECT_EQ(PlayerPrefs::GetString(kDailyAds, "0"), "0");
}

TEST_F(AdsRevenueEvents, UnparsableStoredSumsCountAsMissingAndAreReset) {
  system->Init();
  for (const char* stored : {"abc", "0,5", "NaN", "-1", "1e999"}) {
    tracker->events.clear();
    log->Clear();
    PlayerPrefs::SetString(kDailyAds, stored);
    PlayerPrefs::SetString(kDailyIap, stored);
    system->AddNewPaidInfo(Record(0.002, stored));
    engine->StepSeconds(1.1);
    ASSERT_EQ(tracker->events.size(), 2u) << stored;
    EXPECT_EQ(*tracker->events[0].params.Find("ads_revenue"), DecimalOf("0.0020000000")) << stored;
    EXPECT_EQ(*tracker->events[0].params.Find("inapp_revenue"), DecimalOf("0")) << stored;
    EXPECT_EQ(PlayerPrefs::GetString(kDailyAds), "0.0020000000") << stored;
    EXPECT_EQ(PlayerPrefs::GetString(kDailyIap), "0") << stored;
    EXPECT_TRUE(log->Contains(LogLevel::Error, "does not parse")) << stored;
  }
}

TEST_F(AdsRevenueEvents, CumulativeEventAfterAWholeDayResetsAndFlushesTheSums) {
  // A fresh install: the first check stores the stamp and sends nothing.
  system->Init();
  EXPECT_TRUE(PlayerPrefs::HasKey(kStamp));
  EXPECT_TRUE(tracker->events.empty());

  PlayerPrefs::SetString(kDailyAds, "0.0040000000");
  PlayerPrefs::SetString(kDailyIap, "1.25");
  AdvanceWall(std::chrono::hours(24) - std::chrono::seconds(1));
  engine->SetFocus(false);
  EXPECT_TRUE(tracker->events.empty());

  AdvanceWall(std::chrono::seconds(1));
  engine->SetFocus(true);
  ASSERT_EQ(tracker->Names(), std::vector<std::string>{"ad_cumulative_roas_value"});
  const auto& params = tracker->events[0].params;
  EXPECT_EQ(Keys(params), (std::vector<std::string>{"ads_revenue", "inapp_revenue"}));
  EXPECT_EQ(*params.Find("ads_revenue"), ParamValue("0.0040000000"));
  EXPECT_EQ(*params.Find("inapp_revenue"), ParamValue("1.25"));
  EXPECT_EQ(OnDisk(kDailyAds), "0");
  EXPECT_EQ(OnDisk(kDailyIap), "0");

  // The new stamp holds the next one back for a day.
  engine->SetFocus(false);
  engine->Quit();
  EXPECT_EQ(tracker->events.size(), 1u);
}

TEST_F(AdsRevenueEvents, QuitAndRevenueRecordsRunTheDailyCheckToo) {
  system->Init();
  AdvanceWall(std::chrono::hours(25));
  system->AddNewPaidInfo(Record(0.001, "r"));
  engine->StepSeconds(1.1);
  EXPECT_EQ(tracker->Names(), (std::vector<std::string>{"ad_revenue_paid", "ad_impression",
                                                        "ad_cumulative_roas_value"}));
  EXPECT_EQ(*tracker->events[2].params.Find("ads_revenue"), ParamValue("0.0010000000"));

  AdvanceWall(std::chrono::hours(24));
  engine->Quit();
  EXPECT_EQ(tracker->events.size(), 4u);
  EXPECT_EQ(*tracker->events[3].params.Find("ads_revenue"), ParamValue("0"));
}

TEST_F(AdsRevenueEvents, AStampInTheFutureHoldsUntilTheClockPassesItByADay) {
  system->Init();
  auto stamped_at = engine->ManualWall()->Now();
  engine->ManualWall()->Set(stamped_at - std::chrono::hours(48));
  engine->SetFocus(false);
  engine->ManualWall()->Set(stamped_at + std::chrono::hours(23));
  engine->SetFocus(true);
  EXPECT_TRUE(tracker->events.empty());
  engine->ManualWall()->Set(stamped_at + std::chrono::hours(24));
  engine->SetFocus(false);
  EXPECT_EQ(tracker->Names(), std::vector<std::string>{"ad_cumulative_roas_value"});
}

TEST_F(AdsRevenueEvents, UnparsableStampIsResetToNow) {
  PlayerPrefs::SetString(kStamp, "yesterday");
  system->Init();
  EXPECT_TRUE(tracker->events.empty());
  EXPECT_NE(PlayerPrefs::GetString(kStamp), "yesterday");
  AdvanceWall(std::chrono::hours(24));
  engine->SetFocus(false);
  EXPECT_EQ(tracker->Names(), std::vector<std::string>{"ad_cumulative_roas_value"});
}

TEST_F(AdsRevenueEvents, InitOnceAndDisposeStopsThePoll) {
  class CountingSystem final : public BaseMarketingEventsSystem {
   public:
    using BaseMarketingEventsSystem::BaseMarketingEventsSystem;
    void TryToSendDailyRevenueEvent() override {
      ++checks;
      BaseMarketingEventsSystem::TryToSendDailyRevenueEvent();
    }
    int checks = 0;
  };
  auto counting = std::make_shared<CountingSystem>(tracker);
  counting->Init();
  counting->Init();
  EXPECT_EQ(counting->checks, 1);
  // One detector, so one check per focus change.
  engine->SetFocus(false);
  EXPECT_EQ(counting->checks, 2);

  counting->Dispose();
  counting->AddNewPaidInfo(Record(0.001, "late"));
  engine->StepSeconds(3);
  EXPECT_TRUE(tracker->events.empty());
  EXPECT_EQ(counting->PendingCount(), 1u);
}

}  // namespace
