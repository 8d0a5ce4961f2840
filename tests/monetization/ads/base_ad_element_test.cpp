// The ad element's life cycle: connectivity waits on game time, the back-off
// after failures, latency on the real-time clock, and one load sequence at a
// time per element.

#include "monetization/ads/base_ad_element.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_test_support.hpp"
#include "platform/core/engine.hpp"
#include "platform/task/task.hpp"
#include "support/engine_fixture.hpp"

namespace {

using ads_testing::TestAdElement;
using platform::core::NetworkReachability;
using platform::task::Task;
using platform::task::TaskCompletionSource;

constexpr double kTolerance = 0.05;

class AdsBaseAdElement : public testing_support::EngineTest {
 protected:
  AdsBaseAdElement() {
    element->UseConnectionProbe([this]() -> Task<bool> {
      probe_times.push_back(Now());
      bool answer = probe_answers.empty() ? probe_default : probe_answers.front();
      if (!probe_answers.empty()) probe_answers.erase(probe_answers.begin());
      return Task<bool>::FromResult(answer);
    });
  }

  double Now() const { return engine->TimeSeconds(); }
  void GoOffline() { engine->App().internet_reachability = NetworkReachability::NotReachable; }
  // Steps until the element asked the SDK once more; the game time it took.
  double SecondsUntilNextLoad(double limit = 200) {
    size_t before = element->load_times.size();
    double start = Now();
    engine->StepUntil([&] { return element->load_times.size() > before || Now() - start > limit; },
                      1000000);
    EXPECT_GT(element->load_times.size(), before) << "no reload within " << limit << " s";
    return element->load_times.empty() ? -1 : element->load_times.back() - start;
  }

  std::shared_ptr<TestAdElement> element = std::make_shared<TestAdElement>();
  std::vector<double> probe_times;
  std::vector<bool> probe_answers;
  bool probe_default = false;
};

TEST_F(AdsBaseAdElement, OnlineLoadGoesToTheSdkAtOnceWithoutProbing) {
  element->Load().Forget();
  ASSERT_EQ(element->load_times.size(), 1u);
  EXPECT_TRUE(probe_times.empty());
  EXPECT_TRUE(element->IsLoading());
}

TEST_F(AdsBaseAdElement, OfflineLoadRechecksThreeTimesTenSecondsApartThenLoadsAnyway) {
  GoOffline();
  element->Load().Forget();
  EXPECT_TRUE(element->load_times.empty());
  engine->StepSeconds(40);
  ASSERT_EQ(probe_times.size(), 4u);
  for (size_t i = 0; i < probe_times.size(); ++i)
    EXPECT_NEAR(probe_times[i], 10.0 * static_cast<double>(i), kTolerance) << "check " << i;
  ASSERT_EQ(element->load_times.size(), 1u);
  EXPECT_NEAR(element->load_times[0], 30, kTolerance);
  EXPECT_EQ(element->CheckConnectionTries(), 0);
}

TEST_F(AdsBaseAdElement, ProbeThatAnswersStopsTheWait) {
  GoOffline();
  probe_answers = {false, true};
  element->Load().Forget();
  engine->StepSeconds(40);
  EXPECT_EQ(probe_times.size(), 2u);
  ASSERT_EQ(element->load_times.size(), 1u);
  EXPECT_NEAR(element->load_times[0], 10, kTolerance);
}

TEST_F(AdsBaseAdElement, FailuresBackOffUpToSixtyFourSecondsWithoutEnd) {
  element->Load().Forget();
  std::vector<double> waits;
  for (int i = 0; i < 8; ++i) {
    element->SdkLoadFailed();
    waits.push_back(SecondsUntilNextLoad());
  }
  const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (size_t i = 0; i < waits.size(); ++i)
    EXPECT_NEAR(waits[i], expected[i], kTolerance) << "failure " << i + 1;
  EXPECT_EQ(element->ReconnectionTries(), 8);
}

TEST_F(AdsBaseAdElement, LoadAfterFailuresPublishesLatencyAndRestartsTheBackOff) {
  std::vector<float> latencies;
  auto subscription =
      element->OnAdPrepared().Subscribe([&](const float& s) { latencies.push_back(s); });
  element->Load().Forget();
  for (int i = 0; i < 3; ++i) {
    element->SdkLoadFailed();
    SecondsUntilNextLoad();
  }
  engine->StepSeconds(1.5);
  element->SdkLoaded();
  ASSERT_EQ(latencies.size(), 1u);
  EXPECT_NEAR(latencies[0], 1.5, kTolerance);
  EXPECT_EQ(element->ReconnectionTries(), 0);
  EXPECT_FALSE(element->IsLoading());

  element->SdkLoadFailed();
  EXPECT_NEAR(SecondsUntilNextLoad(), 2, kTolerance);
}

TEST_F(AdsBaseAdElement, LatencyIsRealTimeWhateverTheTimeScale) {
  std::vector<float> latencies;
  auto subscription =
      element->OnAdPrepared().Subscribe([&](const float& s) { latencies.push_back(s); });
  engine->SetTimeScale(0.25f);
  element->Load().Forget();
  engine->StepSeconds(2);
  element->SdkLoaded();
  ASSERT_EQ(latencies.size(), 1u);
  EXPECT_NEAR(latencies[0], 2.0, kTolerance);
}

TEST_F(AdsBaseAdElement, LoadedWithoutLatencyKeepsTheFailureCount) {
  // The banner's way: five failures, a load, and the next failure waits 64 s.
  element->Load().Forget();
  for (int i = 0; i < 5; ++i) {
    element->SdkLoadFailed();
    SecondsUntilNextLoad();
  }
  element->SdkLoadedWithoutLatency();
  EXPECT_FALSE(element->IsLoading());
  element->SdkLoadFailed();
  EXPECT_NEAR(SecondsUntilNextLoad(), 64, kTolerance);
}

TEST_F(AdsBaseAdElement, ExhaustedRechecksAreNotRepeatedAfterTheBackOff) {
  // The failure's wait goes on from the count the load reset; once it has
  // used all three re-checks the reload after the back-off does not pause.
  GoOffline();
  element->Load().Forget();
  engine->StepSeconds(31);
  ASSERT_EQ(element->load_times.size(), 1u);
  element->SdkLoadFailed();
  EXPECT_NEAR(SecondsUntilNextLoad(), 32, 0.1);
}

TEST_F(AdsBaseAdElement, TimeScaleZeroHoldsRechecksAndReloads) {
  GoOffline();
  engine->SetTimeScale(0);
  element->Load().Forget();
  engine->StepSeconds(60);
  EXPECT_EQ(probe_times.size(), 1u);
  EXPECT_TRUE(element->load_times.empty());
  engine->SetTimeScale(1);
  engine->StepSeconds(31);
  ASSERT_EQ(element->load_times.size(), 1u);

  engine->App().internet_reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  engine->SetTimeScale(0);
  element->SdkLoadFailed();
  engine->StepSeconds(30);
  EXPECT_EQ(element->load_times.size(), 1u);
  engine->SetTimeScale(1);
  engine->StepSeconds(2.1);
  EXPECT_EQ(element->load_times.size(), 2u);
}

TEST_F(AdsBaseAdElement, ExtraTriggersJoinTheRunningSequence) {
  element->Load().Forget();
  element->Load().Forget();
  element->Load().Forget();
  EXPECT_EQ(element->load_times.size(), 1u);

  // A failure, then another trigger and a stray failure while backing off.
  element->SdkLoadFailed();
  element->Load().Forget();
  element->SdkLoadFailed();
  engine->StepSeconds(3);
  EXPECT_EQ(element->load_times.size(), 2u);
  EXPECT_EQ(element->ReconnectionTries(), 1);

  // Only one chain goes on after the next failure (watched for less than
  // the load time-out, which would fail the next request).
  element->SdkLoadFailed();
  engine->StepSeconds(50);
  EXPECT_EQ(element->load_times.size(), 3u);

  element->SdkLoaded();
  element->Load().Forget();
  EXPECT_EQ(element->load_times.size(), 4u);
}

TEST_F(AdsBaseAdElement, FailureAfterASettledLoadStartsAFreshSequence) {
  element->Load().Forget();
  element->SdkLoaded();
  element->SdkLoadFailed();
  EXPECT_TRUE(element->IsLoading());
  EXPECT_NEAR(SecondsUntilNextLoad(), 2, kTolerance);
}

TEST_F(AdsBaseAdElement, EachRequestHasItsOwnLoadTimeOutAndALateAnswerStartsNoSecondChain) {
  element->SetLoadTimeout(20);
  element->Load().Forget();
  engine->StepSeconds(5);
  element->SdkLoaded();
  engine->StepSeconds(5);
  element->Load().Forget();
  ASSERT_EQ(element->load_times.size(), 2u);

  // The answered request's time no longer runs: the second one is timed from
  // its own start.
  engine->StepSeconds(19.5);
  EXPECT_EQ(element->ReconnectionTries(), 0);
  engine->StepSeconds(1);
  EXPECT_EQ(element->ReconnectionTries(), 1);
  EXPECT_TRUE(log->Contains(platform::core::LogLevel::Warning, "no answer"));

  // Its failure arriving late, during the back-off, changes nothing.
  element->SdkLoadFailed();
  EXPECT_NEAR(SecondsUntilNextLoad(), 1.5, 0.1);
  EXPECT_EQ(element->ReconnectionTries(), 1);
  engine->StepSeconds(10);
  EXPECT_EQ(element->load_times.size(), 3u);
}

TEST_F(AdsBaseAdElement, ErrorInALoadEndsThatAttemptOnly) {
  element->throw_on_load = true;
  element->Load().Forget();
  EXPECT_FALSE(element->IsLoading());
  EXPECT_TRUE(log->Contains(platform::core::LogLevel::Error, "load request refused"));
  element->throw_on_load = false;
  element->Load().Forget();
  EXPECT_EQ(element->load_times.size(), 1u);
}

TEST_F(AdsBaseAdElement, ExternalLoadingFlowRunsFirstWithTheUnitId) {
  TaskCompletionSource<> flow_done;
  std::vector<std::string> units;
  element->AddExternalLoadingFlow([&](const std::string& unit) {
    units.push_back(unit);
    return flow_done.GetTask();
  });
  element->Load().Forget();
  EXPECT_EQ(units, std::vector<std::string>{"unit-under-test"});
  Step(5);
  EXPECT_TRUE(element->load_times.empty());
  flow_done.TrySetResult();
  EXPECT_EQ(element->load_times.size(), 1u);

  element->RemoveExternalLoadingFlow();
  element->SdkLoaded();
  element->Load().Forget();
  EXPECT_EQ(units.size(), 1u);
  EXPECT_EQ(element->load_times.size(), 2u);
}

TEST_F(AdsBaseAdElement, ShowsKeepThePlacementAndAnswerTheFormatsOutcome) {
  element->show_result = false;
  auto shown = element->ShowAsync("after_stage");
  ASSERT_TRUE(shown.IsCompleted());
  EXPECT_FALSE(shown.Result());
  EXPECT_EQ(element->Placement(), "after_stage");
  element->Show("banner");
  EXPECT_EQ(element->Placement(), "banner");
}

TEST_F(AdsBaseAdElement, DisposeStopsLoading) {
  element->Load().Forget();
  element->SdkLoadFailed();
  element->Dispose();
  engine->StepSeconds(5);
  EXPECT_EQ(element->load_times.size(), 1u);
  element->Load().Forget();
  EXPECT_EQ(element->load_times.size(), 1u);
}

}  // namespace
