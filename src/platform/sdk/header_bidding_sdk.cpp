#include "platform/sdk/header_bidding_sdk.hpp"

#include <utility>

#include "platform/sdk/later_frame.hpp"

namespace platform::sdk {

std::string HeaderBiddingResponse::Describe() const {
  return "price point " + price_point + ", size " + std::to_string(size.width) + "x" +
         std::to_string(size.height);
}

HeaderBiddingSdk& HeaderBiddingSdk::Instance() {
  static HeaderBiddingSdk sdk;
  return sdk;
}

void HeaderBiddingSdk::Initialize(const std::string& app_id) {
  calls_.Add({"Initialize", app_id});
  initialized_ = true;
}

void HeaderBiddingSdk::SetMediationNetwork(int network) {
  calls_.Add({"SetMediationNetwork", std::to_string(network)});
}

void HeaderBiddingSdk::LoadBannerBid(const std::string& slot_id, HeaderBiddingAdSize size,
                                     BidHandler on_bid, ErrorHandler on_error) {
  RequestBid("LoadBannerBid", slot_id, size, std::move(on_bid), std::move(on_error));
}

void HeaderBiddingSdk::LoadVideoBid(const std::string& slot_id, HeaderBiddingAdSize size,
                                    BidHandler on_bid, ErrorHandler on_error) {
  RequestBid("LoadVideoBid", slot_id, size, std::move(on_bid), std::move(on_error));
}

void HeaderBiddingSdk::ScriptBids(std::vector<ScriptedBid> bids) {
  bid_script_.assign(bids.begin(), bids.end());
}

void HeaderBiddingSdk::RequestBid(std::string method, const std::string& slot_id,
                                  HeaderBiddingAdSize size, BidHandler on_bid,
                                  ErrorHandler on_error) {
  calls_.Add(
      {std::move(method), slot_id, std::to_string(size.width) + "x" + std::to_string(size.height)});
  ScriptedBid bid = default_bid_;
  if (!bid_script_.empty()) {
    bid = bid_script_.front();
    bid_script_.pop_front();
  }
  std::weak_ptr<int> generation = generation_;
  HeaderBiddingResponse response{slot_id, size, bid.price_point};
  HeaderBiddingError error{bid.error_code, bid.error_message};
  detail::PostAfterFrames(bid.after_frames,
                          [generation, succeeds = bid.succeeds, response, error,
                           on_bid = std::move(on_bid), on_error = std::move(on_error)] {
                            if (generation.expired()) return;
                            if (succeeds) {
                              if (on_bid) on_bid(response);
                            } else if (on_error) {
                              on_error(error);
                            }
                          });
}

void HeaderBiddingSdk::Reset() {
  generation_ = std::make_shared<int>(0);
  calls_.Clear();
  bid_script_.clear();
  default_bid_ = {};
  initialized_ = false;
}

}  // namespace platform::sdk
