// The header-bidding SDK stand-in: calls recorded in order, and bid requests
// answered once, on a later frame, as scripted.

#include "platform/sdk/header_bidding_sdk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"

namespace {
using platform::sdk::HeaderBiddingAdSize;
using platform::sdk::HeaderBiddingCall;
using platform::sdk::HeaderBiddingError;
using platform::sdk::HeaderBiddingResponse;
using platform::sdk::HeaderBiddingSdk;
using platform::sdk::ScriptedBid;

class SdkHeaderBidding : public testing_support::EngineTest {
 protected:
  // Asks for a bid and writes down the answer when it comes.
  void Ask(bool banner, const std::string& slot, HeaderBiddingAdSize size) {
    auto on_bid = [this](const HeaderBiddingResponse& r) {
      heard.push_back("bid " + r.slot_id + " " + r.Describe());
    };
    auto on_error = [this](const HeaderBiddingError& e) {
      heard.push_back("error " + std::to_string(e.code) + " " + e.message);
    };
    if (banner)
      sdk.LoadBannerBid(slot, size, on_bid, on_error);
    else
      sdk.LoadVideoBid(slot, size, on_bid, on_error);
  }

  HeaderBiddingSdk sdk;
  std::vector<std::string> heard;
};

TEST_F(SdkHeaderBidding, RecordsCallsInOrder) {
  EXPECT_FALSE(sdk.IsInitialized());
  sdk.Initialize("app");
  sdk.SetMediationNetwork(5);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(sdk.Calls(),
            (std::vector<HeaderBiddingCall>{{"Initialize", "app"}, {"SetMediationNetwork", "5"}}));
  sdk.Reset();
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_TRUE(sdk.Calls().empty());
}

TEST_F(SdkHeaderBidding, BidRequestsAreAnsweredOnceOnTheirScriptedFrame) {
  sdk.ScriptBids({{true, 3, "t2_p7"}, {false, 2, "", 204, "No bid"}});
  Ask(true, "slot-b", {1080, 170});
  Ask(false, "slot-v", {1080, 1920});
  EXPECT_EQ(sdk.Calls(), (std::vector<HeaderBiddingCall>{{"LoadBannerBid", "slot-b", "1080x170"},
                                                         {"LoadVideoBid", "slot-v", "1080x1920"}}));
  EXPECT_TRUE(heard.empty());
  Step(2);
  EXPECT_EQ(heard, std::vector<std::string>{"error 204 No bid"});
  Step(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"error 204 No bid",
                                             "bid slot-b price point t2_p7, size 1080x170"}));

  // Unscripted: a bid about half a second later. A reset drops it.
  Ask(true, "slot-b", {320, 50});
  sdk.Reset();
  Step(60);
  EXPECT_EQ(heard.size(), 2u);
  Ask(true, "slot-b", {320, 50});
  Step(30);
  EXPECT_EQ(heard.back(), "bid slot-b price point t1_p1, size 320x50");
}

}  // namespace
