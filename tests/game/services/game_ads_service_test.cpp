// The game's ad policy on the game's root services: no banners and no
// interstitials reach the ads service, and the rewarded flow with an ad ready
// or not, online or offline, with the ads switched off in the console, and
// before the shell binds its connection-lost popup.

#include "game/services/game_ads_service.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/progress/game_progress_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/user_progress/user_progress_service.hpp"
#include "platform/core/engine.hpp"
#include "platform/task/task.hpp"
#include "support/engine_fixture.hpp"
#include "support/game_world.hpp"

namespace {
using game::services::IGameAdsService;
using platform::core::LogLevel;
using platform::core::NetworkReachability;
using testing_support::GameWorld;
using testing_support::GameWorldOptions;

// Fixture for the ad policy tests. Each test builds its own GameWorld, while the engine and the
// captured log belong to the fixture, so they outlive a world and carry over between the worlds
// one test creates.
class GameAds : public testing_support::EngineTest {
 protected:
  void SetOnline(bool online) {
    engine->App().internet_reachability = online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                 : NetworkReachability::NotReachable;
  }
  size_t NotReadyWarnings() {
    size_t count = 0;
    // Only a warning with exactly this text counts; each match adds 1 because the comparison
    // converts to 0 or 1.
    for (const auto& line : log->Messages(LogLevel::Warning))
      count += line == "REWARDED ADS NOT READY";
    return count;
  }
};

TEST_F(GameAds, BannersAndInterstitialsNeverReachTheAdsService) {
  GameWorld world;
  auto policy = world.Get<IGameAdsService>();
  world.Get<game::user_progress::IUserProgressService>()->Init();
  auto game = world.Get<game::progress::IGameProgressService>();
  game->Init();
  // Starting a level and moving on to the next one gives the game a chance to ask for ads by
  // itself; the checks at the end cover these calls as well as the direct ones.
  game->StartActualLevel();
  game->StartNextLevel();
  policy->ShowBanner();

  for (const char* placement : {"next_level_lobby", "restart_settings", "main_settings",
                                "next_level_win_screen", "restart_win_screen", "restart_lose_popup",
                                "before_win_screen", "after_clue", "after_stage", "test"}) {
    // The refusal has to be immediate: no frame is stepped, yet the task is already complete and
    // holds false.
    auto shown = policy->ShowInterstitialAsync(placement);
    ASSERT_TRUE(shown.IsCompletedSuccessfully()) << placement;
    EXPECT_FALSE(shown.Result()) << placement;
  }
  EXPECT_TRUE(world.ads->interstitialPlacements.empty());
  EXPECT_EQ(world.ads->bannerShows, 0);
  EXPECT_TRUE(world.ads->rewardedPlacements.empty());
}

TEST_F(GameAds, RewardedVideosGoToTheAdsServiceUnlessNoneIsReadyOffline) {
  // asksAdsService is false in one row only, not ready and offline. That row sets reported to true
  // and still expects false, so the result cannot have come from the ads service. Not ready but
  // online warns and asks all the same.
  struct Case {
    const char* name;
    bool ready;
    bool online;
    bool adsDisabled;
    // What the ads service reports once the video ends; unused when it is
    // not asked.
    bool reported;
    bool asksAdsService;
    bool warns;
    bool expected;
  } cases[] = {
      {"ready, online", true, true, false, true, true, false, true},
      {"ready, offline", true, false, false, true, true, false, true},
      {"ready, declined", true, true, false, false, true, false, false},
      {"not ready, online", false, true, false, false, true, true, false},
      {"not ready, offline", false, false, false, true, false, true, false},
      {"ads disabled in the console", true, true, true, true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld world;
    // The log is shared by all rows. Without clearing it, the warning of "not ready, online" would
    // still be there in the next row, which would count 2 instead of 1.
    log->Clear();
    SetOnline(c.online);
    world.ads->rewardedReady = c.ready;
    auto policy = world.Get<IGameAdsService>();
    // The console switch must not block rewarded videos: this row expects the same outcome as
    // "ready, online".
    if (c.adsDisabled) policy->CHEAT_SetAdsEnabled(false);

    auto rewarded = policy->ShowRewardedAsync("get_booster_game_screen");
    if (c.asksAdsService) {
      ASSERT_EQ(world.ads->rewardedPlacements,
                (std::vector<std::string>{"get_booster_game_screen"}));
      // The policy waits for the video.
      Step(5);
      // Five frames pass without a result, so the request depends on the video and not on elapsed
      // frames. FinishRewarded then completes it within the call, as no step follows before the
      // completion check.
      EXPECT_FALSE(rewarded.IsCompleted());
      world.ads->FinishRewarded(c.reported);
    } else {
      EXPECT_TRUE(world.ads->rewardedPlacements.empty());
    }
    ASSERT_TRUE(rewarded.IsCompletedSuccessfully());
    EXPECT_EQ(rewarded.Result(), c.expected);
    EXPECT_EQ(NotReadyWarnings(), c.warns ? 1u : 0u);
    // The connection-lost popup replaces the request: it shows once when the ads service is not
    // asked, and stays hidden otherwise, even offline with an ad ready.
    EXPECT_EQ(world.connectionLost->shown, c.asksAdsService ? 0 : 1);
  }
}

TEST_F(GameAds, WithoutTheShellsPopupTheOfflinePlayerIsOnlyLogged) {
  GameWorldOptions options;
  // Leaves the popup out of the container, so the policy has to cope with finding none.
  options.bindConnectionLost = false;
  GameWorld world(options);
  SetOnline(false);
  world.ads->rewardedReady = false;
  // Not ready and offline is the combination that would show the popup. The request must still end
  // at once with false, so a caller awaiting it is not left hanging.
  auto rewarded = world.Get<IGameAdsService>()->ShowRewardedAsync("rare_level_popup");
  ASSERT_TRUE(rewarded.IsCompletedSuccessfully());
  EXPECT_FALSE(rewarded.Result());
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "No connection-lost popup is bound"));
}

TEST_F(GameAds, AVideoThatFailsEndsTheRequestWithItsError) {
  GameWorld world;
  auto rewarded = world.Get<IGameAdsService>()->ShowRewardedAsync("get_life_lose_popup");
  // Fails the video the policy is waiting for. The error has to pass through the policy's own task
  // unchanged in type, rather than turn into a plain false.
  world.ads->pending.TrySetException(std::make_exception_ptr(std::runtime_error("sdk gone")));
  ASSERT_TRUE(rewarded.IsFaulted());
  EXPECT_THROW(rewarded.Result(), std::runtime_error);
}

}  // namespace
