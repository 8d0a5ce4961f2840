#pragma once
// The game's ad policy: no banners and no interstitials are shown, and a
// rewarded video goes to the ads service unless none is ready while the device
// is offline; then the player is told the connection is lost and the answer is
// false.

#include <memory>
#include <string>

#include "game/progress/game_progress_service.hpp"
#include "game/services/connection_lost_notifier.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "monetization/ads/i_ads_service.hpp"
#include "platform/di/container.hpp"
#include "platform/rx/composite_disposable.hpp"
#include "platform/task/task.hpp"

namespace game::services {

class GameAdsService final : public IGameAdsService {
 public:
  using Interfaces = platform::di::Interfaces<IGameAdsService>;

  static constexpr const char* REWARDED_NOT_READY = "REWARDED ADS NOT READY";

  // Takes the ads service, the level sequence and, when one is bound, the
  // shell's IConnectionLostNotifier.
  static std::shared_ptr<GameAdsService> Create(platform::di::Resolver& resolver);

  // Asks for the banner on every level start, for the life of the service.
  GameAdsService(std::shared_ptr<IConnectionLostNotifier> connectionLost,
                 std::shared_ptr<monetization::ads::IAdsService> adsService,
                 const std::shared_ptr<progress::IGameProgressService>& gameProgressService);

  void ShowBanner() override {}
  platform::task::Task<bool> ShowInterstitialAsync(std::string placement) override;
  platform::task::Task<bool> ShowRewardedAsync(std::string placement) override;
  void CHEAT_SetAdsEnabled(bool status) override { CHEAT_isAdsEnable = status; }

  bool AdsEnabled() const { return CHEAT_isAdsEnable; }

 private:
  std::shared_ptr<IConnectionLostNotifier> _connectionLost;
  std::shared_ptr<monetization::ads::IAdsService> _adsService;
  // Ends with the policy, so the level sequence never calls a policy that is gone.
  platform::rx::CompositeDisposable _subscriptions;
  bool CHEAT_isAdsEnable = true;
};

}  // namespace game::services
