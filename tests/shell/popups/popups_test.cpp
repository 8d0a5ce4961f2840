// The rate-us prompt, the connection-lost notice and the rare-level choice
// popups on their real templates, opened the way the game opens them (the
// rate-us policy, the game's ad policy, the choice opener) and answered with
// the mouse.

#include <gtest/gtest.h>

#include "game/services/rate_us_service.hpp"
#include "platform/sdk/store_review.hpp"
#include "shell/popups/choice_popup.hpp"
#include "shell/popups/connection_lost_popup.hpp"
#include "shell/popups/rate_us_popup.hpp"
#include "support/shell/shell_world.hpp"

namespace {
using namespace shell_testing;
using shell::popups::ChoiceAnswer;
using shell::popups::ConnectionLostPopup;
using shell::popups::RareLevelCancelPopup;
using shell::popups::RareLevelSkipPopup;
using shell::popups::RateUsPopup;
using shell::popups::ShowChoicePopupAsync;
using Names = std::vector<std::string>;

class ShellPopups : public ShellWorld {
 protected:
  ShellPopups() {
    platform::sdk::StoreReviewSdk::Instance().Reset();
    StartGame();
    InitLevel();
  }
  ~ShellPopups() override { platform::sdk::StoreReviewSdk::Instance().Reset(); }

  // The rate-us policy, due at every level.
  std::shared_ptr<game::services::IRateUsService> DueRateUs() {
    auto settings = std::make_shared<game::data::RateUsPopupSettings>();
    settings->Enabled = true;
    settings->LevelMaxShow = 1000;
    auto rateUs = world->Get<game::services::IRateUsService>();
    rateUs->Init(settings);
    return rateUs;
  }

  std::string StoredPreferences() {
    return engine->Disk().Read(platform::prefs::PlayerPrefs::Store().FilePath());
  }
};

TEST_F(ShellPopups, RateUsYesStoresAndFlushesTheAnswerBeforeTheReviewAndClosesWithTrue) {
  std::vector<std::string> calls;
  bool stored_before_close = false;
  auto reviewRequests = [] {
    size_t n = 0;
    for (const auto& call : platform::sdk::StoreReviewSdk::Instance().Calls())
      n += call.method == "RequestReviewFlow";
    return n;
  };
  size_t requestsBefore = 0;
  DueRateUs()->TryShowCustomPopup(
      [&](bool shown, const std::string& reason) {
        calls.push_back(std::string(shown ? "shown " : "not shown ") + reason);
      },
      [&](bool rated) {
        calls.push_back(rated ? "close true" : "close false");
        // By the close the review flow has started, the answer saved before it.
        stored_before_close = StoredPreferences().find("rate_us_rated") != std::string::npos &&
                              reviewRequests() == requestsBefore + 1;
      });
  Settle();
  auto popup = Current<RateUsPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(calls, Names{"shown rate_us_success"});
  EXPECT_EQ(ScreenEvents(), Names{"g_rateus_shown"});

  requestsBefore = reviewRequests();
  Tap(popup, "YesButton");
  EXPECT_EQ(platform::prefs::PlayerPrefs::GetInt("rate_us_rated"), 1);
  EXPECT_TRUE(stored_before_close);
  EXPECT_EQ(calls, (Names{"shown rate_us_success", "close true"}));
  EXPECT_EQ(ScreenEvents(), (Names{"g_rateus_shown", "g_rateus_viewed"}));
  Settle();
  EXPECT_FALSE(Shown<RateUsPopup>());

  // Rated: the policy asks no more.
  calls.clear();
  DueRateUs()->TryShowCustomPopup(
      [&](bool shown, const std::string& reason) {
        calls.push_back(std::string(shown ? "shown " : "not shown ") + reason);
      },
      nullptr);
  Settle();
  EXPECT_EQ(calls, Names{"not shown rate_us_fail_rated"});
  EXPECT_FALSE(Shown<RateUsPopup>());
}

TEST_F(ShellPopups, RateUsNoStoresNothingAndClosesWithFalse) {
  std::vector<bool> closes;
  DueRateUs()->TryShowCustomPopup(nullptr, [&](bool rated) { closes.push_back(rated); });
  Settle();
  auto reviewCalls = platform::sdk::StoreReviewSdk::Instance().Calls().size();
  Tap(Current<RateUsPopup>(), "NoButton");
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_FALSE(platform::prefs::PlayerPrefs::HasKey("rate_us_rated"));
  EXPECT_EQ(platform::sdk::StoreReviewSdk::Instance().Calls().size(), reviewCalls);
  EXPECT_EQ(ScreenEvents(), (Names{"g_rateus_shown", "g_rateus_viewed"}));
  Settle();
  EXPECT_FALSE(Shown<RateUsPopup>());
}

TEST_F(ShellPopups, ARewardedVideoWantedOfflineShowsTheNoticeUntilItsButton) {
  engine->App().internet_reachability = platform::core::NetworkReachability::NotReachable;
  world->ads->rewardedReady = false;
  auto rewarded = world->Get<game::services::IGameAdsService>()->ShowRewardedAsync("any");
  Settle();
  ASSERT_TRUE(rewarded.IsCompleted());
  EXPECT_FALSE(rewarded.Result());
  auto popup = Current<ConnectionLostPopup>();
  ASSERT_NE(popup, nullptr);
  Tap(popup, "ContinueButton");
  Settle();
  EXPECT_FALSE(Shown<ConnectionLostPopup>());
  EXPECT_FALSE(popup->IsAlive());
}

TEST_F(ShellPopups, AChoicePopupAnswersItsOpenerOnceOrLeavesTheDefault) {
  struct Case {
    const char* press;
    bool answer;
  };
  for (auto [press, answer] : {Case{"YesButton", true}, Case{"NoButton", false}}) {
    SCOPED_TRACE(press);
    auto open = ShowChoicePopupAsync<RareLevelCancelPopup>(uiService, !answer);
    Settle();
    auto popup = Current<RareLevelCancelPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsBusy());
    EXPECT_FALSE(open.IsCompleted());
    Tap(popup, press);
    EXPECT_FALSE(popup->IsBusy());
    Step();
    ASSERT_TRUE(open.IsCompleted());
    EXPECT_EQ(open.Result().choice, answer);
    Settle();
    EXPECT_FALSE(Shown<RareLevelCancelPopup>());
  }

  // Closed without an answer: the opener's default.
  auto open = ShowChoicePopupAsync<RareLevelSkipPopup>(uiService, false);
  Settle();
  ASSERT_TRUE(Shown<RareLevelSkipPopup>());
  uiService->HideScreen<RareLevelSkipPopup>(false);
  Step(2);
  ASSERT_TRUE(open.IsCompleted());
  EXPECT_FALSE(open.Result().choice);
}

TEST_F(ShellPopups, TheSkipPopupsBubbleSpringsInWhenItOpens) {
  auto open = ShowChoicePopupAsync<RareLevelSkipPopup>(uiService, false);
  Step();
  auto popup = Current<RareLevelSkipPopup>();
  ASSERT_NE(popup, nullptr);
  // From half its size, one frame in.
  EXPECT_LT(popup->bubble->LocalScale().x, 0.7f);
  engine->StepSeconds(0.1);
  // The back ease overshoots on its way.
  engine->StepSeconds(0.1);
  EXPECT_GT(popup->bubble->LocalScale().x, 1.0f);
  engine->StepSeconds(0.2);
  EXPECT_FLOAT_EQ(popup->bubble->LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(popup->bubbleOpacity->Alpha(), 1.0f);
  Tap(popup, "YesButton");
  Step();
  ASSERT_TRUE(open.IsCompleted());
  EXPECT_TRUE(open.Result().choice);
}

}  // namespace
