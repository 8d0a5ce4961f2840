#include "game/services/game_ads_service.hpp"

#include <stdexcept>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace game::services {
namespace {

using platform::core::NetworkReachability;

// The services are passed in rather than reached through the policy, so a
// video that outlives the policy still completes.
platform::task::Task<bool> ShowRewarded(std::shared_ptr<monetization::ads::IAdsService> adsService,
                                        std::shared_ptr<IConnectionLostNotifier> connectionLost,
                                        std::string placement) {
  bool ready = adsService->RewardedReady();
  if (!ready) {
    platform::core::Log::Warning(GameAdsService::REWARDED_NOT_READY);
    bool offline = platform::core::Application::Info().internet_reachability ==
                   NetworkReachability::NotReachable;
    if (offline) {
      connectionLost->ShowConnectionLost();
      co_return false;
    }
  }
  auto video = adsService->ShowRewardedVideoAsync(std::move(placement));
  bool rewarded = co_await video;
  co_return rewarded;
}

}  // namespace

void UnboundConnectionLostNotice::ShowConnectionLost() {
  platform::core::Log::Warning("No connection-lost popup is bound: the player is not told");
}

std::shared_ptr<GameAdsService> GameAdsService::Create(platform::di::Resolver& resolver) {
  auto connectionLost = resolver.TryResolve<IConnectionLostNotifier>();
  if (!connectionLost) connectionLost = std::make_shared<UnboundConnectionLostNotice>();
  return std::make_shared<GameAdsService>(std::move(connectionLost),
                                          resolver.Resolve<monetization::ads::IAdsService>(),
                                          resolver.Resolve<progress::IGameProgressService>());
}

GameAdsService::GameAdsService(
    std::shared_ptr<IConnectionLostNotifier> connectionLost,
    std::shared_ptr<monetization::ads::IAdsService> adsService,
    const std::shared_ptr<progress::IGameProgressService>& gameProgressService)
    : _connectionLost(std::move(connectionLost)), _adsService(std::move(adsService)) {
  if (!_connectionLost || !_adsService || !gameProgressService)
    throw std::invalid_argument(
        "GameAdsService needs a connection-lost notice, the ads service and the level sequence");
  _subscriptions.Add(gameProgressService->OnLevelStart().Subscribe([this] { ShowBanner(); }));
}

platform::task::Task<bool> GameAdsService::ShowInterstitialAsync(std::string) {
  return platform::task::Task<bool>::FromResult(false);
}

platform::task::Task<bool> GameAdsService::ShowRewardedAsync(std::string placement) {
  return ShowRewarded(_adsService, _connectionLost, std::move(placement));
}

}  // namespace game::services
