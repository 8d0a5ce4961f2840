// The win screen on its real template over the game's root services: its
// title and card for the won level, the next-level road with and without a
// rare-level offer (the rewarded video watched or not, the decline confirmed
// or not), the restart road, and presses while a road runs.

#include "shell/screens/win_screen.hpp"

#include <gtest/gtest.h>

#include "game/level_choice/level_data_provider.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "platform/core/random.hpp"
#include "shell/popups/choice_popup.hpp"
#include "shell/popups/rare_level_popup.hpp"
#include "support/shell/shell_world.hpp"

namespace {
using namespace shell_testing;
using shell::popups::RareLevelCancelPopup;
using shell::popups::RareLevelPopup;
using shell::screens::WinScreen;
using Names = std::vector<std::string>;

class ShellWinScreen : public ShellWorld {
 protected:
  ShellWinScreen() {
    StartGame();
    user = world->Get<game::user_progress::IUserProgressService>();
    game = world->Get<game::progress::IGameProgressService>();
    rare = world->Get<game::rare_levels::RareLevelService>();
    starts = game->OnLevelStart().Subscribe([this] { ++levelStarts; });
    // No rare level unless a test asks for one.
    RareLevels(false, {});
  }

  // The rare-level record: every base level a slot when enabled.
  void RareLevels(bool enabled, std::vector<int> ids) {
    auto settings = std::make_shared<game::data::RareLevelSettings>();
    settings->Enabled = enabled;
    settings->LevelMin = 1;
    settings->LevelMax = 9999;
    settings->IntervalsInBaseLevels = {1};
    settings->LevelIds = std::move(ids);
    rare->SetRareLevelSettings(settings);
  }
  std::shared_ptr<game::data::InitialAdsSettings> AdsSettings() {
    return std::const_pointer_cast<game::data::InitialAdsSettings>(
        world->Get<game::data::IDataProvider>()->GetData<game::data::InitialAdsSettings>());
  }

  // Plays level `number` and wins it; the win screen opens over it.
  std::shared_ptr<WinScreen> WinLevel(int number) {
    user->SetLevelIndex(number);
    InitLevel();
    game->WinLevel();
    world->firebase->events.clear();
    levelStarts = 0;
    auto win = Show<WinScreen>(true);
    Settle(1);
    return win;
  }
  void Gate(const std::shared_ptr<WinScreen>& win, const std::shared_ptr<GatedGameAds>& ads) {
    win->Construct(game, world->Get<game::level_choice::ILevelDataProvider>(), user,
                   world->Get<game::services::IGameAnalyticsService>(), rare, ads,
                   world->Get<game::data::IDataProvider>());
  }
  std::vector<std::string> RareAnswers() const {
    std::vector<std::string> out;
    for (const auto& e : world->firebase->events)
      if (e.name == "g_rareCategory_show")
        out.push_back(e.params.Find("action_done")->Text().value_or(""));
    return out;
  }

  std::shared_ptr<game::user_progress::IUserProgressService> user;
  std::shared_ptr<game::progress::IGameProgressService> game;
  std::shared_ptr<game::rare_levels::RareLevelService> rare;
  int levelStarts = 0;
  platform::core::DisposablePtr starts;
};

TEST_F(ShellWinScreen, TitleAndItsPlaceFollowTheWonLevelsKind) {
  struct Case {
    int level;
    const char* title;
    bool brain;
  };
  // Level 1 is a quote, 3 a riddle, 5 a coded message.
  for (auto c :
       {Case{1, "header", false}, Case{3, "header_brain", true}, Case{5, "header", false}}) {
    SCOPED_TRACE(c.level);
    auto win = WinLevel(c.level);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->title->Text(), localization->GetTextByPlace("win_screen", c.title));
    EXPECT_EQ(win->titleRect->AnchoredPosition().y, c.brain ? -880 : -440);
    auto rays = win->raysRoot->Position();
    auto at = (c.brain ? win->titleRect : win->clueRoot)->Position();
    EXPECT_NEAR(rays.x, at.x, 0.5);
    EXPECT_NEAR(rays.y, at.y, 0.5);
    // The won level advanced the stored number: the button names the next.
    EXPECT_EQ(win->buttonNextLevel->_label->Text(),
              localization->GetTextByPlace("win_screen", "button_next_level") + " " +
                  std::to_string(c.level + 1));
    // Shown: every group has faded in.
    EXPECT_FLOAT_EQ(win->buttonsOpacity->Alpha(), 1);
    EXPECT_FLOAT_EQ(win->headerOpacity->Alpha(), 1);
    EXPECT_TRUE(win->confetti->IsPlaying());
    win->Hide(false);
    Step();
  }
}

TEST_F(ShellWinScreen, ARareQuoteOrDecodeLevelWonHasTheRareTitle) {
  RareLevels(true, {1002});
  user->SetLevelIndex(4);
  InitLevel();
  rare->ActivateRareLevel(1002);
  game->StartActualLevel();
  ASSERT_TRUE(world->Get<game::level_choice::ILevelDataProvider>()->IsRareLevel());
  game->WinLevel();
  auto win = Show<WinScreen>();
  EXPECT_EQ(win->title->Text(), localization->GetTextByPlace("win_screen", "header_rare"));
}

TEST_F(ShellWinScreen, NextLevelWithoutAnOfferStartsTheNextLevelAfterTheInterstitialRule) {
  for (bool inter : {false, true}) {
    SCOPED_TRACE(inter);
    AdsSettings()->InterNextLevelWinScreen = inter;
    auto win = WinLevel(1);
    auto ads = GatedAds();
    Gate(win, ads);
    Tap(win->buttonNextLevel->Owner());
    Step();
    EXPECT_FALSE(Shown<RareLevelPopup>());
    EXPECT_TRUE(RareAnswers().empty());
    EXPECT_EQ(ads->interstitials, inter ? Names{"next_level_win_screen"} : Names{});
    EXPECT_EQ(levelStarts, 1);
    EXPECT_EQ(game->CurrentLevelIndex(), 2);
    EXPECT_EQ(Placements("g_start_level"), Names{"win"});
    Settle();
    EXPECT_FALSE(Shown<WinScreen>());
  }
}

TEST_F(ShellWinScreen, RestartPressedTwiceWhileItsInterstitialIsUpReplaysTheWonLevelOnce) {
  AdsSettings()->InterRestartWinScreen = true;
  auto win = WinLevel(4);
  ASSERT_EQ(user->LevelIndex(), 5);
  auto ads = GatedAds();
  ads->hold = true;
  Gate(win, ads);
  Tap(win->buttonRestart->Owner());
  EXPECT_EQ(ads->interstitials, Names{"restart_win_screen"});
  Tap(win->buttonRestart->Owner());
  Tap(win->buttonNextLevel->Owner());
  EXPECT_EQ(ads->interstitials.size(), 1u);
  ads->Release();
  Step();
  // Back to the won level, not one further.
  EXPECT_EQ(levelStarts, 1);
  EXPECT_EQ(user->LevelIndex(), 4);
  EXPECT_EQ(game->CurrentLevelIndex(), 4);
  EXPECT_EQ(Placements("g_start_level"), Names{"win_restart"});
  Settle();
  EXPECT_FALSE(Shown<WinScreen>());
}

TEST_F(ShellWinScreen, AnAcceptedOfferPlaysTheRareLevelAndSkipsTheInterstitialUnlessAllowed) {
  AdsSettings()->InterNextLevelWinScreen = true;
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow);
    AdsSettings()->AllowInterAfterRewarded = allow;
    RareLevels(true, {1002});
    rare->DeactivateRareLevel();
    auto win = WinLevel(2);
    auto ads = GatedAds();
    Gate(win, ads);
    Tap(win->buttonNextLevel->Owner());
    Settle();
    auto offer = Current<RareLevelPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->OfferedRareLevelID(), 1002);
    EXPECT_TRUE(offer->clueView->Owner()->ActiveSelf());
    EXPECT_EQ(offer->clueView->headerLeft->Text(),
              localization->GetTextByPlace("game_screen", "clue_decode_header"));

    Tap(offer, "YesButton");
    ASSERT_EQ(world->ads->rewardedPlacements.back(), "rare_level_popup");
    world->ads->FinishRewarded(true);
    Settle();
    EXPECT_FALSE(Shown<RareLevelPopup>());
    EXPECT_EQ(RareAnswers(), Names{"play"});
    EXPECT_EQ(ads->interstitials, allow ? Names{"next_level_win_screen"} : Names{});
    EXPECT_EQ(game->CurrentLevelID(), 1002);
    EXPECT_EQ(Placements("g_start_level"), Names{"win"});
    Settle();
    EXPECT_FALSE(Shown<WinScreen>());
  }
}

TEST_F(ShellWinScreen, AnOfferStaysThroughARefusedVideoAndAnUnconfirmedDecline) {
  RareLevels(true, {1003});
  auto win = WinLevel(2);
  Tap(win->buttonNextLevel->Owner());
  Settle();
  auto offer = Current<RareLevelPopup>();
  ASSERT_NE(offer, nullptr);

  Tap(offer, "YesButton");
  world->ads->FinishRewarded(false);
  Settle();
  EXPECT_TRUE(Shown<RareLevelPopup>());
  EXPECT_TRUE(RareAnswers().empty());

  Tap(offer, "NoButton");
  Settle();
  auto cancel = Current<RareLevelCancelPopup>();
  ASSERT_NE(cancel, nullptr);
  Tap(cancel, "NoButton");
  Settle();
  EXPECT_TRUE(Shown<RareLevelPopup>());
  EXPECT_TRUE(RareAnswers().empty());
  EXPECT_EQ(levelStarts, 0);

  Tap(offer, "NoButton");
  Settle();
  Tap(Current<RareLevelCancelPopup>(), "YesButton");
  Settle();
  EXPECT_FALSE(Shown<RareLevelPopup>());
  EXPECT_EQ(RareAnswers(), Names{"skip"});
  EXPECT_EQ(levelStarts, 1);
  EXPECT_EQ(game->CurrentLevelID(), 3);
  int id = -1, index = -1;
  EXPECT_FALSE(rare->HasActiveRareLevel(id, index));
}

TEST_F(ShellWinScreen, WithEveryRareLevelPlayedTheAcceptedLevelIsTheOneOnTheCard) {
  RareLevels(true, {1001, 1002, 1003});
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    platform::core::Random::InitState(seed);
    rare->DeactivateRareLevel();
    user->RareLevelSave().NumberOfCompletedRareLevels = 3;
    auto win = WinLevel(2);
    Tap(win->buttonNextLevel->Owner());
    Settle();
    auto offer = Current<RareLevelPopup>();
    ASSERT_NE(offer, nullptr);
    int shown = offer->OfferedRareLevelID();
    Tap(offer, "YesButton");
    world->ads->FinishRewarded(true);
    Settle();
    EXPECT_EQ(game->CurrentLevelID(), shown);
    Settle();
  }
}

TEST_F(ShellWinScreen, AnActiveRareLevelWithoutLevelDataIsCountedOnceAndOffersNothing) {
  RareLevels(true, {1002});
  AdsSettings()->InterNextLevelWinScreen = true;
  auto win = WinLevel(2);
  auto ads = GatedAds();
  ads->hold = true;
  Gate(win, ads);
  // An id the level data does not hold, as a stale save might keep.
  user->RareLevelSave().ActiveRareLevelID = 4242;
  int before = user->RareLevelSave().NumberOfCompletedRareLevels;
  log->Clear();
  Tap(win->buttonNextLevel->Owner());
  Settle();
  // The road waits on its interstitial, past the offer.
  ASSERT_EQ(ads->interstitials, Names{"next_level_win_screen"});
  EXPECT_FALSE(Shown<RareLevelPopup>());
  EXPECT_EQ(user->RareLevelSave().NumberOfCompletedRareLevels, before + 1);
  EXPECT_EQ(log->Messages(platform::core::LogLevel::Error),
            Names{"Rare level with id 4242 not found!"});
  EXPECT_TRUE(RareAnswers().empty());
  ads->Release();
  Step();
  EXPECT_EQ(Placements("g_start_level"), Names{"win"});
}

}  // namespace
