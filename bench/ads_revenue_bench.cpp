// Queueing ad revenue records, each with its own revenue, as the mediation
// SDK's callbacks hand them over; and draining 10,000 queued records: each adds
// to the day's stored sum and sends a revenue and an impression event (to a
// tracker that only counts them). The first drain figure keeps the preferences
// in memory, so it is the queue step's own cost; the second also flushes the
// preferences as the game does, through the disk writer, whose wait for the
// disk is off the main thread and not timed.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "monetization/ads/base_marketing_events_system.hpp"
#include "monetization/ads/money_text.hpp"
#include "platform/core/disk_writer.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/temp_dir.hpp"

namespace {

using monetization::ads::BaseMarketingEventsSystem;
using monetization::analytics::EventParams;

class CountingTracker final : public monetization::analytics::IAdsAnalyticsTracker {
 public:
  void TrackInterstitialCached(const std::string&) override {}
  void TrackInterstitialRequest(const std::string&) override {}
  void TrackRewardedCached(const std::string&) override {}
  void TrackRewardedRequest(const std::string&) override {}
  void TrackBannerNeeded(const std::string&) override {}
  void TrackInterNeeded(const std::string&) override {}
  void TrackRewardedNeeded(const std::string&) override {}
  void TrackAdRevenue(const EventParams& p) override { sent += p.size(); }
  void TrackAdImpression(const EventParams& p) override { sent += p.size(); }
  void TrackRewardedShow(const EventParams&) override {}
  void TrackInterShow(const EventParams&) override {}
  void TrackBannerShow(const EventParams&) override {}
  void TrackCumulativeRoas(const EventParams&) override {}
  size_t sent = 0;
};

// A record shaped like the mediation adapter's, with its own revenue.
BaseMarketingEventsSystem::RevenueInfo Record(int i) {
  BaseMarketingEventsSystem::RevenueInfo info;
  info.Revenue = 0.0001 + i * 1e-7;
  std::string value = monetization::ads::FormatMoney(info.Revenue);
  info.ADRevenuePaidParams = {
      {"ad_platform", "AppLovin"}, {"ad_unit_name", "unit"}, {"ad_format", "REWARDED"},
      {"ad_source", "network"},    {"value", value},         {"currency", "USD"},
      {"af_revenue", value}};
  info.ADImpressionParams = {
      {"ad_platform", "AppLovin"}, {"ad_source", "network"}, {"ad_unit_name", "unit"},
      {"ad_format", "REWARDED"},   {"value", value},         {"currency", "USD"}};
  return info;
}

void DrainTenThousand(benchmark::State& state, bool flush_to_disk) {
  constexpr int kRecords = 10000;
  platform::core::Log::SetConsoleEnabled(false);
  platform::core::Engine engine;
  testing_support::TempDir folder("morvassel-bench");
  {
    platform::prefs::ScopedPlayerPrefs prefs(folder.Path());
    if (!flush_to_disk) prefs.Store().ShutOffWritesUntilRestart();
    auto tracker = std::make_shared<CountingTracker>();
    auto system = std::make_shared<BaseMarketingEventsSystem>(tracker);
    for (auto _ : state) {
      state.PauseTiming();
      for (int i = 0; i < kRecords; ++i) system->AddNewPaidInfo(Record(i));
      state.ResumeTiming();
      system->ProcessNewAdInfo();
      benchmark::DoNotOptimize(tracker->sent);
      state.PauseTiming();
      engine.Disk().Flush();
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
  }
}

void BM_QueueRevenueRecords(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  platform::core::Log::SetConsoleEnabled(false);
  std::vector<BaseMarketingEventsSystem::RevenueInfo> made;
  for (int i = 0; i < records; ++i) made.push_back(Record(i));
  for (auto _ : state) {
    state.PauseTiming();
    auto system = std::make_shared<BaseMarketingEventsSystem>(nullptr);
    auto batch = made;
    state.ResumeTiming();
    for (auto& info : batch) system->AddNewPaidInfo(std::move(info));
    benchmark::DoNotOptimize(system->PendingCount());
    state.PauseTiming();
    system.reset();
    batch.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_QueueRevenueRecords)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_DrainTenThousandRevenueRecords(benchmark::State& state) {
  DrainTenThousand(state, false);
}
BENCHMARK(BM_DrainTenThousandRevenueRecords)->Unit(benchmark::kMillisecond);

void BM_DrainTenThousandRevenueRecordsSavingToDisk(benchmark::State& state) {
  DrainTenThousand(state, true);
}
BENCHMARK(BM_DrainTenThousandRevenueRecordsSavingToDisk)->Unit(benchmark::kMillisecond);

}  // namespace
