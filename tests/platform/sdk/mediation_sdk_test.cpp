// The mediation SDK stand-in: scripted loads and shows answered on later
// frames, the rewarded callbacks in either order, banners, revenue from the
// SDK's own thread, and every call journaled but never logged.

#include "platform/sdk/mediation_sdk.hpp"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_fixture.hpp"

namespace {

using platform::sdk::MediationAdFormat;
using platform::sdk::MediationAdInfo;
using platform::sdk::MediationBannerPosition;
using platform::sdk::MediationCall;
using platform::sdk::MediationErrorCode;
using platform::sdk::MediationErrorInfo;
using platform::sdk::MediationReward;
using platform::sdk::MediationSdk;
using platform::sdk::MediationSdkConfiguration;
using platform::sdk::ScriptedLoad;
using platform::sdk::ScriptedShow;
using platform::sdk::TestAdPlayback;
using Outcome = ScriptedShow::Outcome;

class SdkMediation : public testing_support::EngineTest {
 protected:
  SdkMediation() {
    subscriptions.push_back(sdk.Interstitial.OnAdLoadedEvent.Subscribe(
        [this](const std::string& unit, const MediationAdInfo& info) {
          heard.push_back("inter loaded " + unit + " " + info.network_name);
        }));
    subscriptions.push_back(sdk.Interstitial.OnAdLoadFailedEvent.Subscribe(
        [this](const std::string& unit, const MediationErrorInfo& error) {
          heard.push_back("inter failed " + unit + " " +
                          platform::sdk::MediationErrorCodeName(error.code));
        }));
    subscriptions.push_back(sdk.Interstitial.OnAdDisplayedEvent.Subscribe(
        [this](const std::string&, const MediationAdInfo&) {
          heard.push_back("inter displayed");
        }));
    subscriptions.push_back(sdk.Interstitial.OnAdHiddenEvent.Subscribe(
        [this](const std::string&, const MediationAdInfo&) { heard.push_back("inter hidden"); }));
    subscriptions.push_back(
        sdk.Rewarded.OnAdLoadedEvent.Subscribe([this](const std::string&, const MediationAdInfo&) {
          heard.push_back("rewarded loaded");
        }));
    subscriptions.push_back(sdk.Rewarded.OnAdDisplayedEvent.Subscribe(
        [this](const std::string&, const MediationAdInfo&) {
          heard.push_back("rewarded displayed");
        }));
    subscriptions.push_back(sdk.Rewarded.OnAdDisplayFailedEvent.Subscribe(
        [this](const std::string&, const MediationErrorInfo& error, const MediationAdInfo&) {
          heard.push_back(std::string("rewarded display failed ") +
                          platform::sdk::MediationErrorCodeName(error.code));
        }));
    subscriptions.push_back(
        sdk.Rewarded.OnAdHiddenEvent.Subscribe([this](const std::string&, const MediationAdInfo&) {
          heard.push_back("rewarded hidden");
        }));
    subscriptions.push_back(sdk.Rewarded.OnAdReceivedRewardEvent.Subscribe(
        [this](const std::string&, const MediationReward&, const MediationAdInfo&) {
          heard.push_back("rewarded reward");
        }));
  }
  ~SdkMediation() override { sdk.WaitForRevenueDeliveries(); }

  // Steps until something is heard; the frames it took.
  int FramesUntilHeard(size_t count) {
    int frames = 0;
    while (heard.size() < count && frames < 1000) {
      Step();
      ++frames;
    }
    return frames;
  }

  MediationSdk sdk;
  std::vector<std::string> heard;
  std::vector<platform::core::DisposablePtr> subscriptions;
};

TEST_F(SdkMediation, StartUpReportsOnALaterFrame) {
  bool initialised = false;
  subscriptions.push_back(sdk.OnSdkInitializedEvent.Subscribe(
      [&](const MediationSdkConfiguration&) { initialised = true; }));
  sdk.SetSdkKey("key-1");
  sdk.SetUserId("user-1");
  sdk.SetIsAgeRestrictedUser(false);
  sdk.InitializeSdk();
  EXPECT_FALSE(initialised) << "answered inside the call";
  Step(2);
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(sdk.Calls(), (std::vector<MediationCall>{{"SetSdkKey", {"key-1"}},
                                                     {"SetUserId", {"user-1"}},
                                                     {"SetIsAgeRestrictedUser", {"false"}},
                                                     {"InitializeSdk", {}}}));
  EXPECT_FALSE(log->Contains("key-1"));
  EXPECT_FALSE(log->Contains("user-1"));
}

TEST_F(SdkMediation, LoadsSucceedOrFailAfterTheirScriptedFrames) {
  sdk.ScriptLoads(MediationAdFormat::Interstitial,
                  {{false, 3, MediationErrorCode::NoNetwork}, {true, 5, {}, "NetX"}});
  sdk.LoadInterstitial("inter-unit");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(FramesUntilHeard(1), 3);
  EXPECT_EQ(heard.back(), "inter failed inter-unit NoNetwork");
  EXPECT_FALSE(sdk.IsInterstitialReady("inter-unit"));

  sdk.LoadInterstitial("inter-unit");
  EXPECT_EQ(FramesUntilHeard(2), 5);
  EXPECT_EQ(heard.back(), "inter loaded inter-unit NetX");
  EXPECT_TRUE(sdk.IsInterstitialReady("inter-unit"));
  EXPECT_FALSE(sdk.IsInterstitialReady("other-unit"));

  // Without a script the desktop default: loaded about a second later.
  sdk.LoadRewardedAd("rewarded-unit");
  int frames = FramesUntilHeard(3);
  EXPECT_GE(frames, 55);
  EXPECT_LE(frames, 65);

  // A load scripted never to answer stays unanswered.
  sdk.ScriptLoads(MediationAdFormat::Interstitial, {ScriptedLoad{.answers = false}});
  sdk.LoadInterstitial("inter-unit");
  Step(600);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_FALSE(sdk.IsInterstitialReady("inter-unit"));
}

TEST_F(SdkMediation, InterstitialShowIsDisplayedThenClosedWithTheOverlayHook) {
  sdk.SetDefaultLoad({true, 1});
  std::vector<bool> playback;
  subscriptions.push_back(sdk.OnTestAdPlayback().Subscribe(
      [&](const TestAdPlayback& p) { playback.push_back(p.playing); }));
  sdk.ScriptShows(MediationAdFormat::Interstitial, {{Outcome::HiddenWithoutReward, 2, 10}});
  sdk.LoadInterstitial("u");
  FramesUntilHeard(1);
  sdk.ShowInterstitial("u");
  EXPECT_FALSE(sdk.IsInterstitialReady("u")) << "a shown ad is used up";
  EXPECT_EQ(FramesUntilHeard(2), 2);
  EXPECT_EQ(heard.back(), "inter displayed");
  EXPECT_TRUE(sdk.IsTestAdPlaying());
  EXPECT_EQ(FramesUntilHeard(3), 10);
  EXPECT_EQ(heard.back(), "inter hidden");
  EXPECT_FALSE(sdk.IsTestAdPlaying());
  EXPECT_EQ(playback, (std::vector<bool>{true, false}));
}

TEST_F(SdkMediation, RewardedCallbacksFollowTheScriptedOrder) {
  struct Case {
    Outcome outcome;
    std::vector<std::string> after_display;
  };
  const Case cases[] = {
      {Outcome::RewardThenHidden, {"rewarded reward", "rewarded hidden"}},
      {Outcome::HiddenThenReward, {"rewarded hidden", "rewarded reward"}},
      {Outcome::HiddenWithoutReward, {"rewarded hidden"}},
  };
  sdk.SetDefaultLoad({true, 1});
  for (const auto& c : cases) {
    heard.clear();
    sdk.LoadRewardedAd("r");
    FramesUntilHeard(1);
    sdk.ScriptShows(MediationAdFormat::Rewarded, {{c.outcome, 1, 3, 2}});
    sdk.ShowRewardedAd("r");
    Step(10);
    std::vector<std::string> expected{"rewarded loaded", "rewarded displayed"};
    expected.insert(expected.end(), c.after_display.begin(), c.after_display.end());
    EXPECT_EQ(heard, expected) << static_cast<int>(c.outcome);
  }
}

TEST_F(SdkMediation, AnAdThePlayerClosesWaitsOutItsLengthThenClosesAsItWouldHave) {
  struct Case {
    MediationAdFormat format;
    Outcome outcome;
    std::vector<std::string> after_close;
  };
  const Case cases[] = {
      {MediationAdFormat::Rewarded,
       Outcome::RewardThenHidden,
       {"rewarded reward", "rewarded hidden"}},
      {MediationAdFormat::Rewarded,
       Outcome::HiddenThenReward,
       {"rewarded hidden", "rewarded reward"}},
      {MediationAdFormat::Rewarded, Outcome::HiddenWithoutReward, {"rewarded hidden"}},
      {MediationAdFormat::Interstitial, Outcome::RewardThenHidden, {"inter hidden"}},
  };
  sdk.SetDefaultLoad({true, 1});
  sdk.SetClosedByPlayer(true);
  std::vector<TestAdPlayback> playback;
  subscriptions.push_back(
      sdk.OnTestAdPlayback().Subscribe([&](const TestAdPlayback& p) { playback.push_back(p); }));
  std::atomic<int> paid{0};
  auto pay = [&](const std::string&, const MediationAdInfo*) { ++paid; };
  subscriptions.push_back(sdk.Rewarded.OnAdRevenuePaidEvent.Subscribe(pay));
  subscriptions.push_back(sdk.Interstitial.OnAdRevenuePaidEvent.Subscribe(pay));
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    const bool rewarded = c.format == MediationAdFormat::Rewarded;
    heard.clear();
    playback.clear();
    paid = 0;
    rewarded ? sdk.LoadRewardedAd("u") : sdk.LoadInterstitial("u");
    FramesUntilHeard(1);
    heard.clear();
    sdk.ScriptShows(c.format, {{c.outcome, 1, 30, 2}});
    rewarded ? sdk.ShowRewardedAd("u") : sdk.ShowInterstitial("u");
    FramesUntilHeard(1);
    EXPECT_EQ(heard.back(), rewarded ? "rewarded displayed" : "inter displayed");
    ASSERT_EQ(playback.size(), 1u);
    EXPECT_TRUE(playback[0].playing);
    EXPECT_EQ(playback[0].length_frames, 30);
    EXPECT_FALSE(playback[0].closable);
    EXPECT_EQ(sdk.TestAdFramesLeft(), 30);

    // Before its length has run the ad cannot be closed.
    Step(10);
    EXPECT_EQ(sdk.TestAdFramesLeft(), 20);
    EXPECT_FALSE(sdk.CloseTestAd());
    // Then it can, and it waits for the player however long that takes.
    Step(20);
    EXPECT_TRUE(sdk.CanCloseTestAd());
    EXPECT_EQ(sdk.TestAdFramesLeft(), 0);
    ASSERT_EQ(playback.size(), 2u);
    EXPECT_TRUE(playback[1].playing && playback[1].closable);
    Step(600);
    EXPECT_EQ(heard.size(), 1u) << "nothing closes by itself";
    EXPECT_TRUE(sdk.IsTestAdPlaying());

    // Closed: the closing callbacks come in the scripted order from the
    // next frame, the reward gap kept; a second close does nothing.
    EXPECT_TRUE(sdk.CloseTestAd());
    EXPECT_FALSE(sdk.CloseTestAd());
    EXPECT_EQ(heard.size(), 1u) << "closed inside the call";
    Step(3);
    std::vector<std::string> expected{rewarded ? "rewarded displayed" : "inter displayed"};
    expected.insert(expected.end(), c.after_close.begin(), c.after_close.end());
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(sdk.IsTestAdPlaying());
    EXPECT_FALSE(playback.back().playing);
    sdk.WaitForRevenueDeliveries();
    EXPECT_EQ(paid.load(), 1) << "one impression paid, as without the player";
  }
  // The stand-in's own mode is back after a reset.
  sdk.Reset();
  EXPECT_FALSE(sdk.ClosedByPlayer());
}

TEST_F(SdkMediation, EveryCallbackAboutAnAdNamesThatAd) {
  std::vector<std::string> ids;
  auto keep = [&ids](const std::string&, const MediationAdInfo& info) {
    ids.push_back(info.ad_instance_id);
  };
  subscriptions.push_back(sdk.Rewarded.OnAdLoadedEvent.Subscribe(keep));
  subscriptions.push_back(sdk.Rewarded.OnAdDisplayedEvent.Subscribe(keep));
  subscriptions.push_back(sdk.Rewarded.OnAdHiddenEvent.Subscribe(keep));
  subscriptions.push_back(sdk.Rewarded.OnAdReceivedRewardEvent.Subscribe(
      [&ids](const std::string&, const MediationReward&, const MediationAdInfo& info) {
        ids.push_back(info.ad_instance_id);
      }));
  sdk.SetDefaultLoad({true, 1});
  for (int round = 0; round < 2; ++round) {
    sdk.LoadRewardedAd("r");
    Step(2);
    sdk.ScriptShows(MediationAdFormat::Rewarded, {{Outcome::HiddenThenReward, 1, 3, 2}});
    sdk.ShowRewardedAd("r");
    Step(10);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"ad-1", "ad-1", "ad-1", "ad-1", "ad-2", "ad-2", "ad-2",
                                           "ad-2"}));
}

TEST_F(SdkMediation, RefusedAndFailedShowsReportDisplayFailed) {
  sdk.SetDefaultLoad({true, 1});
  sdk.ShowRewardedAd("r");
  EXPECT_TRUE(heard.empty());
  Step();
  EXPECT_EQ(heard, std::vector<std::string>{"rewarded display failed FullscreenAdNotReady"});

  heard.clear();
  sdk.LoadRewardedAd("r");
  FramesUntilHeard(1);
  sdk.ScriptShows(MediationAdFormat::Rewarded,
                  {{Outcome::DisplayFailed, 1, 1, 1, MediationErrorCode::AdDisplayFailed}});
  sdk.ShowRewardedAd("r");
  // A second fullscreen show while one is on its way is refused.
  sdk.ShowInterstitial("i");
  Step(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"rewarded loaded",
                                             "rewarded display failed AdDisplayFailed"}));
}

TEST_F(SdkMediation, RevenueOfADisplayedAdComesFromTheSdkThread) {
  sdk.SetDefaultLoad({true, 1, {}, "NetR", 0.0042});
  std::atomic<int> paid{0};
  std::thread::id paid_on;
  MediationAdInfo paid_info;
  subscriptions.push_back(sdk.Rewarded.OnAdRevenuePaidEvent.Subscribe(
      [&](const std::string&, const MediationAdInfo* info) {
        paid_on = std::this_thread::get_id();
        paid_info = *info;
        ++paid;
      }));
  sdk.LoadRewardedAd("r");
  FramesUntilHeard(1);
  sdk.ShowRewardedAd("r");
  FramesUntilHeard(2);
  sdk.WaitForRevenueDeliveries();
  EXPECT_EQ(paid.load(), 1);
  EXPECT_NE(paid_on, std::this_thread::get_id());
  EXPECT_EQ(paid_info, (MediationAdInfo{"r", "REWARDED", "NetR", "", 0.0042, "ad-1"}));

  // A test may emit one, with or without an ad info, on the main thread too.
  std::vector<bool> had_info;
  subscriptions.push_back(
      sdk.MRec.OnAdRevenuePaidEvent.Subscribe([&](const std::string&, const MediationAdInfo* info) {
        had_info.push_back(info != nullptr);
      }));
  sdk.SetRevenueOnWorkerThread(false);
  sdk.EmitRevenuePaid(MediationAdFormat::MRec, "m", std::nullopt);
  EXPECT_TRUE(had_info.empty());
  Step();
  EXPECT_EQ(had_info, std::vector<bool>{false});
}

TEST_F(SdkMediation, DisposedRevenueSubscriptionHearsNothingMore) {
  std::atomic<int> paid{0};
  auto subscription = sdk.Banner.OnAdRevenuePaidEvent.Subscribe(
      [&](const std::string&, const MediationAdInfo*) { ++paid; });
  sdk.EmitRevenuePaid(MediationAdFormat::Banner, "b", MediationAdInfo{});
  sdk.WaitForRevenueDeliveries();
  subscription->Dispose();
  sdk.EmitRevenuePaid(MediationAdFormat::Banner, "b", MediationAdInfo{});
  sdk.WaitForRevenueDeliveries();
  EXPECT_EQ(paid.load(), 1);
  EXPECT_EQ(sdk.Banner.OnAdRevenuePaidEvent.Count(), 0u);
}

TEST_F(SdkMediation, BannersLoadOnCreateAndPayOncePerLoadWhileShown) {
  sdk.SetDefaultLoad({true, 2});
  sdk.SetRevenueOnWorkerThread(false);
  int loaded = 0;
  int paid = 0;
  subscriptions.push_back(sdk.Banner.OnAdLoadedEvent.Subscribe(
      [&](const std::string&, const MediationAdInfo&) { ++loaded; }));
  subscriptions.push_back(sdk.Banner.OnAdRevenuePaidEvent.Subscribe(
      [&](const std::string&, const MediationAdInfo*) { ++paid; }));
  sdk.CreateBanner("b", MediationBannerPosition::BottomCenter);
  sdk.SetBannerExtraParameter("b", "adaptive_banner", "true");
  sdk.ShowBanner("b");
  EXPECT_TRUE(sdk.IsBannerShown("b"));
  Step(3);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(paid, 1);
  sdk.ShowBanner("b");
  Step(2);
  EXPECT_EQ(paid, 1);
  sdk.HideBanner("b");
  EXPECT_FALSE(sdk.IsBannerShown("b"));
  EXPECT_EQ(sdk.Calls(), (std::vector<MediationCall>{
                             {"CreateBanner", {"b", "BottomCenter"}},
                             {"SetBannerExtraParameter", {"b", "adaptive_banner", "true"}},
                             {"ShowBanner", {"b"}},
                             {"ShowBanner", {"b"}},
                             {"HideBanner", {"b"}}}));
}

TEST_F(SdkMediation, LocalExtraParametersAreKeptPerFormatUnitAndKey) {
  sdk.SetInterstitialLocalExtraParameter("i", "bid", std::string("first"));
  sdk.SetInterstitialLocalExtraParameter("i", "bid", std::string("second"));
  sdk.SetRewardedAdLocalExtraParameter("r", "bid", 7);
  sdk.SetBannerLocalExtraParameter("b", "error", std::string("none"));
  auto text = [this](MediationAdFormat format, const char* unit, const char* key) {
    const std::any* value = sdk.LocalExtraParameter(format, unit, key);
    return value ? std::any_cast<std::string>(*value) : std::string("-");
  };
  EXPECT_EQ(text(MediationAdFormat::Interstitial, "i", "bid"), "second");
  EXPECT_EQ(text(MediationAdFormat::Banner, "b", "error"), "none");
  EXPECT_EQ(text(MediationAdFormat::Rewarded, "i", "bid"), "-");
  EXPECT_EQ(std::any_cast<int>(*sdk.LocalExtraParameter(MediationAdFormat::Rewarded, "r", "bid")),
            7);
  EXPECT_EQ(sdk.Calls().back(), (MediationCall{"SetBannerLocalExtraParameter", {"b", "error"}}));
  sdk.Reset();
  EXPECT_EQ(sdk.LocalExtraParameter(MediationAdFormat::Interstitial, "i", "bid"), nullptr);
}

TEST_F(SdkMediation, ResetDropsPendingCallbacksAndSubscribers) {
  sdk.SetDefaultLoad({true, 3});
  sdk.LoadInterstitial("u");
  sdk.ShowMediationDebugger();
  sdk.Reset();
  Step(5);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(sdk.Calls().empty());
  EXPECT_EQ(sdk.Interstitial.OnAdLoadedEvent.Count(), 0u);
}

}  // namespace
