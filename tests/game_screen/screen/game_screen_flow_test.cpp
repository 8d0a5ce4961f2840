// The game screen around the plain road of a level: a wrong answer and a loss, the send waves
// held under the lose popup, the input switch at the win, a restart or a gone screen during a
// stage pause, the interstitial count, a missing ads record, and the rare-level skip and
// settings buttons in the header.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"
#include "support/game_screen/screen_world.hpp"
#include "support/screenshots.hpp"

namespace screen_testing {
namespace {

using Strings = std::vector<std::string>;

class GameScreenFlow : public testing_support::EngineTest {
 protected:
  // A world on the level, the game screen shown from the lobby and play begun.
  std::unique_ptr<ScreenWorld> PlayLevel(
      int levelIndex, std::function<void(platform::di::Container&)> before = {}) {
    ScreenWorldOptions options;
    options.levelIndex = levelIndex;
    options.beforeScene = std::move(before);
    auto world = std::make_unique<ScreenWorld>(*engine, std::move(options));
    world->PlayFromLobby();
    EXPECT_TRUE(world->WaitForScreen());
    // Once the clue panel has laid itself out, a frame after the screen was made.
    world->Seconds(0.3);
    world->TapBlocker();
    world->Seconds(0.7);
    return world;
  }
  static std::string Health(const ScreenWorld& world) {
    return world.screen->_health->GetComponentInChildren<platform::ui::Label>()->Text();
  }
  static void Solve(ScreenWorld& world, const std::string& answer, double then = 0.9) {
    world.TypeWord(answer);
    world.TapSend();
    world.Seconds(then);
  }
  static std::shared_ptr<game::data::InitialAdsSettings> AdsRecord(platform::di::Container& root) {
    auto record = std::make_shared<game::data::InitialAdsSettings>(
        *root.Resolve<game::data::IDataProvider>()->GetData<game::data::InitialAdsSettings>());
    root.Resolve<game::data::IDataProvider>()->BindData(record);
    return record;
  }
};

TEST_F(GameScreenFlow, AWrongAnswerIsMarkedShakenAndChargedAndTheAttemptStaysToEdit) {
  auto world = PlayLevel(2);
  auto& screen = *world->screen;
  auto label = screen._inputField->TextComponent();
  auto ink = label->GetColor();
  float home = screen._inputTextRect->AnchoredPosition().x;

  world->TypeWord("WILL");
  world->TapSend();
  // Only the letter that differs from the answer WALL is marked.
  EXPECT_EQ(world->FieldText(), "W<color=#e13939ff>I</color>LL");
  EXPECT_EQ(world->level->LevelField().CurrentFieldValue, "W<color=#e13939ff>I</color>LL");
  EXPECT_EQ(Health(*world), "2");
  EXPECT_EQ(world->level->MistakesClueNumber(), std::vector<int>{1});

  // The text swings up to 10 units from its place for half a second in the shake colour, then
  // rests at home in its own colour.
  float farthest = 0;
  bool shakeColour = true;
  for (int frame = 0; frame < 28; ++frame) {
    shakeColour = shakeColour && label->GetColor() == look::kLight.wrong;
    world->Step();
    farthest = std::max(farthest, std::abs(screen._inputTextRect->AnchoredPosition().x - home));
  }
  EXPECT_NEAR(farthest, 10.0f, 0.5f);
  EXPECT_TRUE(shakeColour);
  world->Step(2);
  EXPECT_FLOAT_EQ(screen._inputTextRect->AnchoredPosition().x, home);
  EXPECT_EQ(label->GetColor(), ink);

  // Input is back 0.8 s after the answer; the same attempt sent again costs again.
  world->Seconds(0.3);
  world->TapSend();
  EXPECT_EQ(Health(*world), "1");
  EXPECT_EQ(world->FieldText(), "W<color=#e13939ff>I</color>LL");
}

TEST_F(GameScreenFlow, TheNextKeyStripsTheMarksAndEditsTheAttemptAtItsCaret) {
  auto world = PlayLevel(2);
  world->TypeWord("WILL");
  world->TapSend();
  world->Seconds(0.9);
  world->TapObject(world->screen->_keyboard->backspaceButton->Owner());
  EXPECT_EQ(world->FieldText(), "WIL");
  EXPECT_EQ(world->level->LevelField().CurrentFieldValue, "WIL");
  // A tap on the field strips the marks as well.
  world->TapSend();
  world->Seconds(0.9);
  EXPECT_EQ(world->FieldText(), "W<color=#e13939ff>I</color>L");
  world->TapObject(world->screen->_inputField->Owner());
  EXPECT_EQ(world->FieldText(), "WIL");
}

TEST_F(GameScreenFlow, ATapOnTheMarkedAttemptPutsTheCaretUnderTheTappedLetter) {
  struct Case {
    int letter;
    const char* typed;
  };
  // WILL for WALL: the I is marked; the taps fall before, on and after the mark.
  for (auto [letter, typed] :
       {Case{0, "AWILL"}, Case{1, "WAILL"}, Case{2, "WIALL"}, Case{3, "WILAL"}, Case{4, "WILLA"}}) {
    SCOPED_TRACE(typed);
    auto world = PlayLevel(2);
    auto& field = *world->screen->_inputField;
    world->TypeWord("WILL");
    world->TapSend();
    // Marked, the caret still stands after the attempt.
    EXPECT_EQ(field.CaretCharacterIndex(), 4);
    world->Seconds(0.9);
    world->Tap(world->FieldLetterEdge(letter));
    EXPECT_EQ(world->FieldText(), "WILL");
    EXPECT_EQ(field.StringPosition(), letter);
    // The panel's own caret stands there too.
    EXPECT_FLOAT_EQ(world->screen->_inputPanel->customCaret->AnchoredPosition().x,
                    field.GetLocalCaretPosition(letter).x);
    world->TapKey('A');
    EXPECT_EQ(world->FieldText(), typed);
    EXPECT_EQ(world->level->LevelField().CurrentFieldValue, typed);
  }
}

TEST_F(GameScreenFlow, LosingTheLastHealthOpensTheLosePopup) {
  auto world = PlayLevel(2);
  world->TypeWord("WILL");
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_FALSE(world->ui->IsScreenShown<game_screen::widgets::LosePopup>());
    world->TapSend();
    world->Seconds(0.9);
  }
  EXPECT_EQ(Health(*world), "0");
  EXPECT_TRUE(world->ui->IsScreenShown<game_screen::widgets::LosePopup>());
}

// Through the software renderer: frames in which the waves play differ, frames under the popup
// are identical (the booster's hint waves, which have come by then, are held too), and once the
// popup has gone the waves go on from the pose they were held in.
TEST_F(GameScreenFlow, TheSendWavesWaitUnderThePopupAndGoOnWhenItHasGone) {
  std::string error;
  auto window = testing_support::OpenOffscreenWindow(&error);
  ASSERT_NE(window, nullptr) << error;
  ScreenWorldOptions options;
  options.window = std::move(window);
  options.levelIndex = 2;
  auto world = std::make_unique<ScreenWorld>(*engine, std::move(options));
  world->PlayFromLobby();
  ASSERT_TRUE(world->WaitForScreen());
  world->Seconds(0.3);
  world->TapBlocker();
  world->Seconds(0.7);
  auto panel = world->screen->_inputPanel;
  auto waves = panel->wavesAnimator;
  auto ring = platform::ui::RectOf(waves->Owner()->Find("Ring1"));
  auto phase = [&] { return waves->CurrentStateInfo().normalized_time; };
  auto save = [](const platform::render::Screenshot& shot, const std::string& name) {
    testing_support::SaveScreenshot(shot, "game_screen_waves", name);
  };

  // A full field: the waves play, and the frames show them moving.
  world->TypeWord("WILL");
  world->Seconds(0.4);
  ASSERT_TRUE(waves->Owner()->ActiveInHierarchy());
  EXPECT_FALSE(panel->Covered());
  auto playing = world->Shot();
  world->Seconds(0.25);
  auto later = world->Shot();
  save(playing, "1_playing");
  save(later, "2_playing_later");
  EXPECT_NE(playing.Rgba(), later.Rgba()) << "the waves move while they are seen";

  // The last heart lost: the popup comes up over the screen, and the waves wait.
  for (int attempt = 0; attempt < 3; ++attempt) {
    world->TapSend();
    world->Seconds(0.9);
  }
  ASSERT_TRUE(world->ui->IsScreenShown<game_screen::widgets::LosePopup>());
  EXPECT_TRUE(panel->Covered());
  EXPECT_TRUE(waves->Owner()->ActiveInHierarchy()) << "held, not stopped";
  float held = phase();
  float scale = ring->LocalScale().x;
  auto under = world->Shot();
  world->Seconds(1.5);
  auto underLater = world->Shot();
  save(under, "3_under_the_popup");
  EXPECT_FLOAT_EQ(phase(), held);
  EXPECT_FLOAT_EQ(ring->LocalScale().x, scale);
  EXPECT_EQ(under.Rgba(), underLater.Rgba()) << "nothing moves under the popup";

  // The popup gone: the waves go on from where they waited, at their own pace.
  auto hide = world->ui->HideScreenTypeAsync(typeid(game_screen::widgets::LosePopup), false);
  ASSERT_TRUE(engine->StepUntil([&] { return hide.IsCompleted(); }, 60));
  world->Step();
  EXPECT_FALSE(panel->Covered());
  float resumed = phase();
  EXPECT_GE(resumed, held);
  EXPECT_LT(resumed - held, 0.1f);
  world->Seconds(0.6);
  EXPECT_NEAR(phase() - resumed, 0.6f / 1.2f, 0.05f);
  auto again = world->Shot();
  world->Seconds(0.25);
  auto againLater = world->Shot();
  save(again, "4_after_the_popup");
  EXPECT_NE(again.Rgba(), againLater.Rgba()) << "the waves move again";
}

TEST_F(GameScreenFlow, InputGoesOffWithTheWinSoNoBoosterOrSendReachesTheFinishedLevel) {
  auto world = PlayLevel(2);
  Solve(*world, "WALL");
  Solve(*world, "WAIL", 3.6);
  Solve(*world, "SAIL");
  int boosters = world->user->BoostersCount();
  size_t events = world->firebase->events.size();
  world->TypeWord("SAID");
  world->TapSend();
  EXPECT_FALSE(world->InputOn());
  // Within the half second before the booster leaves: a booster press and a send.
  world->TapBooster();
  world->TapSend();
  world->Seconds(0.3);
  EXPECT_EQ(world->user->BoostersCount(), boosters);
  EXPECT_EQ(world->FieldText(), "");
  Strings after;
  for (size_t i = events; i < world->firebase->events.size(); ++i)
    after.push_back(world->firebase->events[i].name);
  EXPECT_EQ(after, (Strings{"clue_finish", "g_finish_level", "ua_finish_level_1_d0"}));
  world->Seconds(2.5);
  EXPECT_EQ(world->shell->calls, Strings{"win"});
}

TEST_F(GameScreenFlow, ARestartDuringAStagePauseLeavesNoStepOfTheOldRun) {
  auto world = PlayLevel(2);
  auto& screen = *world->screen;
  // Past the wait of the blocker the tap ended, which would end a blocker shown again within it.
  world->Seconds(2.5);
  int stageStarts = 0;
  auto counting = world->level->OnStartStage().Subscribe([&] { ++stageStarts; });
  Solve(*world, "WALL");
  Solve(*world, "WAIL", 1.0);

  // Settings from the header, and its restart road.
  world->TapObject(screen._settingsButton->Owner());
  ASSERT_EQ(world->shell->calls, Strings{"settings"});
  EXPECT_TRUE(world->shell->settings[0].showButtonMainMenu);
  EXPECT_TRUE(world->shell->settings[0].showButtonRestart);
  world->game->StartActualLevel();
  EXPECT_TRUE(world->BlockerShown());
  EXPECT_EQ(world->Words(), Strings{});

  // Where the old run would start its next stage and bring the booster back, nothing happens:
  // the new level waits for its blocker.
  world->Seconds(2.6);
  EXPECT_EQ(stageStarts, 0);
  EXPECT_FALSE(world->screen->_boosterClue->Owner()->ActiveSelf());
  EXPECT_EQ(screen._cluesInfoSetter->CurrentClueView(), screen._cluesInfoSetter->initClueView);
  world->Seconds(0.5);
  EXPECT_FALSE(world->BlockerShown());
  EXPECT_EQ(stageStarts, 1);
  EXPECT_EQ(world->Words(), Strings{"WELL"});
  world->Seconds(0.6);
  EXPECT_TRUE(world->BoosterShown());
  // The restarted level plays on.
  Solve(*world, "WALL");
  EXPECT_EQ(world->Words(), (Strings{"WELL", "WALL"}));
  counting->Dispose();
}

TEST_F(GameScreenFlow, ARestartSoonAfterAWrongAnswerOnTheFirstStepGivesInputBack) {
  auto world = PlayLevel(2);
  // Past the wait of the blocker the tap ended, which would end a blocker shown again within it.
  world->Seconds(2.5);
  world->TypeWord("WILL");
  world->TapSend();
  EXPECT_FALSE(world->InputOn());
  // Before the wrong answer's 0.8 s are over, the level starts again on the same first step.
  world->Seconds(0.3);
  world->game->StartActualLevel();
  EXPECT_TRUE(world->BlockerShown());
  world->Seconds(3.5);
  EXPECT_FALSE(world->BlockerShown());
  EXPECT_TRUE(world->InputOn());
  EXPECT_EQ(world->FieldText(), "");
  Solve(*world, "WALL");
  EXPECT_EQ(world->Words(), (Strings{"WELL", "WALL"}));
}

TEST_F(GameScreenFlow, AScreenGoneDuringAStagePauseIsNotTouchedByItsRuns) {
  auto world = PlayLevel(2);
  int stageStarts = 0;
  auto counting = world->level->OnStartStage().Subscribe([&] { ++stageStarts; });
  Solve(*world, "WALL");
  world->TypeWord("WAIL");
  world->TapSend();
  world->Step();
  platform::core::GameObject::Destroy(world->screen->Owner());
  world->Seconds(4);
  EXPECT_EQ(stageStarts, 0);
  // Not even the step change's input switch: input stays as the gone screen left it.
  EXPECT_FALSE(world->InputOn());
  counting->Dispose();
}

TEST_F(GameScreenFlow, AfterClueInterstitialsCountSolvedStepsAndStagesTogether) {
  auto world = PlayLevel(5, [](platform::di::Container& root) {
    auto ads = AdsRecord(root);
    ads->InterAfterClue = true;
    ads->InterAfterClueMinLevel = 3;
    ads->InterAfterClueInterval = 2;
    ads->InterBeforeWinScreen = false;
  });
  // The stage's interstitial is not shown, so the next solved step asks again; a shown one
  // starts the count over.
  world->adPolicy->interstitialAnswers = {false, true, true};
  Solve(*world, "DIME");
  EXPECT_EQ(*world->journal, Strings{});
  Solve(*world, "TIME", 1.0);
  EXPECT_EQ(*world->journal, Strings{});
  world->Seconds(2.6);
  EXPECT_EQ(*world->journal, Strings{"inter:after_stage"});
  Solve(*world, "LIME");
  EXPECT_EQ(*world->journal, (Strings{"inter:after_stage", "inter:after_clue"}));
  for (const char* answer : {"LIVE", "LIVER", "LEVER"}) Solve(*world, answer);
  Solve(*world, "NEVER", 3.6);
  EXPECT_EQ(*world->journal,
            (Strings{"inter:after_stage", "inter:after_clue", "inter:after_clue", "win"}));
}

TEST_F(GameScreenFlow, BelowTheLeastLevelNoInterstitialIsCounted) {
  auto world = PlayLevel(2, [](platform::di::Container& root) {
    auto ads = AdsRecord(root);
    ads->InterAfterClue = true;
    ads->InterAfterClueMinLevel = 3;
    ads->InterAfterClueInterval = 1;
  });
  for (const char* answer : {"WALL", "WAIL"}) Solve(*world, answer, 3.6);
  EXPECT_EQ(*world->journal, Strings{});
}

TEST_F(GameScreenFlow, WithoutAnAdsRecordTheScreenFollowsTheRecordsDefaults) {
  auto world = PlayLevel(5, [](platform::di::Container& root) {
    root.Resolve<game::data::IDataProvider>()->BindData(
        std::shared_ptr<game::data::InitialAdsSettings>());
  });
  const auto& ads = world->screen->AdsSettings();
  EXPECT_FALSE(ads.InterAfterClue);
  EXPECT_FALSE(ads.InterBeforeWinScreen);
  EXPECT_EQ(ads.InterAfterClueInterval, 3);
  Solve(*world, "DIME");
  Solve(*world, "TIME", 3.6);
  for (const char* answer : {"LIME", "LIVE", "LIVER", "LEVER"}) Solve(*world, answer);
  Solve(*world, "NEVER", 3.6);
  EXPECT_EQ(*world->journal, Strings{"win"});
}

TEST_F(GameScreenFlow, TheSkipButtonAsksWhetherToSkipTheRareLevelAndSkipsOnYes) {
  auto world = PlayLevel(5, [](platform::di::Container& root) {
    root.Resolve<game::rare_levels::RareLevelService>()->ActivateRareLevel(1001);
  });
  auto& screen = *world->screen;
  ASSERT_EQ(world->game->CurrentLevelID(), 1001);
  EXPECT_TRUE(screen._skipRareLevelButton->Owner()->ActiveSelf());
  EXPECT_FALSE(screen._settingsButton->Owner()->ActiveSelf());

  // No, and a popup closed without an answer, change nothing.
  for (bool answer : {false, false}) {
    world->TapObject(screen._skipRareLevelButton->Owner());
    world->shell->skipAnswer.TrySetResult(answer);
    world->Step();
  }
  EXPECT_EQ(world->shell->calls, (Strings{"skip?", "skip?"}));
  EXPECT_EQ(world->game->CurrentLevelID(), 1001);

  size_t events = world->firebase->events.size();
  world->TapObject(screen._skipRareLevelButton->Owner());
  world->shell->skipAnswer.TrySetResult(true);
  world->Step();
  EXPECT_EQ(world->game->CurrentLevelID(), 5);
  EXPECT_FALSE(screen._skipRareLevelButton->Owner()->ActiveSelf());
  EXPECT_TRUE(screen._settingsButton->Owner()->ActiveSelf());
  Strings after;
  for (size_t i = events; i < world->firebase->events.size(); ++i)
    after.push_back(world->firebase->events[i].name);
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after.front(), "skip_rare_level");
  EXPECT_EQ(after.back(), "g_start_level");
  EXPECT_EQ(*world->firebase->events.back().params.Find("placement"), "skip");
  // The skipped level's start brings the blocker back.
  EXPECT_TRUE(world->BlockerShown());
}

}  // namespace
}  // namespace screen_testing
