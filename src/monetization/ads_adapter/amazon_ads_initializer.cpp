#include "monetization/ads_adapter/amazon_ads_initializer.hpp"

#include <any>
#include <functional>
#include <utility>

#include "foundation/settings/settings_file.hpp"
#include "monetization/ads/i_ads_service.hpp"
#include "platform/core/log.hpp"
#include "platform/task/awaiters.hpp"
#include "platform/ui/screen.hpp"

namespace monetization::ads_adapter {

using platform::core::Log;
using platform::sdk::HeaderBiddingAdSize;
using platform::sdk::HeaderBiddingError;
using platform::sdk::HeaderBiddingResponse;
using platform::sdk::HeaderBiddingSdk;
using platform::sdk::MediationSdk;
using platform::task::Task;

bool AmazonAdsInitializer::bannerLoaded = false;
bool AmazonAdsInitializer::interLoaded = false;
bool AmazonAdsInitializer::rewardedLoaded = false;

namespace {

// Runs the action at once when the mediation SDK has started, otherwise once
// it reports that it has; the listener for that report goes into the holder
// and is ended when it has been heard. The holder belongs to the waiting load,
// so nothing here keeps itself alive.
void WhenMediationStarted(MediationSdk* mediation_sdk,
                          const std::weak_ptr<platform::core::DisposablePtr>& holder,
                          std::function<void()> action) {
  if (mediation_sdk->IsInitialized()) {
    action();
    return;
  }
  auto heard = std::make_shared<bool>(false);
  auto listener = mediation_sdk->OnSdkInitializedEvent.Subscribe(
      [holder, heard, action = std::move(action)](const platform::sdk::MediationSdkConfiguration&) {
        if (std::exchange(*heard, true)) return;
        if (auto held = holder.lock())
          if (auto subscription = std::exchange(*held, nullptr)) subscription->Dispose();
        action();
      });
  if (auto held = holder.lock()) *held = std::move(listener);
}

}  // namespace

std::optional<AmazonAdsInitializer::Settings> AmazonAdsInitializer::Settings::Load(
    const std::filesystem::path& file) {
  constexpr const char* kSettingsType = "AmazonAdsInitializer::Settings";
  auto json = foundation::settings::ReadSettingsObject(file, kSettingsType);
  if (!json) return std::nullopt;
  foundation::settings::SettingsFields fields(*json, kSettingsType);
  Settings settings;
  fields.Read("app_id", settings.app_id);
  fields.Read("banner_slot_id", settings.banner_slot_id);
  fields.Read("inter_slot_id", settings.inter_slot_id);
  fields.Read("rewarded_slot_id", settings.rewarded_slot_id);
  return settings;
}

std::filesystem::path AmazonAdsInitializer::Settings::DefaultFile() {
  return foundation::settings::SettingsFile(FILE_NAME);
}

void AmazonAdsInitializer::InitializeSdk() {
  sdk_->Initialize(settings_.app_id);
  sdk_->SetMediationNetwork(MEDIATION_NETWORK);
}

const HeaderBiddingAdSize& AmazonAdsInitializer::AMAZON_BANNER_SIZE() {
  static const HeaderBiddingAdSize size{platform::ui::Screen::Width(), BANNER_HEIGHT};
  return size;
}

const HeaderBiddingAdSize& AmazonAdsInitializer::AMAZON_VIDEO_SIZE() {
  static const HeaderBiddingAdSize size{platform::ui::Screen::Width(),
                                        platform::ui::Screen::Height()};
  return size;
}

void AmazonAdsInitializer::ResetLoadedFlags() {
  bannerLoaded = false;
  interLoaded = false;
  rewardedLoaded = false;
}

const char* AmazonAdsInitializer::FormatWord(BidFormat format) {
  switch (format) {
    case BidFormat::Banner:
      return "banner";
    case BidFormat::Inter:
      return "inter";
    case BidFormat::Rewarded:
      break;
  }
  return "rewarded";
}

bool& AmazonAdsInitializer::LoadedFlag(BidFormat format) {
  switch (format) {
    case BidFormat::Banner:
      return bannerLoaded;
    case BidFormat::Inter:
      return interLoaded;
    case BidFormat::Rewarded:
      break;
  }
  return rewardedLoaded;
}

void AmazonAdsInitializer::AddAmazonLoadingFlowToAdsService() {
  if (!adsService) return;
  HeaderBiddingSdk* sdk = sdk_;
  MediationSdk* mediation_sdk = mediation_sdk_;
  auto flow = [sdk, mediation_sdk](BidFormat format, std::string slot_id) {
    return [format, slot_id = std::move(slot_id), sdk, mediation_sdk](const std::string& unit_id) {
      return LoadBid(format, unit_id, slot_id, sdk, mediation_sdk);
    };
  };
  adsService->AddBannerExternalLoadingFlow(flow(BidFormat::Banner, settings_.banner_slot_id));
  adsService->AddInterstitialExternalLoadingFlow(flow(BidFormat::Inter, settings_.inter_slot_id));
  adsService->AddRewardedExternalLoadingFlow(flow(BidFormat::Rewarded, settings_.rewarded_slot_id));
}

Task<void> AmazonAdsInitializer::LoadBanner(std::string adUnitID) const {
  return LoadBid(BidFormat::Banner, std::move(adUnitID), settings_.banner_slot_id, sdk_,
                 mediation_sdk_);
}

Task<void> AmazonAdsInitializer::LoadInter(std::string adUnitID) const {
  return LoadBid(BidFormat::Inter, std::move(adUnitID), settings_.inter_slot_id, sdk_,
                 mediation_sdk_);
}

Task<void> AmazonAdsInitializer::LoadRewarded(std::string adUnitID) const {
  return LoadBid(BidFormat::Rewarded, std::move(adUnitID), settings_.rewarded_slot_id, sdk_,
                 mediation_sdk_);
}

Task<void> AmazonAdsInitializer::LoadBid(BidFormat format, std::string ad_unit_id,
                                         std::string slot_id, HeaderBiddingSdk* sdk,
                                         MediationSdk* mediation_sdk) {
  if (LoadedFlag(format)) co_return;
  auto start_listener = std::make_shared<platform::core::DisposablePtr>();
  RequestBid(format, ad_unit_id, slot_id, sdk, mediation_sdk, start_listener);
  auto answered = platform::task::WaitUntil([format] { return LoadedFlag(format); });
  co_await answered;
}

void AmazonAdsInitializer::RequestBid(
    BidFormat format, const std::string& ad_unit_id, const std::string& slot_id,
    HeaderBiddingSdk* sdk, MediationSdk* mediation_sdk,
    const std::shared_ptr<platform::core::DisposablePtr>& start_listener) {
  const std::string word = FormatWord(format);
  // Hands the bid or the error on as the unit's local extra parameter, then
  // marks the format answered.
  std::weak_ptr<platform::core::DisposablePtr> holder = start_listener;
  auto hand_on = [format, ad_unit_id, mediation_sdk, holder](const char* key, std::any value) {
    WhenMediationStarted(
        mediation_sdk, holder, [format, ad_unit_id, mediation_sdk, key, value = std::move(value)] {
          switch (format) {
            case BidFormat::Banner:
              mediation_sdk->SetBannerLocalExtraParameter(ad_unit_id, key, value);
              break;
            case BidFormat::Inter:
              mediation_sdk->SetInterstitialLocalExtraParameter(ad_unit_id, key, value);
              break;
            case BidFormat::Rewarded:
              mediation_sdk->SetRewardedAdLocalExtraParameter(ad_unit_id, key, value);
              break;
          }
          LoadedFlag(format) = true;
        });
  };
  auto on_bid = [word, hand_on](const HeaderBiddingResponse& response) {
    Log::Info("Amazon " + word + " loaded successfully:\n " + response.Describe());
    hand_on("amazon_ad_response", response);
  };
  auto on_error = [word, hand_on](const HeaderBiddingError& error) {
    Log::Error("Amazon " + word + " loading failed:\n " + error.message);
    hand_on("amazon_ad_error", error);
  };
  if (format == BidFormat::Banner)
    sdk->LoadBannerBid(slot_id, AMAZON_BANNER_SIZE(), on_bid, on_error);
  else
    sdk->LoadVideoBid(slot_id, AMAZON_VIDEO_SIZE(), on_bid, on_error);
}

}  // namespace monetization::ads_adapter
