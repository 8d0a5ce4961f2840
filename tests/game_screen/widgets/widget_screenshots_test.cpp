// Every widget of the game screen through the software renderer at 540x960, in the light and
// the dark look, with pixels read where the look puts its colours. The frames are written to
// screenshots/ under the build folder.

#include <gtest/gtest.h>

#include "game/user_progress/user_progress_service.hpp"
#include "game_screen/widgets/booster_clue.hpp"
#include "game_screen/widgets/clues_info_setter.hpp"
#include "game_screen/widgets/game_input_panel.hpp"
#include "game_screen/widgets/level_header.hpp"
#include "game_screen/widgets/small_components.hpp"
#include "game_screen/widgets/words_container.hpp"
#include "support/game_screen/widget_world.hpp"

namespace game_screen_testing {
namespace {

using namespace game_screen::widgets;

// Renders each widget with the software renderer and judges it by its pixels, once per look. The
// fixture binds the services, starts the world and sets the look; a test then makes its widget,
// steps the clock until the picture has settled, takes a named shot, and reads it with single
// points for flat areas and pixel counts for text and icons. Points and areas are given in a space
// of 1080 by 1920, twice the frame's size. Expected colours come from the palette of the look
// under test, except where a widget keeps one look.
class FixedBoosters final : public game::user_progress::IBoosterSettingsSource {
 public:
  // The first number is the starting stock, which the booster test uses up with exactly three
  // calls.
  game::user_progress::BoosterSettings GetBoosterSettings() override { return {3, 2}; }
};

class WidgetShots : public WidgetWorld, public testing::WithParamInterface<bool> {
 protected:
  WidgetShots() : WidgetWorld(/*render=*/true) {}
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test tries to take a shot without a
    // window.
    ASSERT_NE(window, nullptr);
    progress = std::make_shared<game::user_progress::UserProgressService>(
        std::make_shared<FixedBoosters>());
    // Loaded before it is bound and before any widget can ask it for the booster count.
    progress->Init();
    container->BindInstance<game::user_progress::IUserProgressService>(progress);
    // The booster's services; nothing here presses it.
    container->BindInstance<game::services::IGameAnalyticsService>(
        std::make_shared<RecordingAnalytics>());
    container->BindInstance<game::services::IGameAdsService>(std::make_shared<ScriptedAds>());
    Start();
    // The look is set before a test makes its widget, so the widget comes up in it and no theme
    // change runs during the shot.
    SetDark(Dark());
  }
  bool Dark() const { return GetParam(); }
  const look::Palette& P() const { return PaletteOf(Dark()); }
  // The suffix keeps the two runs of a test from overwriting each other's image.
  std::string Name(const std::string& widget) const {
    return widget + (Dark() ? "_dark" : "_light");
  }
  std::shared_ptr<game::user_progress::UserProgressService> progress;
};

// Bool() yields false and true, so each test runs twice, under names such as
// Looks/WidgetShots.SimpleButton/Dark.
INSTANTIATE_TEST_SUITE_P(Looks, WidgetShots, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Dark" : "Light";
                         });

TEST_P(WidgetShots, ClueCardOfAQuoteLevel) {
  // The level is set before the panel is made, as the intro card is shot without any level event
  // having been fired.
  level->SetLevel(MakeLevel(LevelType::quote,
                            "<q>Lewis Carroll</q><s0>Begin at the beginning,</s0> <s1>and go on "
                            "till you come to the end:</s1> <s2>then stop.</s2>",
                            {{{"begin", "Where it all starts"}, {"end"}}, {{"stop"}}}));
  auto panel = MakeWith<CluesInfoSetter>(kCluePanelTemplateGuid);
  engine->StepSeconds(0.1);
  auto shot = Shot(Name("clue_intro_quote"));
  // The card's face in the look's card colour, the screen's background around it.
  EXPECT_TRUE(Near(At(shot, 80, 760), P().card));
  EXPECT_TRUE(Near(At(shot, 20, 500), P().background));
  // Its shadow just below its lower edge.
  EXPECT_TRUE(Near(At(shot, 540, 817), P().shadow, 24));
  // Glyph edges blend with the card, so text is checked by counting pixels within a tolerance of
  // the ink. The minimum is low: it proves that text is there, not what it says.
  EXPECT_GT(CountNear(shot, 40, 240, 540, 290, P().muted, 40), 20);
  EXPECT_GT(CountNear(shot, 60, 340, 1020, 700, P().ink, 40), 200);

  // Moves the card from its intro to the first step; the second that follows lets the change
  // finish before the shot.
  level->FireStartStage();
  engine->StepSeconds(1);
  shot = Shot(Name("clue_step_quote"));
  EXPECT_TRUE(Near(At(shot, 80, 760), P().card));
  // The step card has muted text at both ends of the band, so each side is counted separately.
  EXPECT_GT(CountNear(shot, 40, 240, 400, 290, P().muted, 40), 20);
  EXPECT_GT(CountNear(shot, 680, 240, 1040, 290, P().muted, 40), 20);
}

TEST_P(WidgetShots, ClueCardOfARiddleStaysLight) {
  level->SetLevel(
      MakeLevel(LevelType::brain_riddle, "",
                {{{"clock",
                   "<s><t>I have a face and two hands, but I cannot smile or clap. I tell you "
                   "something all day long. What am I?</t><p>riddle_clock_shadow</p>"
                   "<p>riddle_clock</p></s>"},
                  {"tick"}}}));
  auto panel = MakeWith<CluesInfoSetter>(kCluePanelTemplateGuid);
  Step();
  // The start of the level comes before the start of the stage, and the panel must already exist
  // to receive both.
  level->FireLevelStart();
  level->FireStartStage();
  engine->StepSeconds(1.2);
  auto shot = Shot(Name("clue_step_riddle"));
  // Riddle cards keep the light look whatever the player chose.
  EXPECT_TRUE(Near(At(shot, 540, 800), look::kLight.card));
  // Only the card is pinned to the light look; the background around it still follows the
  // parameter.
  EXPECT_TRUE(Near(At(shot, 20, 500), P().background));
  // The picture beside the texts: its own tile colour inside the frame.
  auto picture = At(shot, 160, 400);
  // The small tolerance makes even a shade close to the card's count as a picture; an empty frame
  // would show the card colour itself.
  EXPECT_FALSE(Near(picture, look::kLight.card, 3));
  EXPECT_GT(CountNear(shot, 520, 300, 1010, 760, look::kLight.ink, 40), 60);

  // Solves the clue directly on the view, without going through an answer.
  panel->CurrentClueView()->Complete();
  engine->StepSeconds(0.5);
  shot = Shot(Name("clue_step_riddle_solved"));
  // The solved card's highlight runs along its edge.
  EXPECT_GT(CountNear(shot, 30, 215, 1050, 232, P().success, 60), 30);
}

TEST_P(WidgetShots, WinScreenCardOfADecodeLevel) {
  level->SetLevel(MakeLevel(LevelType::decode,
                            "<q>Benjamin Franklin</q><s0>Mptuujnf</s0><s1>Lost</s1> <s1>time</s1> "
                            "<s2>is never found again.</s2>",
                            {{{"lost"}, {"time"}}, {{"found"}}}));
  // This card needs no level event: it fills itself from the level set above.
  MakeWith<WinScreenClueInfoSetter>(kWinClueCardTemplateGuid);
  engine->StepSeconds(0.1);
  auto shot = Shot(Name("clue_win_decode"));
  EXPECT_TRUE(Near(At(shot, 80, 1200), P().card));
  EXPECT_GT(CountNear(shot, 60, 700, 1020, 1200, P().ink, 40), 150);
}

TEST_P(WidgetShots, SolvedWordsList) {
  auto list = MakeWith<WordsContainer>(kWordsListTemplateGuid);
  for (const char* word : {"RAIN", "MAIN", "MAIL", "TAIL"}) list->AddWord(word, 4, true);
  // Words are kept in the order added, so index 3 is TAIL, the newest, which stands in the lowest
  // row.
  list->words[3]->SetHighlight(true);
  engine->StepSeconds(0.3);
  auto shot = Shot(Name("words_list"));
  // The newest row, bold ink, with its checkmark and its highlight behind it.
  EXPECT_GT(CountNear(shot, 420, 1000, 660, 1056, P().ink, 30), 30);
  EXPECT_GT(CountNear(shot, 60, 1004, 108, 1052, P().success, 40), 10);
  // The highlight is translucent, so the pixel is a mix: in the light look 0.16 of the success
  // colour plus 0.84 of the background. The dark look uses 0.22.
  auto highlight = Over(look::WithAlpha(P().success, Dark() ? 0.22f : 0.16f), P().background);
  EXPECT_TRUE(Near(At(shot, 300, 1028), highlight, 10));
  // The oldest row has faded out; the second oldest shows at a third.
  EXPECT_EQ(CountNear(shot, 420, 872, 660, 928, P().ink, 30), 0);
  // Rows are 64 units apart, so this is the one right above the newest: 1000 - 64 = 936.
  EXPECT_GT(CountNear(shot, 420, 936, 660, 992,
                      Over(look::WithAlpha(P().ink, 0.67f), P().background), 30),
            20);
}

TEST_P(WidgetShots, AnswerPanelWithItsCaret) {
  auto panel = MakeWith<GameInputPanel>(kAnswerPanelTemplateGuid);
  panel->inputFieldCaretPosition->SetText("C<color=#e13939ff>A</color>T");
  // The position counts characters of the raw string, tags included: 1 is after the C and before
  // the opening tag, so the caret falls between C and A.
  panel->inputFieldCaretPosition->SetStringPosition(1);
  Step();
  // Asked for explicitly, after a step, since the test sets the text and position itself instead
  // of typing.
  panel->UpdateCustomCaretPosition();
  panel->AnimateButtonSend();
  engine->StepSeconds(0.3);
  auto shot = Shot(Name("answer_panel"));
  EXPECT_TRUE(Near(At(shot, 80, 1230), P().card));
  // The send button in the accent colour, and its waves around it.
  EXPECT_TRUE(Near(At(shot, 920, 1170), P().accent));
  // The wrong letter in the marks' own red in either look, the others in ink.
  EXPECT_GT(CountNear(shot, 300, 1110, 720, 1230, look::kLight.wrong, 30), 20);
  EXPECT_GT(CountNear(shot, 100, 1110, 720, 1230, P().ink, 30), 20);
  // The caret in the accent colour between C and A.
  auto caretX = panel->customCaret->Position().x * 2;
  // Position() is in frame pixels, hence the doubling above. A caret at pixel 200 is looked for
  // between 396 and 404, narrow enough that the send button's accent colour cannot count.
  EXPECT_GT(CountNear(shot, caretX - 4, 1120, caretX + 4, 1230, P().accent, 30), 10);
}

TEST_P(WidgetShots, LevelHeaderWithHealth) {
  auto header = MakeWith<LevelInfoSetterKeyboard>(kLevelHeaderTemplateGuid);
  game->levelIndex = 12;
  auto screen = std::make_shared<FakeGamePanelScreen>(level, game);
  header->_gamePanelScreen = screen;
  header->Owner()->SetActive(false);
  // The index was set after the header was made and no level event is fired, so this enable is
  // what brings in "Level 12".
  header->Owner()->SetActive(true);
  engine->StepSeconds(0.1);
  auto shot = Shot(Name("level_header"));
  EXPECT_EQ(header->_levelCounter->Text(), "Level 12");
  EXPECT_GT(CountNear(shot, 340, 60, 740, 180, P().ink, 30), 100);
  // The health mark uses the same palette colour as wrong letters.
  EXPECT_GT(CountNear(shot, 850, 90, 920, 150, P().wrong, 30), 100);
  EXPECT_GT(CountNear(shot, 60, 70, 160, 170, P().ink, 30), 100);
}

TEST_P(WidgetShots, EntryBlockerDimsThePlayArea) {
  auto list = MakeWith<WordsContainer>(kWordsListTemplateGuid);
  list->AddWord("RAIN", 4, true);
  MakeWith<GameUiBlocker>(kEntryBlockerTemplateGuid);
  // One frame only: the blocker hides itself after a few seconds, so a long wait here would shoot
  // the screen without it.
  Step();
  auto shot = Shot(Name("entry_blocker"));
  // The dimmer is translucent, so the expected colour is its mix with the background, taken at a
  // point away from the word list.
  EXPECT_TRUE(Near(At(shot, 100, 400), Over(P().dimmer, P().background)));
}

TEST_P(WidgetShots, SimpleButton) {
  auto button = MakeWith<ButtonSimple>(kButtonSimpleTemplateGuid);
  button->SetText("Go to level 3");
  Step();
  auto shot = Shot(Name("button_simple"));
  EXPECT_TRUE(Near(At(shot, 140, 960), P().accent));
  // The caption is white in both looks, so it is compared with a fixed colour and not with the
  // palette.
  EXPECT_GT(CountNear(shot, 300, 900, 780, 1020, {1, 1, 1, 1}, 30), 100);
}

TEST_P(WidgetShots, HintWavesAndArrows) {
  auto addition = MakeWith<AdditionRoot>(kAdditionRootTemplateGuid);
  addition->ShowArrows();
  // Shows the waves directly, so there is no delay to choose or to wait for, unlike with
  // TryShowAnimationWaves.
  addition->ShowAnimationWaves();
  engine->StepSeconds(0.4);
  auto shot = Shot(Name("hint_waves"));
  // The two areas mirror each other around x = 810, the middle of the booster's bulb: 650 to 730
  // on the left, 890 to 970 on the right.
  EXPECT_GT(CountNear(shot, 650, 1130, 730, 1210, P().accent, 30), 50);
  EXPECT_GT(CountNear(shot, 890, 1130, 970, 1210, P().accent, 30), 50);
}

TEST_P(WidgetShots, BoosterWithItsCountAndWithTheVideoBadge) {
  auto booster = MakeWith<BoosterClue>(kBoosterTemplateGuid);
  Step();
  auto shot = Shot(Name("booster_count"));
  // The round face, the count on its booster-coloured badge.
  EXPECT_TRUE(Near(At(shot, 760, 1220), P().card));
  EXPECT_GT(CountNear(shot, 836, 1098, 884, 1146, P().booster, 20), 40);
  EXPECT_GT(CountNear(shot, 836, 1098, 884, 1146, {1, 1, 1, 1}, 30), 5);
  // The bulb in the middle.
  EXPECT_GT(CountNear(shot, 780, 1130, 840, 1190, {1, 0.835f, 0.29f, 1}, 30), 40);

  // Takes the stock from 3 to 0 in the service, then UpdateView makes the booster read it again.
  for (int i = 0; i < 3; ++i) progress->UseBooster();
  booster->UpdateView();
  engine->StepSeconds(0.1);
  shot = Shot(Name("booster_video"));
  // The count's object is switched off while the badge keeps its colour, so the white pixels
  // counted in the same square now belong to the video mark.
  EXPECT_FALSE(booster->_textCount->Owner()->ActiveSelf());
  EXPECT_GT(CountNear(shot, 836, 1098, 884, 1146, P().booster, 20), 40);
  EXPECT_GT(CountNear(shot, 836, 1098, 884, 1146, {1, 1, 1, 1}, 20), 10);
}

// Every widget in its band at once, as the game screen lays them out.
TEST_P(WidgetShots, TheWholeGameScreen) {
  level->SetLevel(MakeLevel(LevelType::quote,
                            "<q>Benjamin Franklin</q><s0>Well done</s0> <s1>is better</s1> "
                            "<s2>than well said.</s2>",
                            {{{"well", "The opposite of badly"}, {"done"}}, {{"said"}}}));
  // Set before the header is made and enabled, so that it shows this level from the start.
  game->levelIndex = 2;
  auto header = MakeWith<LevelInfoSetterKeyboard>(kLevelHeaderTemplateGuid);
  auto screen = std::make_shared<FakeGamePanelScreen>(level, game);
  header->_gamePanelScreen = screen;
  header->Owner()->SetActive(false);
  header->Owner()->SetActive(true);
  MakeWith<CluesInfoSetter>(kCluePanelTemplateGuid);
  auto list = MakeWith<WordsContainer>(kWordsListTemplateGuid);
  auto panel = MakeWith<GameInputPanel>(kAnswerPanelTemplateGuid);
  MakeWith<BoosterClue>(kBoosterTemplateGuid);
  Step();
  // Fired once all widgets exist, so the clue panel receives it and goes on to its step card.
  level->FireStartStage();
  for (const char* word : {"WELL", "DONE"}) list->AddWord(word, 4, true);
  panel->inputFieldCaretPosition->SetText("DO");
  // Position 2 is the end of "DO", so the caret stands after the last letter.
  panel->inputFieldCaretPosition->SetStringPosition(2);
  panel->UpdateCustomCaretPosition();
  engine->StepSeconds(1);
  // Placed again after the second of animation, so that the shot has the caret where the settled
  // layout puts it.
  panel->UpdateCustomCaretPosition();
  auto shot = Shot(Name("game_screen_widgets"));
  // One sample for each of several parts, mostly at points used by the single-widget tests: a
  // widget that moved or covered a neighbour in the full layout would change them.
  EXPECT_TRUE(Near(At(shot, 20, 1000), P().background));
  EXPECT_TRUE(Near(At(shot, 80, 760), P().card));
  EXPECT_TRUE(Near(At(shot, 920, 1170), P().accent));
  EXPECT_GT(CountNear(shot, 850, 90, 920, 150, P().wrong, 30), 100);
}

}  // namespace
}  // namespace game_screen_testing
