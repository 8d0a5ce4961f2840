// The mediation adapter wired by its installer against the SDK stand-in: the
// start-up order, unit ids per platform, the elements' callbacks (a rewarded
// show grants the reward whichever of reward and close comes first), the
// revenue source, and no key, unit id or user id in the log.

#include "monetization/ads_adapter/applovin_ads_service.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../ads/ads_test_support.hpp"
#include "monetization/ads/base_marketing_events_system.hpp"
#include "monetization/ads_adapter/applovin_ads_service_installer.hpp"
#include "platform/di/container.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/sdk/attribution_sdk.hpp"
#include "platform/sdk/mediation_sdk.hpp"
#include "support/engine_fixture.hpp"

namespace {

using ads_testing::Keys;
using ads_testing::RecordingTracker;
using monetization::ads::IAdsService;
using monetization::ads::IBaseMarketingEventsSystem;
using monetization::ads_adapter::ApplovinAdElementSettings;
using monetization::ads_adapter::ApplovinAdsService;
using monetization::ads_adapter::ApplovinAdsServiceInstaller;
using monetization::ads_adapter::ApplovinBannerAdSettings;
using monetization::ads_adapter::BannerPosition;
using monetization::ads_adapter::PlatformID;
using monetization::analytics::ParamValue;
using platform::core::LogLevel;
using platform::core::RuntimePlatform;
using platform::prefs::PlayerPrefs;
using platform::sdk::MediationAdFormat;
using platform::sdk::MediationAdInfo;
using platform::sdk::MediationCall;
using platform::sdk::MediationErrorCode;
using platform::sdk::MediationSdk;
using platform::sdk::ScriptedLoad;
using platform::sdk::ScriptedShow;
using Outcome = ScriptedShow::Outcome;

// Runs the ads service against a mediation SDK that records its calls and plays scripted answers.
// A test installs the bindings into a new container, starts the service, steps engine frames until
// loads and shows have run, then compares the SDK calls, tracker events, stored counters and log
// lines. Scripts must be set before the load or show they answer. The SDKs are singletons that
// outlive a test, so the fixture resets them before and after, and loops that install several
// times reset the mediation SDK for each case.
constexpr const char* kSdkKey = "sdk-key-7f3a";
constexpr const char* kDeviceId = "device-attr-91c2";

// A load_timeout of 0 means "leave the setting's own default"; just a positive value replaces it.
// The three remote-value defaults are set to 0, where the content file has 60, 3 and 3, so that a
// show can follow another at once and on a new player's level.
ApplovinAdsServiceInstaller MakeInstaller(BannerPosition position = BannerPosition::Bottom,
                                          float load_timeout = 0) {
  ApplovinAdsService::Settings settings(kSdkKey);
  if (load_timeout > 0) settings._load_timeout = load_timeout;
  settings._inter_ads_timeout.default_value = 0;
  settings._ad_minimum_level.default_value = 0;
  settings._start_level_banner.default_value = 0;
  return ApplovinAdsServiceInstaller(
      settings, ApplovinAdElementSettings(PlatformID("inter-and-11", "inter-ios-12")),
      ApplovinAdElementSettings(PlatformID("rew-and-21", "rew-ios-22")),
      ApplovinBannerAdSettings(PlatformID("ban-and-31", "ban-ios-32"), position));
}

class AdsAdapterMediation : public testing_support::EngineTest {
 protected:
  // The order matters: the attribution id is set after the reset, which would otherwise clear it.
  // The default load succeeds with network "NetA" and revenue 0.0025, the values that the network
  // and revenue checks below expect to find again.
  AdsAdapterMediation() : prefs(data_dir.Path()) {
    sdk().Reset();
    platform::sdk::AttributionSdk::Instance().Reset();
    platform::sdk::AttributionSdk::Instance().SetAttributionId(kDeviceId);
    sdk().SetDefaultLoad({true, 2, MediationErrorCode::NoFill, "NetA", 0.0025});
  }
  // The container is null when a test never installed or has let it go itself. It is disposed
  // before the SDKs are reset, so that the services shut down against the SDK state they were
  // working with.
  ~AdsAdapterMediation() override {
    if (container) container->Dispose();
    sdk().Reset();
    platform::sdk::AttributionSdk::Instance().Reset();
  }

  static MediationSdk& sdk() { return MediationSdk::Instance(); }

  // Replaces the container and both services, so it can be called again within one test. The
  // tracker is bound before the installer runs and is the same object for each container, which
  // means its events add up over repeated installs. The service is resolved but not started:
  // calling Init is left to the test, which may want to act before it.
  void Install(ApplovinAdsServiceInstaller installer = MakeInstaller()) {
    container = platform::di::Container::CreateRoot();
    container->BindInstance<monetization::analytics::IAdsAnalyticsTracker>(tracker);
    installer.InstallBindings(*container);
    container->Start();
    service = container->Resolve<IAdsService>();
    revenue = container->Resolve<IBaseMarketingEventsSystem>();
  }
  // Starts the SDK and waits until every format has loaded.
  void StartAndLoad() {
    // A fatal assertion in a helper leaves just the helper. If the formats do not load in time,
    // the failure is recorded but the calling test goes on.
    service->Init();
    ASSERT_TRUE(engine->StepUntil(
        [&] { return service->InterReady() && service->RewardedReady() && service->BannerReady(); },
        600));
  }
  // Gives a copy in call order, so at(0) is the first such call since the last reset, and a size
  // taken earlier can be compared with a later one.
  std::vector<MediationCall> CallsOf(const std::string& method) const {
    std::vector<MediationCall> out;
    for (const auto& call : sdk().Calls())
      if (call.method == method) out.push_back(call);
    return out;
  }
  // Completion is tested again after the wait because EXPECT does not stop the function, and the
  // result of an unfinished task must not be read. A task that runs out of frames gives false and
  // also records a failure, so EXPECT_FALSE(Await(...)) cannot pass on a task that merely hangs.
  bool Await(const platform::task::Task<bool>& task, int frames = 1200) {
    EXPECT_TRUE(engine->StepUntil([&] { return task.IsCompleted(); }, frames));
    return task.IsCompleted() && task.Result();
  }

  // Declared before the container and the services, hence destroyed after them: the preferences
  // stay in place for as long as a service may still use them.
  platform::prefs::ScopedPlayerPrefs prefs;
  std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
  std::shared_ptr<platform::di::Container> container;
  std::shared_ptr<IAdsService> service;
  std::shared_ptr<IBaseMarketingEventsSystem> revenue;
};

TEST_F(AdsAdapterMediation, StartUpOrderThenFirstLoadsOnceTheSdkIsUp) {
  Install();
  EXPECT_TRUE(log->Contains(
      "Create Applovin ads service monetization::ads_adapter::ApplovinAdsService::Settings"));
  EXPECT_TRUE(log->Contains("Create banner"));
  EXPECT_TRUE(log->Contains("Create rewarded"));

  service->Init();
  auto attribution = platform::sdk::AttributionSdk::Instance().Calls();
  ASSERT_EQ(attribution.size(), 1u);
  EXPECT_EQ(attribution[0].method, "GetAttributionId");
  // The whole call list is compared, so Init may make these four calls and no others. The key,
  // user id and age flag have to be set before InitializeSdk, and no load may be requested yet.
  EXPECT_EQ(sdk().Calls(), (std::vector<MediationCall>{{"SetSdkKey", {kSdkKey}},
                                                       {"SetUserId", {kDeviceId}},
                                                       {"SetIsAgeRestrictedUser", {"false"}},
                                                       {"InitializeSdk", {}}}));
  EXPECT_FALSE(service->InterReady() || service->RewardedReady() || service->BannerReady());

  // The SDK comes up some frames after InitializeSdk, and the first loads hang on that moment. The
  // list then holds the 4 start-up calls plus 4 new ones, 8 in all.
  engine->StepUntil([&] { return sdk().IsInitialized(); }, 10);
  auto calls = sdk().Calls();
  // Must stop the test on a mismatch, since the next check steps 4 places into the list.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(std::vector<MediationCall>(calls.begin() + 4, calls.end()),
            (std::vector<MediationCall>{
                {"LoadInterstitial", {"inter-and-11"}},
                {"LoadRewardedAd", {"rew-and-21"}},
                {"CreateBanner", {"ban-and-31", "BottomCenter"}},
                {"SetBannerExtraParameter", {"ban-and-31", "adaptive_banner", "true"}}}));
}

TEST_F(AdsAdapterMediation, UnitIdsFollowTheRunningPlatform) {
  struct Case {
    RuntimePlatform platform;
    std::vector<std::string> units;
  };
  // The Linux player takes the Android ids; iOS alone has its own.
  const Case cases[] = {
      {RuntimePlatform::LinuxPlayer, {"inter-and-11", "rew-and-21", "ban-and-31"}},
      {RuntimePlatform::Android, {"inter-and-11", "rew-and-21", "ban-and-31"}},
      {RuntimePlatform::IPhonePlayer, {"inter-ios-12", "rew-ios-22", "ban-ios-32"}},
  };
  for (const auto& c : cases) {
    sdk().Reset();
    // Set before Install, so that whichever step picks the unit ids already sees this platform.
    engine->App().platform = c.platform;
    Install();
    StartAndLoad();
    std::vector<std::string> units{CallsOf("LoadInterstitial").at(0).args[0],
                                   CallsOf("LoadRewardedAd").at(0).args[0],
                                   CallsOf("CreateBanner").at(0).args[0]};
    EXPECT_EQ(units, c.units) << static_cast<int>(c.platform);
    // Ends this case's service before the next reset and install. The last container stays in the
    // fixture, whose destructor disposes it once more, so a second Dispose has to be accepted.
    container->Dispose();
  }
}

TEST_F(AdsAdapterMediation, BannerIsCreatedAtItsPositionAtEveryLoad) {
  // One scripted answer serves the first banner load and the default serves the next. The first
  // attempt therefore fails and the retry succeeds, which makes two CreateBanner calls, each
  // followed by its own extra parameter.
  sdk().ScriptLoads(MediationAdFormat::Banner, {{false, 2, MediationErrorCode::NoFill}});
  Install(MakeInstaller(BannerPosition::Top));
  StartAndLoad();
  EXPECT_TRUE(log->Contains(">>>>Banner ad failed to load with error code: NoFill"));
  EXPECT_TRUE(log->Contains(">>>>Banner ad loaded"));
  EXPECT_EQ(CallsOf("CreateBanner"),
            (std::vector<MediationCall>{{"CreateBanner", {"ban-and-31", "TopCenter"}},
                                        {"CreateBanner", {"ban-and-31", "TopCenter"}}}));
  EXPECT_EQ(CallsOf("SetBannerExtraParameter").size(), 2u);
}

TEST_F(AdsAdapterMediation, BannerAskedForBeforeItsLoadComesUpOnceLoaded) {
  Install();
  // Called before Init on purpose. The request goes to the SDK at once, ahead of even SetSdkKey,
  // and is also remembered, so that ShowBanner is sent again as the last call once the banner has
  // loaded.
  service->ShowBanner();
  EXPECT_EQ(tracker->Names(), std::vector<std::string>{"banner_needed"});
  StartAndLoad();
  auto calls = sdk().Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), (MediationCall{"ShowBanner", {"ban-and-31"}}));
  EXPECT_EQ(calls.back(), (MediationCall{"ShowBanner", {"ban-and-31"}}));
  service->HideBanner();
  EXPECT_EQ(sdk().Calls().back(), (MediationCall{"HideBanner", {"ban-and-31"}}));
}

TEST_F(AdsAdapterMediation, RewardedShowGrantsTheRewardWhicheverCallbackComesFirst) {
  struct Case {
    const char* name;
    ScriptedShow show;
    bool granted;
  };
  // The last number of a show is the gap between its close and a reward that comes after it. A gap
  // of 0 or 5 still counts as rewarded while 120 does not, so the service waits a limited time
  // after the close before it settles on false. A wait that is cut to nothing would break the
  // second case, and one that is too long would break the fifth.
  const Case cases[] = {
      {"reward, then close", {Outcome::RewardThenHidden, 1, 30, 1}, true},
      {"close, then reward", {Outcome::HiddenThenReward, 1, 30, 5}, true},
      {"both in one frame", {Outcome::HiddenThenReward, 1, 30, 0}, true},
      {"close only", {Outcome::HiddenWithoutReward, 1, 30}, false},
      {"reward long after the close", {Outcome::HiddenThenReward, 1, 30, 120}, false},
      {"display failed", {Outcome::DisplayFailed, 1}, false},
  };
  // One service plays all six cases, so the counters and events checked after the loop are sums
  // over them.
  Install();
  StartAndLoad();
  for (const auto& c : cases) {
    ASSERT_TRUE(engine->StepUntil([&] { return service->RewardedReady(); }, 600)) << c.name;
    // Taken before the show, as the earlier cases have already added loads of their own.
    size_t loads = CallsOf("LoadRewardedAd").size();
    sdk().ScriptShows(MediationAdFormat::Rewarded, {c.show});
    auto shown = service->ShowRewardedVideoAsync("get_booster_game_screen");
    EXPECT_EQ(Await(shown), c.granted) << c.name;
    // The result can be known before the reload is requested or a late reward arrives. The extra
    // time lets both happen, so that a second reload caused by the late reward would show up in
    // the count.
    engine->StepSeconds(2.5);
    // Every ending loads the next ad, once.
    EXPECT_EQ(CallsOf("LoadRewardedAd").size(), loads + 1) << c.name;
  }
  EXPECT_TRUE(log->Contains(">>>>Rewarded ad displayed"));
  EXPECT_TRUE(log->Contains(">>>>Rewarded ad received reward"));
  EXPECT_TRUE(log->Contains(">>>>Rewarded ad dismissed"));
  EXPECT_TRUE(log->Contains(">>>>Rewarded ad failed to display with error code: AdDisplayFailed"));
  // Five displays and one failed attempt reached the counters.
  EXPECT_EQ(PlayerPrefs::GetInt("REWARDED_SHOW_KEY"), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("REWARDED_TOTAL_KEY"), 6);
  // The failed display sends no event, so the six shows leave five, in step with the show counter
  // and not with the total.
  auto shows = tracker->Named("video_show");
  ASSERT_EQ(shows.size(), 5u);
  EXPECT_EQ(*shows[0].params.Find("placement"), ParamValue("get_booster_game_screen"));
}

TEST_F(AdsAdapterMediation, ALateRewardOfAnEarlierShowLeavesTheNextShowAlone) {
  Install();
  StartAndLoad();
  // The first ad's reward comes long after its close, when the next ad is up;
  // the second ad is closed without a reward, much later.
  sdk().ScriptShows(MediationAdFormat::Rewarded, {{Outcome::HiddenThenReward, 1, 30, 600},
                                                  {Outcome::HiddenWithoutReward, 1, 1200}});
  auto first = service->ShowRewardedVideoAsync("get_booster_game_screen");
  // The first task ends with false well before its reward arrives, because the wait after a close
  // is far shorter than the gap of 600.
  EXPECT_FALSE(Await(first));
  ASSERT_TRUE(engine->StepUntil([&] { return service->RewardedReady(); }, 600));
  auto second = service->ShowRewardedVideoAsync("rare_level_popup");
  // Long enough for the first ad's reward to arrive, which the log line confirms, but not for the
  // second ad to close. If the service tied a reward to whichever show is current, the second task
  // would be completed here.
  engine->StepSeconds(12);
  EXPECT_TRUE(log->Contains(">>>>Rewarded ad received reward"));
  EXPECT_FALSE(second.IsCompleted()) << "the second ad is still on screen";
  // Lets the second ad run to its close, where it must still end with false: the stray reward may
  // not be kept and credited to it later.
  EXPECT_FALSE(Await(second));
}

TEST_F(AdsAdapterMediation, InterstitialShowReportsItsNetworkAndReloadsAfterTheClose) {
  PlayerPrefs::SetInt("last_level_pos", 4);
  Install();
  StartAndLoad();
  sdk().ScriptShows(MediationAdFormat::Interstitial, {{Outcome::HiddenWithoutReward, 1, 20}});
  auto shown = service->ShowInterstitialAsync("after_stage");
  // Unlike a rewarded show, this task is complete as soon as the call returns, before the SDK has
  // reported a display or a close.
  ASSERT_TRUE(shown.IsCompleted()) << "the close is not awaited";
  EXPECT_TRUE(shown.Result());
  engine->StepSeconds(1);
  auto shows = tracker->Named("interstitial_show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(*shows[0].params.Find("placement"), ParamValue("after_stage"));
  EXPECT_EQ(*shows[0].params.Find("network_name"), ParamValue("NetA"));
  EXPECT_TRUE(log->Contains(">>>>Interstitial dismissed"));
  // One load from start-up and one after the close.
  EXPECT_EQ(CallsOf("LoadInterstitial").size(), 2u);

  // A display failure is a failed attempt and a reload.
  ASSERT_TRUE(engine->StepUntil([&] { return service->InterReady(); }, 600));
  sdk().ScriptShows(MediationAdFormat::Interstitial, {{Outcome::DisplayFailed, 1}});
  // Still true although the SDK is about to report a display failure: the result is given before
  // that callback. The failure is seen just in the log, the counters and the reload.
  EXPECT_TRUE(service->ShowInterstitialAsync("after_clue").Result());
  Step(2);
  EXPECT_TRUE(log->Contains(">>>>Interstitial failed to display with error code: AdDisplayFailed"));
  EXPECT_EQ(PlayerPrefs::GetInt("INTERSTITIAL_NO_ADS_FAIL_COUNT_KEY"), 1);
  // The total counts attempts: the show that was displayed and the one that failed make 2. The
  // loads are at 3, from start-up, the close and the failure.
  EXPECT_EQ(PlayerPrefs::GetInt("INTERSTITIAL_TOTAL_KEY"), 2);
  EXPECT_EQ(CallsOf("LoadInterstitial").size(), 3u);
}

TEST_F(AdsAdapterMediation, LoadFailuresAreLoggedAndRetriedAfterTheBackOff) {
  sdk().ScriptLoads(MediationAdFormat::Interstitial, {{false, 2, MediationErrorCode::NoFill}});
  sdk().ScriptLoads(MediationAdFormat::Rewarded, {{false, 2, MediationErrorCode::NetworkTimeout}});
  Install();
  service->Init();
  // One second is enough for both failures to be reported but ends before the back-off does, so
  // each format has still been requested just once. After 1.5 seconds more the 2 second back-off
  // is over and the second requests are out.
  engine->StepSeconds(1);
  EXPECT_TRUE(log->Contains(">>>>Interstitial failed to load with error code: NoFill"));
  EXPECT_FALSE(log->Contains("NetworkTimeout")) << "the rewarded element logs no load failure";
  EXPECT_EQ(CallsOf("LoadInterstitial").size(), 1u);
  engine->StepSeconds(1.5);
  EXPECT_EQ(CallsOf("LoadInterstitial").size(), 2u);
  EXPECT_EQ(CallsOf("LoadRewardedAd").size(), 2u);
}

TEST_F(AdsAdapterMediation, ALoadTheSdkNeverAnswersFailsAfterTheLoadTimeOutAndBacksOff) {
  struct Case {
    const char* name;
    float load_timeout;
  };
  const Case cases[] = {{"the default", 0}, {"a shorter setting", 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sdk().Reset();
    // The reset also covers what the fixture set up, so the default load is stated again before
    // this case's scripts.
    sdk().SetDefaultLoad({true, 2, MediationErrorCode::NoFill, "NetA", 0.0025});
    // Two requests get no callback at all, neither loaded nor failed. The third falls back to the
    // default load, which succeeds.
    sdk().ScriptLoads(MediationAdFormat::Interstitial,
                      {ScriptedLoad{.answers = false}, ScriptedLoad{.answers = false}});
    auto installer = MakeInstaller(BannerPosition::Bottom, c.load_timeout);
    // Read back from the settings, so the expected times follow the default without repeating its
    // number here.
    const double timeout = installer.ServiceSettings().LoadTimeout();
    Install(installer);
    service->Init();
    // The clock starts at the first request and not at Init, as the SDK needs some frames to come
    // up in between.
    ASSERT_TRUE(engine->StepUntil([&] { return !CallsOf("LoadInterstitial").empty(); }, 10));

    // Unanswered, each request counts as failed once its time is up, and the
    // next one follows after the usual back-off: 2 s, then 4 s.
    const double start = engine->TimeSeconds();
    // Times of the second and third request, counted from the first. With a time-out of 15 the
    // second comes at 15 + 2 = 17 s and the third at 17 + 15 + 4 = 36 s, which is 2 * 15 + 2 + 4.
    const double expected[] = {timeout + 2, 2 * timeout + 2 + 4};
    for (size_t i = 0; i < 2; ++i) {
      // Round i waits for request i + 2: with i = 0 the list must grow past 1 entry, with i = 1
      // past 2.
      ASSERT_TRUE(
          engine->StepUntil([&] { return CallsOf("LoadInterstitial").size() > i + 1; }, 20000));
      EXPECT_NEAR(engine->TimeSeconds() - start, expected[i], 0.1) << "request " << i + 2;
    }
    EXPECT_FALSE(service->InterReady());
    // The third request is answered.
    ASSERT_TRUE(engine->StepUntil([&] { return service->InterReady(); }, 10));
    EXPECT_TRUE(service->RewardedReady());
    // The rewarded load was answered, so its time-out must not fire later and cause another
    // request while the interstitial was retrying.
    EXPECT_EQ(CallsOf("LoadRewardedAd").size(), 1u);
    container->Dispose();
    // Leaves null behind, so the destructor does not dispose the last container again.
    container.reset();
  }
}

TEST_F(AdsAdapterMediation, RevenueSourceQueuesEveryFormatsRevenue) {
  Install();
  service->Init();
  revenue->Init();
  ASSERT_TRUE(engine->StepUntil([&] { return service->RewardedReady(); }, 600));
  // The interstitial is requested before the rewarded ad and takes as long to load, so its event
  // is there by the time the rewarded ad is ready.
  EXPECT_EQ(tracker->Named("ad_interstitial_cashed").size(), 1u);
  EXPECT_EQ(*tracker->Named("ad_rewarded_cashed").at(0).params.Find("network"), ParamValue("NetA"));

  sdk().ScriptShows(MediationAdFormat::Rewarded, {{Outcome::RewardThenHidden, 1, 10}});
  Await(service->ShowRewardedVideoAsync("rare_level_popup"));
  // Revenue callbacks are delivered apart from the frame steps, so they are waited for first. The
  // frames after that let the queue be worked off; with the two swapped, the events might not have
  // been sent when they are counted.
  sdk().WaitForRevenueDeliveries();
  engine->StepSeconds(1.1);

  auto paid = tracker->Named("ad_revenue_paid");
  ASSERT_EQ(paid.size(), 1u);
  // The key order is checked too, and it differs from that of ad_impression below, where ad_source
  // comes second.
  EXPECT_EQ(
      Keys(paid[0].params),
      (std::vector<std::string>{"ad_platform", "ad_unit_name", "ad_format", "ad_source", "value",
                                "currency", "af_revenue", "ads_revenue", "inapp_revenue"}));
  const auto& p = paid[0].params;
  EXPECT_EQ(*p.Find("ad_platform"), ParamValue("AppLovin"));
  EXPECT_EQ(*p.Find("ad_unit_name"), ParamValue("rew-and-21"));
  EXPECT_EQ(*p.Find("ad_format"), ParamValue("REWARDED"));
  EXPECT_EQ(*p.Find("ad_source"), ParamValue("NetA"));
  // Amounts are sent as text with ten decimals, so 0.0025 becomes "0.0025000000".
  EXPECT_EQ(*p.Find("value"), ParamValue("0.0025000000"));
  EXPECT_EQ(*p.Find("currency"), ParamValue("USD"));
  EXPECT_EQ(*p.Find("af_revenue"), ParamValue("0.0025000000"));
  auto impression = tracker->Named("ad_impression");
  ASSERT_EQ(impression.size(), 1u);
  EXPECT_EQ(Keys(impression[0].params),
            (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                      "value", "currency", "ads_revenue", "inapp_revenue"}));

  // A banner publishes no attempts, yet its revenue is queued; so is a
  // medium rectangle's, while a callback without an ad info is refused.
  sdk().EmitRevenuePaid(MediationAdFormat::Banner, "ban-and-31",
                        MediationAdInfo{"ban-and-31", "BANNER", "NetB", "", 0.0007});
  sdk().EmitRevenuePaid(MediationAdFormat::MRec, "mrec",
                        MediationAdInfo{"mrec", "MREC", "NetC", "", 0.0009});
  sdk().EmitRevenuePaid(MediationAdFormat::Interstitial, "inter-and-11", std::nullopt);
  // Not-a-number cannot be added to a total, so this callback has to be dropped with an error
  // before it reaches the daily sum.
  sdk().EmitRevenuePaid(MediationAdFormat::Interstitial, "inter-and-11",
                        MediationAdInfo{"inter-and-11", "INTER", "NetD", "",
                                        std::numeric_limits<double>::quiet_NaN()});
  sdk().WaitForRevenueDeliveries();
  engine->StepSeconds(1.1);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Ad info is null"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Ad revenue dropped"));
  paid = tracker->Named("ad_revenue_paid");
  // Four callbacks were emitted but two were refused, which leaves the rewarded ad's event plus
  // two.
  ASSERT_EQ(paid.size(), 3u);
  // The medium rectangle's event comes out ahead of the banner's although the banner's callback
  // was emitted first. Delivery order is not emission order here, and the check pins that down.
  EXPECT_EQ(*paid[1].params.Find("ad_format"), ParamValue("MREC"));
  EXPECT_EQ(*paid[2].params.Find("ad_format"), ParamValue("BANNER"));
  // 0.0025 + 0.0007 + 0.0009 = 0.0041, the accepted amounts alone.
  EXPECT_EQ(PlayerPrefs::GetString("daily_ads_revenue_key"), "0.0041000000");
}

TEST_F(AdsAdapterMediation, NoKeyUnitIdOrUserIdReachesTheLog) {
  PlayerPrefs::SetInt("last_level_pos", 10);
  for (auto platform : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}) {
    sdk().Reset();
    engine->App().platform = platform;
    // Failures are scripted so that the error lines, which are built from callbacks that carry a
    // unit id, are written as well as the success lines.
    sdk().ScriptLoads(MediationAdFormat::Interstitial, {{false, 2, MediationErrorCode::NoFill}});
    sdk().ScriptLoads(MediationAdFormat::Banner, {{false, 2, MediationErrorCode::NoFill}});
    Install();
    revenue->Init();
    StartAndLoad();
    service->ShowBanner();
    Await(service->ShowRewardedVideoAsync("get_life_lose_popup"));
    service->ShowInterstitialAsync("after_stage").Forget();
    sdk().WaitForRevenueDeliveries();
    engine->StepSeconds(5);
    // The frames just stepped can bring more paid callbacks, so they are waited for again before
    // the container goes.
    sdk().WaitForRevenueDeliveries();
    container->Dispose();
  }
  // Proves that the revenue path really ran; a run in which little happened would have little to
  // log and pass for nothing.
  ASSERT_FALSE(tracker->Named("ad_revenue_paid").empty());
  std::string all = log->AllText();
  for (const char* secret : {kSdkKey, kDeviceId, "inter-and-11", "inter-ios-12", "rew-and-21",
                             "rew-ios-22", "ban-and-31", "ban-ios-32"})
    EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

TEST_F(AdsAdapterMediation, SettingsComeFromTheirFile) {
  auto file = data_dir.Path() / "ads.json";
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before Load reads it. Position 0 is the number for Top, which shows later as "TopCenter".
  std::ofstream(file) << R"({
    "_settings": {"_sdk_key": "file-key", "_load_timeout": 25},
    "_interstitial_settings": {"_element_id": {"_android_id": "fi-a", "_ios_id": "fi-i"}},
    "_rewarded_settings": {"_element_id": {"_android_id": "fr-a", "_ios_id": "fr-i"}},
    "_banner_settings": {"_element_id": {"_android_id": "fb-a", "_ios_id": "fb-i"},
                         "_banner_position": 0}})";
  auto installer = ApplovinAdsServiceInstaller::Load(file);
  ASSERT_TRUE(installer.has_value());
  EXPECT_FLOAT_EQ(installer->ServiceSettings().LoadTimeout(), 25.0f);
  EXPECT_EQ(installer->Order(), 1);
  EXPECT_TRUE(installer->IsInstallOnAppContext());
  Install(*installer);
  StartAndLoad();
  EXPECT_EQ(sdk().Calls().front(), (MediationCall{"SetSdkKey", {"file-key"}}));
  EXPECT_EQ(CallsOf("LoadInterstitial").at(0).args[0], "fi-a");
  EXPECT_EQ(CallsOf("LoadRewardedAd").at(0).args[0], "fr-a");
  EXPECT_EQ(CallsOf("CreateBanner").at(0), (MediationCall{"CreateBanner", {"fb-a", "TopCenter"}}));

  EXPECT_FALSE(ApplovinAdsServiceInstaller::Load(data_dir.Path() / "none.json").has_value());
  // The content folder's file, with the remote-value defaults applied.
  EXPECT_TRUE(ApplovinAdsServiceInstaller::Load(ApplovinAdsServiceInstaller::DefaultFile()));
  // These defaults are the live ones, unlike the zeros of MakeInstaller.
  auto content = ApplovinAdsServiceInstaller::FromContent();
  EXPECT_FLOAT_EQ(content.ServiceSettings()._inter_ads_timeout.default_value, 60.0f);
  EXPECT_EQ(content.ServiceSettings()._ad_minimum_level.default_value, 3);
  EXPECT_EQ(content.ServiceSettings()._start_level_banner.default_value, 3);
  EXPECT_FLOAT_EQ(content.ServiceSettings().LoadTimeout(), 60.0f);
}

TEST_F(AdsAdapterMediation, SettingsOfTheWrongKindAreNamedAndKeepTheirDefaults) {
  auto file = data_dir.Path() / "ads.json";
  std::ofstream(file) << R"({
    "_settings": {"_sdk_key": 1234567, "_load_timeout": "soon"},
    "_rewarded_settings": [],
    "_banner_settings": {"_element_id": {"_android_id": 31}, "_banner_position": "Middle"}})";
  auto installer = ApplovinAdsServiceInstaller::Load(file);
  // A wrong kind does not fail the load. Each bad setting falls back by itself, and the rest of
  // the file is still used.
  ASSERT_TRUE(installer.has_value());
  EXPECT_EQ(installer->ServiceSettings().SDKKey(), "");
  EXPECT_FLOAT_EQ(installer->ServiceSettings().LoadTimeout(),
                  ApplovinAdsService::Settings("").LoadTimeout());
  const std::string type = "ApplovinAdsServiceInstaller: setting ";
  // The full list is compared, so settings that are simply absent, such as the interstitial's,
  // must not be warned about. The position is named before the element id although the file has
  // them the other way round: the order is that of the reader.
  EXPECT_EQ(log->Messages(LogLevel::Warning),
            (std::vector<std::string>{
                type + "\"_settings._sdk_key\" is not a text and keeps its default",
                type + "\"_settings._load_timeout\" is not a number and keeps its default",
                type + "\"_rewarded_settings\" is not an object and keeps its default",
                type + "\"_banner_settings._banner_position\" is not one of Top, Bottom or its "
                       "number and keeps its default",
                type + "\"_banner_settings._element_id._android_id\" is not a text and keeps its "
                       "default"}));
  // A warning names the setting and the expected kind but not the value found, which might be a
  // real key typed without quotes.
  EXPECT_FALSE(log->Contains("1234567"));
}

}  // namespace
