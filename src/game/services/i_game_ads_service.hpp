#pragma once
// The game's single door to advertising. Screens ask it for a banner, an
// interstitial or a rewarded video at a named placement and act on the answer;
// none of them talks to the ads service directly.

#include <string>

#include "platform/task/task.hpp"

namespace game::services {

class IGameAdsService {
 public:
  virtual ~IGameAdsService() = default;

  // The game shows no banners: this changes nothing.
  virtual void ShowBanner() = 0;
  // The game shows no interstitials: completes at once with false, and the
  // caller's flow goes on as if none was shown.
  virtual platform::task::Task<bool> ShowInterstitialAsync(std::string placement) = 0;
  // True when the player earned the reward. Offline with no ad ready, the
  // player is told the connection is lost and the answer is false.
  virtual platform::task::Task<bool> ShowRewardedAsync(std::string placement) = 0;
  // The debug console's switch; nothing the player sees depends on it.
  virtual void CHEAT_SetAdsEnabled(bool status) = 0;
};

}  // namespace game::services
