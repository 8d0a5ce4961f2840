#pragma once
// Stand-in of the second ad network's header-bidding SDK: started with an
// application id, told which mediation network receives its bids, and asked
// for bids: a banner bid or a video bid (interstitial and rewarded) for one
// slot and ad size. Each bid request is answered once, on a later frame, with
// a bid or an error, as tests script it; the desktop default is a bid about
// half a second later. Tests read the calls in order. Slot ids go to the
// journal only, never to the log. Main thread only.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/journal.hpp"

namespace platform::sdk {

struct HeaderBiddingCall {
  bool operator==(const HeaderBiddingCall&) const = default;

  // "Initialize", "SetMediationNetwork", "LoadBannerBid" or "LoadVideoBid".
  std::string method;
  // The application id, the network's value or the slot id.
  std::string arg;
  // A bid request's ad size, "<width>x<height>".
  std::string size = {};
};

struct HeaderBiddingAdSize {
  bool operator==(const HeaderBiddingAdSize&) const = default;

  int width = 0;
  int height = 0;
};

// The network's bid for one request, handed on to the mediation SDK as is.
struct HeaderBiddingResponse {
  bool operator==(const HeaderBiddingResponse&) const = default;

  std::string slot_id;
  HeaderBiddingAdSize size;
  std::string price_point;

  // The bid as the SDK describes it: its price point and size, no slot id.
  std::string Describe() const;
};

struct HeaderBiddingError {
  bool operator==(const HeaderBiddingError&) const = default;

  int code = 0;
  std::string message;
};

// How the next bid request turns out.
struct ScriptedBid {
  bool succeeds = true;
  // About half a second at 60 frames a second.
  int after_frames = 30;
  std::string price_point = "t1_p1";
  int error_code = 204;
  std::string error_message = "No bid";
};

class HeaderBiddingSdk {
 public:
  using BidHandler = std::function<void(const HeaderBiddingResponse&)>;
  using ErrorHandler = std::function<void(const HeaderBiddingError&)>;

  static HeaderBiddingSdk& Instance();

  void Initialize(const std::string& app_id);
  void SetMediationNetwork(int network);

  // One bid request; exactly one of the handlers is called, on a later frame.
  void LoadBannerBid(const std::string& slot_id, HeaderBiddingAdSize size, BidHandler on_bid,
                     ErrorHandler on_error);
  void LoadVideoBid(const std::string& slot_id, HeaderBiddingAdSize size, BidHandler on_bid,
                    ErrorHandler on_error);

  // Scripted answers are used in order, one per bid request; without one the
  // default applies.
  void ScriptBids(std::vector<ScriptedBid> bids);
  void SetDefaultBid(ScriptedBid bid) { default_bid_ = std::move(bid); }

  std::vector<HeaderBiddingCall> Calls() const { return calls_.Entries(); }
  bool IsInitialized() const { return initialized_; }
  // Back to a fresh SDK: pending answers are dropped, scripts cleared.
  void Reset();

 private:
  void RequestBid(std::string method, const std::string& slot_id, HeaderBiddingAdSize size,
                  BidHandler on_bid, ErrorHandler on_error);

  detail::Journal<HeaderBiddingCall> calls_;
  bool initialized_ = false;
  std::deque<ScriptedBid> bid_script_;
  ScriptedBid default_bid_;
  // Answers still pending when the SDK is reset see it expired.
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace platform::sdk
