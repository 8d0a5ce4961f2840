#pragma once
// The scene component that holds the second ad network's header-bidding
// integration. It is inert: creating it and Initialize do nothing, and nothing
// in the game calls the rest. The network's application id and slot ids are
// settings from "settings/header_bidding.json", never constants of the code.
//
// Its bid-loading flows, once AddAmazonLoadingFlowToAdsService has put them
// before the ads service's loads, ask the network for one bid per format (a
// banner bid of AMAZON_BANNER_SIZE, video bids of AMAZON_VIDEO_SIZE for
// interstitials and rewarded ads) and hand the bid, or the error, to the
// mediation SDK as a local extra parameter of the ad unit once that SDK has
// started. A format whose bid has been answered is never asked again.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/disposable.hpp"
#include "platform/core/game_object.hpp"
#include "platform/sdk/header_bidding_sdk.hpp"
#include "platform/sdk/mediation_sdk.hpp"
#include "platform/task/task.hpp"

// Declared by the ads module; holding a pointer needs only the name.
namespace monetization::ads {
class IAdsServiceWithExternalLoadingFlow;
}

namespace monetization::ads_adapter {

class AmazonAdsInitializer final : public platform::core::Component {
 public:
  struct Settings {
    static constexpr const char* FILE_NAME = "header_bidding.json";

    // None, with a warning, when the file cannot be read or is not an object;
    // a missing id stays empty.
    static std::optional<Settings> Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();

    std::string app_id;
    std::string banner_slot_id;
    std::string inter_slot_id;
    std::string rewarded_slot_id;
  };

  // The mediation SDK's value as the network that receives the bids.
  static constexpr int MEDIATION_NETWORK = 5;
  // The banner bid's height in pixels.
  static constexpr int BANNER_HEIGHT = 170;

  explicit AmazonAdsInitializer(
      Settings settings,
      platform::sdk::HeaderBiddingSdk& sdk = platform::sdk::HeaderBiddingSdk::Instance(),
      platform::sdk::MediationSdk& mediation_sdk = platform::sdk::MediationSdk::Instance())
      : settings_(std::move(settings)), sdk_(&sdk), mediation_sdk_(&mediation_sdk) {}

  // Injection method: keeps the ads service.
  void Construct(std::shared_ptr<ads::IAdsServiceWithExternalLoadingFlow> ads_service) {
    adsService = std::move(ads_service);
  }

  void Awake() override {}
  void Initialize() {}

  // Nothing calls it: would start the network's SDK and name the mediation
  // SDK as the receiver of its bids.
  void InitializeSdk();

  // Nothing calls it: puts LoadBanner, LoadInter and LoadRewarded before the
  // ads service's banner, interstitial and rewarded loads. The flows keep the
  // slot ids and the SDKs, not this component.
  void AddAmazonLoadingFlowToAdsService();

  // The format's bid for the ad unit: done at once when the format's bid has
  // been answered before; otherwise one bid request, and done once its bid or
  // error has been set on the ad unit.
  platform::task::Task<void> LoadBanner(std::string adUnitID) const;
  platform::task::Task<void> LoadInter(std::string adUnitID) const;
  platform::task::Task<void> LoadRewarded(std::string adUnitID) const;

  // Fixed when first asked for: (screen width, 170) and the screen's size in
  // pixels.
  static const platform::sdk::HeaderBiddingAdSize& AMAZON_BANNER_SIZE();
  static const platform::sdk::HeaderBiddingAdSize& AMAZON_VIDEO_SIZE();

  // Whether the format's bid has been answered (a bid or an error set on the
  // unit). Shared by every component and never reset in the game; a test
  // starts from none with ResetLoadedFlags.
  static bool bannerLoaded;
  static bool interLoaded;
  static bool rewardedLoaded;
  static void ResetLoadedFlags();

  const Settings& GetSettings() const { return settings_; }

 private:
  enum class BidFormat { Banner, Inter, Rewarded };

  static platform::task::Task<void> LoadBid(BidFormat format, std::string ad_unit_id,
                                            std::string slot_id,
                                            platform::sdk::HeaderBiddingSdk* sdk,
                                            platform::sdk::MediationSdk* mediation_sdk);
  static void RequestBid(BidFormat format, const std::string& ad_unit_id,
                         const std::string& slot_id, platform::sdk::HeaderBiddingSdk* sdk,
                         platform::sdk::MediationSdk* mediation_sdk,
                         const std::shared_ptr<platform::core::DisposablePtr>& start_listener);
  static bool& LoadedFlag(BidFormat format);
  // "banner", "inter" or "rewarded", as the log lines name the format.
  static const char* FormatWord(BidFormat format);

  Settings settings_;
  platform::sdk::HeaderBiddingSdk* sdk_;
  platform::sdk::MediationSdk* mediation_sdk_;
  std::shared_ptr<ads::IAdsServiceWithExternalLoadingFlow> adsService;
};

}  // namespace monetization::ads_adapter
