// The lose popup and the hint popup on their real templates: the lose
// popup's restart and extra-life roads over the game's root services, the
// hint list for no, one and several hints with their pictures.

#include <gtest/gtest.h>

#include "game_screen/widgets/popups.hpp"
#include "shell/popups/hint_popup.hpp"
#include "shell/popups/lose_popup.hpp"
#include "support/shell/shell_world.hpp"

namespace {
using namespace shell_testing;
using Names = std::vector<std::string>;
using ScreenLosePopup = game_screen::widgets::LosePopup;

class ShellLosePopup : public ShellWorld {
 protected:
  ShellLosePopup() {
    StartGame();
    world->Get<game::user_progress::IUserProgressService>()->SetLevelIndex(2);
    InitLevel();
    game = world->Get<game::progress::IGameProgressService>();
    level = world->Get<game::progress::ILevelProgressService>();
    starts = game->OnLevelStart().Subscribe([this] { ++levelStarts; });
    LoseTheLevel();
    world->firebase->events.clear();
    popup = Show<ScreenLosePopup>(true);
    Settle();
  }

  // Wrong answers until no health is left.
  void LoseTheLevel() {
    for (int i = 0; i < 20 && level->PlayerHealth().Value() > 0; ++i) {
      level->LevelField().CurrentFieldValue = "QQQQ";
      level->UpdateLevelStepStatus(true);
    }
    ASSERT_EQ(level->PlayerHealth().Value(), 0);
  }
  std::shared_ptr<GameObject> Button(const std::string& name) { return Part(popup, name); }
  std::vector<std::string> Actions() const {
    std::vector<std::string> out;
    for (const auto& e : world->firebase->events)
      if (e.name == "g_second_chance_action")
        out.push_back(e.params.Find("action")->Text().value_or(""));
    return out;
  }
  void Gate(const std::shared_ptr<GatedGameAds>& ads) {
    popup->Owner()->GetComponent<shell::popups::LosePopup>()->Construct(
        game, world->Get<game::services::IGameAnalyticsService>(), ads,
        world->Get<game::data::IDataProvider>());
  }
  std::shared_ptr<game::data::InitialAdsSettings> AdsSettings() {
    return std::const_pointer_cast<game::data::InitialAdsSettings>(
        world->Get<game::data::IDataProvider>()->GetData<game::data::InitialAdsSettings>());
  }

  std::shared_ptr<game::progress::IGameProgressService> game;
  std::shared_ptr<game::progress::ILevelProgressService> level;
  std::shared_ptr<ScreenLosePopup> popup;
  int levelStarts = 0;
  platform::core::DisposablePtr starts;
};

TEST_F(ShellLosePopup, RestartSendsItsEventsInOrderAndStartsTheLostLevelAgain) {
  for (bool inter : {false, true}) {
    SCOPED_TRACE(inter);
    AdsSettings()->InterRestartLosePopup = inter;
    if (inter) {
      LoseTheLevel();
      world->firebase->events.clear();
      levelStarts = 0;
      popup = Show<ScreenLosePopup>(true);
      Settle();
    }
    auto ads = GatedAds();
    Gate(ads);
    Tap(Button("RestartButton"));
    EXPECT_EQ(ads->interstitials, inter ? Names{"restart_lose_popup"} : Names{});
    EXPECT_EQ(ScreenEvents(), (Names{"g_fail_level", "g_second_chance_action", "g_start_level"}));
    EXPECT_EQ(Placements("g_fail_level"), Names{"fail"});
    EXPECT_EQ(Actions(), Names{"restart"});
    EXPECT_EQ(Placements("g_start_level"), Names{"restart"});
    EXPECT_EQ(levelStarts, 1);
    EXPECT_EQ(game->CurrentLevelIndex(), 2);
    EXPECT_GT(level->PlayerHealth().Value(), 0);
    Settle();
    EXPECT_FALSE(Shown<ScreenLosePopup>());
  }
}

TEST_F(ShellLosePopup, ARefusedVideoLeavesThePopupAndBothButtonsAsTheyWere) {
  Tap(Button("ExtraLifeButton"));
  ASSERT_EQ(world->ads->rewardedPlacements, Names{"get_life_lose_popup"});
  world->ads->FinishRewarded(false);
  Settle();
  EXPECT_TRUE(Shown<ScreenLosePopup>());
  EXPECT_TRUE(ScreenEvents().empty());
  EXPECT_EQ(level->PlayerHealth().Value(), 0);
  // Both buttons still answer.
  Tap(Button("ExtraLifeButton"));
  EXPECT_EQ(world->ads->rewardedPlacements.size(), 2u);
  world->ads->FinishRewarded(false);
  Step();
  Tap(Button("RestartButton"));
  EXPECT_EQ(levelStarts, 1);
}

TEST_F(ShellLosePopup, AGrantedVideoGivesALifeAndClosesThePopupOnce) {
  int hides = 0;
  auto watching = uiService->ShownScreens().ObserveRemove().Subscribe([&](const auto& removed) {
    hides += removed.key == std::type_index(typeid(ScreenLosePopup));
  });
  Tap(Button("ExtraLifeButton"));
  // While the video plays, the restart is ignored.
  Tap(Button("RestartButton"));
  EXPECT_EQ(levelStarts, 0);
  EXPECT_TRUE(ScreenEvents().empty());
  world->ads->FinishRewarded(true);
  Step();
  EXPECT_EQ(Actions(), Names{"second_chance"});
  EXPECT_GT(level->PlayerHealth().Value(), 0);
  EXPECT_EQ(levelStarts, 0);
  Settle();
  EXPECT_FALSE(Shown<ScreenLosePopup>());
  EXPECT_FALSE(popup->IsAlive());
  EXPECT_EQ(hides, 1);
}

TEST_F(ShellLosePopup, AVideoThatEndsAfterThePopupWentAwayGrantsNothing) {
  Tap(Button("ExtraLifeButton"));
  uiService->HideScreen<ScreenLosePopup>(false);
  Step();
  ASSERT_FALSE(popup->IsAlive());
  world->ads->FinishRewarded(true);
  Step();
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(level->PlayerHealth().Value(), 0);
}

class ShellHintPopup : public ShellWorld {
 protected:
  ShellHintPopup() { StartGame(); }

  static game::levels::HintInfo Hint(std::string text, std::string picture) {
    game::levels::HintInfo hint;
    hint.descriptions = {std::move(text)};
    if (!picture.empty()) hint.pictureNames = {std::move(picture)};
    return hint;
  }
  std::shared_ptr<shell::popups::HintList> Open(const std::vector<game::levels::HintInfo>& hints,
                                                int numberOfActive) {
    auto popup = Show<game_screen::widgets::HintPopup>(true);
    popup->ReconstructView(hints, numberOfActive);
    Settle();
    return popup->Owner()->GetComponent<shell::popups::HintList>();
  }
};

TEST_F(ShellHintPopup, TheFirstHintsOpenWithTheirPicturesAndTheRestLocked) {
  auto list = Open(
      {Hint("It rings", "hint_envelope"), Hint("It has hands", "hint_pan"), Hint("It ticks", "")},
      1);
  ASSERT_EQ(list->Entries().size(), 3u);
  auto first = list->Entries()[0];
  EXPECT_EQ(first->description->Text(), "It rings");
  EXPECT_TRUE(first->picture->Owner()->ActiveSelf());
  EXPECT_NE(first->picture->GetSprite(), nullptr);
  EXPECT_FLOAT_EQ(first->pictureOpacity->Alpha(), 1);
  for (int i : {1, 2}) {
    auto locked = list->Entries()[i];
    EXPECT_EQ(locked->description->Text(), "...");
    EXPECT_FALSE(locked->picture->Owner()->ActiveSelf());
    EXPECT_EQ(locked->icon->GetColor(), locked->colorInactiveIcon);
  }
  EXPECT_EQ(first->icon->GetColor(), first->colorActiveIcon);
}

TEST_F(ShellHintPopup, MoreOpenThanHintsOpensAllAndNoHintsMakeNoEntries) {
  auto list = Open({Hint("It rings", ""), Hint("It ticks", "")}, 5);
  ASSERT_EQ(list->Entries().size(), 2u);
  for (const auto& entry : list->Entries()) {
    EXPECT_NE(entry->description->Text(), "...");
    // Text without a picture: nothing loaded, the picture hidden.
    EXPECT_FALSE(entry->picture->Owner()->ActiveSelf());
    EXPECT_EQ(entry->picture->GetSprite(), nullptr);
  }
  Tap(Part(Current<game_screen::widgets::HintPopup>(), "OkButton"));
  Settle();
  EXPECT_FALSE(Shown<game_screen::widgets::HintPopup>());

  list = Open({}, 1);
  EXPECT_TRUE(list->Entries().empty());
}

TEST_F(ShellHintPopup, APictureThatDoesNotLoadLeavesTheTextAndAFolderClimbLoadsNothing) {
  auto list = Open({Hint("It rings", "no_such_picture"), Hint("It ticks", "../../secret")}, 2);
  for (const auto& entry : list->Entries()) {
    EXPECT_TRUE(entry->description->Owner()->ActiveSelf());
    EXPECT_FALSE(entry->picture->Owner()->ActiveSelf());
  }
  EXPECT_TRUE(log->Contains(platform::core::LogLevel::Warning, "../../secret"));
}

}  // namespace
