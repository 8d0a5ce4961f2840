// The header-bidding component: inert when created and initialised, its ids
// read from their settings file, and its bid-loading flows: one bid request
// per format, the bid or the error handed to the mediation SDK once it has
// started, and the ads service's loads waiting for them once the flows are
// installed.

#include "monetization/ads_adapter/amazon_ads_initializer.hpp"

#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monetization/ads/i_ads_service.hpp"
#include "monetization/ads_adapter/applovin_ads_service_installer.hpp"
#include "platform/di/container.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/sdk/attribution_sdk.hpp"
#include "platform/sdk/header_bidding_sdk.hpp"
#include "platform/sdk/mediation_sdk.hpp"
#include "platform/ui/screen.hpp"
#include "support/engine_fixture.hpp"

namespace {
using monetization::ads_adapter::AmazonAdsInitializer;
using platform::core::GameObject;
using platform::core::LogLevel;
using platform::sdk::HeaderBiddingCall;
using platform::sdk::HeaderBiddingError;
using platform::sdk::HeaderBiddingResponse;
using platform::sdk::MediationAdFormat;
using platform::sdk::MediationCall;
using platform::sdk::MediationSdk;
using platform::task::Task;

// Writes down which loading flows are installed and removed.
class RecordingFlowHost final : public monetization::ads::IAdsServiceWithExternalLoadingFlow {
 public:
  void AddBannerExternalLoadingFlow(monetization::ads::ExternalLoadingFlow) override {
    calls.push_back("add banner");
  }
  void AddInterstitialExternalLoadingFlow(monetization::ads::ExternalLoadingFlow) override {
    calls.push_back("add interstitial");
  }
  void AddRewardedExternalLoadingFlow(monetization::ads::ExternalLoadingFlow) override {
    calls.push_back("add rewarded");
  }
  void RemoveBannerExternalLoadingFlow() override { calls.push_back("remove banner"); }
  void RemoveInterstitialExternalLoadingFlow() override { calls.push_back("remove interstitial"); }
  void RemoveRewardedExternalLoadingFlow() override { calls.push_back("remove rewarded"); }

  std::vector<std::string> calls;
};

class AdsAdapterHeaderBidding : public testing_support::EngineTest {
 protected:
  AdsAdapterHeaderBidding() {
    platform::ui::Screen::SetSize(1080, 1920);
    AmazonAdsInitializer::ResetLoadedFlags();
    mediation().Reset();
  }
  ~AdsAdapterHeaderBidding() override {
    if (container) container->Dispose();
    mediation().Reset();
    AmazonAdsInitializer::ResetLoadedFlags();
  }

  static MediationSdk& mediation() { return MediationSdk::Instance(); }

  std::shared_ptr<AmazonAdsInitializer> MakeComponent() {
    return GameObject::Create("HeaderBidding")
        ->AddComponent<AmazonAdsInitializer>(
            AmazonAdsInitializer::Settings{"app-id", "slot-b", "slot-i", "slot-r"}, sdk,
            mediation());
  }
  void StartMediation() {
    mediation().InitializeSdk();
    ASSERT_TRUE(engine->StepUntil([] { return mediation().IsInitialized(); }, 10));
  }
  std::vector<MediationCall> MediationCallsOf(const std::string& method) const {
    std::vector<MediationCall> out;
    for (const auto& call : mediation().Calls())
      if (call.method == method) out.push_back(call);
    return out;
  }

  platform::sdk::HeaderBiddingSdk sdk;
  std::shared_ptr<platform::di::Container> container;
};

// One format's flow and what it asks and sets.
struct BidCase {
  const char* word;
  std::function<Task<void>(const AmazonAdsInitializer&, std::string)> load;
  bool* flag;
  HeaderBiddingCall request;
  MediationAdFormat format;
  const char* set_method;
};

std::vector<BidCase> BidCases() {
  return {
      {"banner",
       &AmazonAdsInitializer::LoadBanner,
       &AmazonAdsInitializer::bannerLoaded,
       {"LoadBannerBid", "slot-b", "1080x170"},
       MediationAdFormat::Banner,
       "SetBannerLocalExtraParameter"},
      {"inter",
       &AmazonAdsInitializer::LoadInter,
       &AmazonAdsInitializer::interLoaded,
       {"LoadVideoBid", "slot-i", "1080x1920"},
       MediationAdFormat::Interstitial,
       "SetInterstitialLocalExtraParameter"},
      {"rewarded",
       &AmazonAdsInitializer::LoadRewarded,
       &AmazonAdsInitializer::rewardedLoaded,
       {"LoadVideoBid", "slot-r", "1080x1920"},
       MediationAdFormat::Rewarded,
       "SetRewardedAdLocalExtraParameter"},
  };
}

TEST_F(AdsAdapterHeaderBidding, RequestsNothingWhenCreatedOrInitialised) {
  auto host = std::make_shared<RecordingFlowHost>();
  auto component = MakeComponent();
  component->Construct(host);
  component->Initialize();
  Step(5);
  EXPECT_TRUE(sdk.Calls().empty());
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_TRUE(host->calls.empty()) << "no loading flow is installed";

  // Its dormant start would name the mediation SDK as the bids' receiver.
  component->InitializeSdk();
  EXPECT_EQ(sdk.Calls(), (std::vector<HeaderBiddingCall>{{"Initialize", "app-id"},
                                                         {"SetMediationNetwork", "5"}}));
}

TEST_F(AdsAdapterHeaderBidding, EachFormatsBidIsHandedToItsUnitOnceAndNeverAskedAgain) {
  StartMediation();
  auto component = MakeComponent();
  for (const auto& c : BidCases()) {
    SCOPED_TRACE(c.word);
    auto load = c.load(*component, "unit-" + std::string(c.word));
    EXPECT_EQ(sdk.Calls().back(), c.request);
    EXPECT_FALSE(load.IsCompleted());
    EXPECT_FALSE(*c.flag);
    ASSERT_TRUE(engine->StepUntil([&] { return load.IsCompleted(); }, 120));
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(*c.flag);
    EXPECT_TRUE(log->Contains(LogLevel::Info, std::string("Amazon ") + c.word +
                                                  " loaded successfully:\n price point t1_p1"));
    const std::any* bid = mediation().LocalExtraParameter(c.format, "unit-" + std::string(c.word),
                                                          "amazon_ad_response");
    ASSERT_NE(bid, nullptr);
    EXPECT_EQ(std::any_cast<HeaderBiddingResponse>(*bid).slot_id, c.request.arg);
    EXPECT_EQ(MediationCallsOf(c.set_method),
              (std::vector<MediationCall>{
                  {c.set_method, {"unit-" + std::string(c.word), "amazon_ad_response"}}}));

    // Answered once, the format is not asked again.
    size_t requests = sdk.Calls().size();
    EXPECT_TRUE(c.load(*component, "unit-" + std::string(c.word)).IsCompleted());
    EXPECT_EQ(sdk.Calls().size(), requests);
  }
  EXPECT_EQ(AmazonAdsInitializer::AMAZON_BANNER_SIZE(),
            (platform::sdk::HeaderBiddingAdSize{1080, 170}));
  EXPECT_EQ(AmazonAdsInitializer::AMAZON_VIDEO_SIZE(),
            (platform::sdk::HeaderBiddingAdSize{1080, 1920}));
  // Neither the slot ids nor the unit ids reach the log.
  for (const char* id : {"slot-b", "slot-i", "slot-r", "unit-"})
    EXPECT_FALSE(log->Contains(id)) << id;
}

TEST_F(AdsAdapterHeaderBidding, AFailedBidHandsItsErrorOnAndEndsTheWaitToo) {
  StartMediation();
  auto component = MakeComponent();
  for (const auto& c : BidCases()) {
    SCOPED_TRACE(c.word);
    sdk.ScriptBids({{false, 4, "", 204, "No bid"}});
    auto load = c.load(*component, "unit");
    ASSERT_TRUE(engine->StepUntil([&] { return load.IsCompleted(); }, 20));
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(*c.flag);
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              std::string("Amazon ") + c.word + " loading failed:\n No bid"));
    EXPECT_EQ(mediation().LocalExtraParameter(c.format, "unit", "amazon_ad_response"), nullptr);
    const std::any* error = mediation().LocalExtraParameter(c.format, "unit", "amazon_ad_error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::any_cast<HeaderBiddingError>(*error), (HeaderBiddingError{204, "No bid"}));
  }
}

TEST_F(AdsAdapterHeaderBidding, ABidThatComesBeforeTheMediationSdkStartsWaitsForIt) {
  auto component = MakeComponent();
  size_t listeners = mediation().OnSdkInitializedEvent.Count();
  auto load = component->LoadInter("unit");
  Step(60);
  EXPECT_TRUE(log->Contains("Amazon inter loaded successfully"));
  EXPECT_FALSE(load.IsCompleted());
  EXPECT_FALSE(AmazonAdsInitializer::interLoaded);
  EXPECT_TRUE(MediationCallsOf("SetInterstitialLocalExtraParameter").empty());

  StartMediation();
  Step();
  EXPECT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_EQ(MediationCallsOf("SetInterstitialLocalExtraParameter").size(), 1u);
  // It stopped listening for the start.
  EXPECT_EQ(mediation().OnSdkInitializedEvent.Count(), listeners);
}

TEST_F(AdsAdapterHeaderBidding, InstalledFlowsPutEachFormatsBidBeforeItsFirstLoad) {
  platform::prefs::ScopedPlayerPrefs prefs(data_dir.Path());
  platform::sdk::AttributionSdk::Instance().Reset();
  mediation().SetDefaultLoad({true, 2});
  using monetization::ads_adapter::ApplovinAdElementSettings;
  using monetization::ads_adapter::ApplovinAdsService;
  using monetization::ads_adapter::ApplovinBannerAdSettings;
  using monetization::ads_adapter::PlatformID;
  container = platform::di::Container::CreateRoot();
  monetization::ads_adapter::ApplovinAdsServiceInstaller(
      ApplovinAdsService::Settings("key"), ApplovinAdElementSettings(PlatformID("inter", "")),
      ApplovinAdElementSettings(PlatformID("rewarded", "")),
      ApplovinBannerAdSettings(PlatformID("banner", ""),
                               monetization::ads_adapter::BannerPosition::Bottom))
      .InstallBindings(*container);
  container->Start();
  auto service = container->Resolve<monetization::ads::IAdsService>();

  auto component = MakeComponent();
  component->Construct(container->Resolve<monetization::ads::IAdsServiceWithExternalLoadingFlow>());
  component->AddAmazonLoadingFlowToAdsService();
  service->Init();
  ASSERT_TRUE(engine->StepUntil(
      [&] { return service->InterReady() && service->RewardedReady() && service->BannerReady(); },
      600));
  EXPECT_EQ(sdk.Calls(), (std::vector<HeaderBiddingCall>{{"LoadVideoBid", "slot-i", "1080x1920"},
                                                         {"LoadVideoBid", "slot-r", "1080x1920"},
                                                         {"LoadBannerBid", "slot-b", "1080x170"}}));
  // Each unit's bid is set before its load is asked for.
  auto calls = mediation().Calls();
  auto index_of = [&calls](const std::string& method) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].method == method) return i;
    return calls.size();
  };
  EXPECT_LT(index_of("SetInterstitialLocalExtraParameter"), index_of("LoadInterstitial"));
  EXPECT_LT(index_of("SetRewardedAdLocalExtraParameter"), index_of("LoadRewardedAd"));
  EXPECT_LT(index_of("SetBannerLocalExtraParameter"), index_of("CreateBanner"));
  EXPECT_LT(index_of("LoadRewardedAd"), calls.size());
  EXPECT_EQ(calls[index_of("SetBannerLocalExtraParameter")].args,
            (std::vector<std::string>{"banner", "amazon_ad_response"}));
  platform::sdk::AttributionSdk::Instance().Reset();
}

TEST_F(AdsAdapterHeaderBidding, IdsComeFromTheirFile) {
  auto file = data_dir.Path() / "header_bidding.json";
  std::ofstream(file) << R"({"app_id": "A", "banner_slot_id": "B", "inter_slot_id": "I",
      "rewarded_slot_id": "R"})";
  auto settings = AmazonAdsInitializer::Settings::Load(file);
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->app_id, "A");
  EXPECT_EQ(settings->banner_slot_id, "B");
  EXPECT_EQ(settings->inter_slot_id, "I");
  EXPECT_EQ(settings->rewarded_slot_id, "R");

  EXPECT_FALSE(AmazonAdsInitializer::Settings::Load(data_dir.Path() / "none.json").has_value());
  EXPECT_TRUE(AmazonAdsInitializer::Settings::Load(AmazonAdsInitializer::Settings::DefaultFile())
                  .has_value());
}

}  // namespace
