// Levels of the shipped content played to their wins on the game screen, built through the
// game's root installers: the tutorial level by its lit keys and hand, then a quote, a decode
// and a riddle level, each by pointer presses on the real widgets, on the manual clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"
#include "support/game_screen/screen_world.hpp"

namespace screen_testing {
namespace {

using Strings = std::vector<std::string>;

class GameScreenPlay : public testing_support::EngineTest {
 protected:
  // Events of the analytics fan-out's first sink, from the given one on.
  Strings EventsFrom(const ScreenWorld& world, size_t first) const {
    auto names = world.firebase->Names();
    return Strings(names.begin() + static_cast<long>(std::min(first, names.size())), names.end());
  }
  static std::string CardText(const ScreenWorld& world) {
    auto card = world.screen->_cluesInfoSetter->CurrentClueView();
    return card->headerLeft->Text() + " | " + card->headerRight->Text() + " | " +
           card->description->Text();
  }
  // Steps frame by frame until the blocker has gone; the seconds that took.
  static double UntilPlayBegins(ScreenWorld& world) {
    double start = world.Now();
    while (world.BlockerShown() && world.Now() - start < 10) world.Step();
    return world.Now() - start;
  }
};

// The input switch's changes after a moment, each in whole frames from that moment.
using Timeline = std::vector<std::pair<long, bool>>;
long Frames(double seconds) {
  return std::lround(seconds * 60);
}
Timeline InputChanges(const ScreenWorld& world, double from) {
  Timeline out;
  for (auto [at, on] : world.InputTimeline())
    if (at > from + 1e-9) out.push_back({Frames(at - from), on});
  return out;
}
// The same changes, each within a frame of its expected one: two waits in a row may end a frame
// apart from one wait as long.
testing::AssertionResult SameTimeline(const Timeline& actual, const Timeline& expected) {
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i)
    same = actual[i].second == expected[i].second &&
           std::abs(actual[i].first - expected[i].first) <= 1;
  if (same) return testing::AssertionSuccess();
  auto text = [](const Timeline& timeline) {
    std::string out;
    for (auto [frame, on] : timeline)
      out += "(" + std::to_string(frame) + (on ? " on) " : " off) ");
    return out;
  };
  return testing::AssertionFailure()
         << "input changed " << text(actual) << "instead of " << text(expected);
}

// Where the tutorial's hand should point: below the centre of a rectangle, in its own space.
platform::core::Vector2 PointBelow(const std::shared_ptr<platform::core::GameObject>& object,
                                   float below) {
  auto rect = platform::ui::RectOf(object);
  auto area = rect->GetRect();
  return rect->TransformPoint({area.x + area.width / 2, area.y + area.height / 2 - below});
}

testing::AssertionResult HandAt(const ScreenWorld& world, platform::core::Vector2 expected) {
  auto hand = world.screen->_tutorial->hand;
  if (!hand->Owner()->ActiveSelf()) return testing::AssertionFailure() << "the hand is hidden";
  auto at = hand->Position();
  if (std::abs(at.x - expected.x) > 0.5f || std::abs(at.y - expected.y) > 0.5f)
    return testing::AssertionFailure()
           << "the hand is at (" << at.x << ", " << at.y << ") instead of (" << expected.x << ", "
           << expected.y << ")";
  return testing::AssertionSuccess();
}

// The keys that react now, as letters.
std::string ReactingKeys(const ScreenWorld& world) {
  std::string letters;
  for (const auto& key : world.screen->_keyboard->keyboardButtons)
    if (key->IsInteractable()) letters += key->Character();
  return letters;
}

TEST_F(GameScreenPlay, TheTutorialLevelIsPlayedToItsWinByTheLitKeysAndTheHand) {
  ScreenWorld world(*engine);
  ASSERT_TRUE(world.WaitForScreen());
  auto& screen = *world.screen;
  EXPECT_EQ(world.startScreens->shown, Strings{"game"});

  // The entry: no health and no booster on the tutorial, its introduction over the blocker,
  // which no tap ends.
  EXPECT_FALSE(screen._health->ActiveSelf());
  EXPECT_FALSE(world.BoosterShown());
  EXPECT_TRUE(screen._clueDescriptionText->Owner()->ActiveInHierarchy());
  EXPECT_EQ(screen._clueDescriptionText->Text(), "Uncover the hidden quote word by word.");
  world.Seconds(1);
  world.TapBlocker();
  EXPECT_TRUE(world.BlockerShown());
  EXPECT_NEAR(UntilPlayBegins(world), 2.0, 0.1);
  world.Seconds(0.6);
  EXPECT_FALSE(screen._clueDescriptionText->Owner()->ActiveInHierarchy());
  EXPECT_FALSE(world.BoosterShown());
  size_t eventsBefore = world.firebase->events.size();

  const Strings answers = {"CHATTER", "SHATTER",  "SPATTER", "SPATTERS",
                           "PATTERS", "PATTERNS", "PATTERN", "PATTER"};
  // Each step's start word as the newest row shows it, its masked letters in the tutorial's
  // colour; the rows before it have lost their colours.
  const Strings startWords = {"C<color=#1c73ffff>L</color>ATTER",
                              "CHATTER",
                              "S<color=#1c73ffff>H</color>ATTE<color=#1c73ffff>R</color>",
                              "SPATTER",
                              "SPATTERS",
                              "PATTE<color=#1c73ffff>R</color>S",
                              "PATTERNS",
                              "PAT<color=#1c73ffff>T</color>ER<color=#1c73ffff>N</color>"};
  Strings expectedWords = {"CLATTER"};
  for (size_t step = 0; step < answers.size(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    const std::string& answer = answers[step];
    Strings words = world.Words();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back(), startWords[step]);
    words.pop_back();
    Strings older(expectedWords.begin(), expectedWords.end() - 1);
    EXPECT_EQ(words, older);
    // The step's tip, and no other.
    for (size_t tip = 0; tip < screen._tutorial->tips.size(); ++tip)
      EXPECT_EQ(screen._tutorial->tips[tip]->ActiveSelf(), tip == step) << "tip " << tip;
    EXPECT_NE(CardText(world).find(step < 4 ? "Stage 1/2" : "Stage 2/2"), std::string::npos);

    for (size_t i = 0; i < answer.size(); ++i) {
      char letter = answer[i];
      auto key = world.Key(letter);
      // Only the lit key reacts (the first key of a letter, and the keyboard has one of each).
      ASSERT_EQ(ReactingKeys(world), std::string(1, letter)) << "letter " << i;
      EXPECT_TRUE(key->blueLight->ActiveSelf());
      EXPECT_EQ(screen._tutorial->Letter(), letter);
      EXPECT_TRUE(HandAt(world, PointBelow(key->Owner(), 50)));
      // A key that is off types nothing.
      char other = letter == 'Q' ? 'Z' : 'Q';
      world.TapKey(other);
      EXPECT_EQ(world.FieldText(), answer.substr(0, i));
      world.TapKey(letter);
      EXPECT_EQ(world.FieldText(), answer.substr(0, i + 1));
      EXPECT_FALSE(key->blueLight->ActiveSelf() && i + 1 == answer.size());
    }
    // The word is complete: every key is off and the hand points at the send button.
    EXPECT_EQ(ReactingKeys(world), "");
    EXPECT_TRUE(HandAt(world, PointBelow(world.SendButton(), 30)));
    // The step takes a while on the wall clock, as the tutorial's report shows.
    engine->ManualWall()->Advance(std::chrono::seconds(4 + step));
    world.TapSend();
    EXPECT_EQ(world.FieldText(), "");
    expectedWords.push_back(answer);
    // Input comes back 0.8 s after a step; a solved stage pauses 3 s before the next, without
    // the hand.
    if (step == 3) {
      world.Seconds(1);
      EXPECT_FALSE(screen._tutorial->hand->Owner()->ActiveSelf());
      EXPECT_EQ(ReactingKeys(world), "");
      world.Seconds(2.6);
    } else {
      world.Seconds(0.9);
    }
  }

  // The win: the last answer highlighted at the bottom, the hand gone, the win screen after
  // 2.5 s through the shell.
  EXPECT_EQ(world.Words(), (Strings{"CLATTER", "CHATTER", "SHATTER", "SPATTER", "SPATTERS",
                                    "PATTERS", "PATTERNS", "PATTERN", "PATTER"}));
  EXPECT_FALSE(screen._tutorial->hand->Owner()->ActiveSelf());
  for (const auto& tip : screen._tutorial->tips) EXPECT_FALSE(tip->ActiveSelf());
  EXPECT_FALSE(world.InputOn());
  EXPECT_TRUE(world.shell->calls.empty());
  world.Seconds(2.6);
  EXPECT_EQ(world.shell->calls, Strings{"win"});
  EXPECT_TRUE(world.InputOn());
  EXPECT_EQ(world.user->LevelIndex(), 2);

  // Each solved step is reported with its place in its stage and its seconds; the last step of
  // the first stage is not, and the win reports the last step.
  auto steps = world.firebase->Named("g_tutorial_step");
  ASSERT_EQ(steps.size(), 7u);
  const std::vector<int> order = {1, 2, 3, 1, 2, 3, 4};
  const std::vector<int> seconds = {4, 5, 6, 8, 9, 10, 11};
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("report " + std::to_string(i));
    const auto& params = steps[i].params;
    EXPECT_EQ(*params.Find("placement"), "install");
    EXPECT_EQ(*params.Find("step_order"), order[i]);
    EXPECT_EQ(*params.Find("success"), true);
    EXPECT_EQ(*params.Find("sec_count"), seconds[i]);
  }
  Strings events = EventsFrom(world, eventsBefore);
  std::erase_if(events, [](const std::string& name) {
    return name == "clue_start" || name == "clue_finish";
  });
  EXPECT_EQ(events, (Strings{"g_tutorial_step", "g_tutorial_step", "g_tutorial_step",
                             "g_tutorial_step", "g_tutorial_step", "g_tutorial_step",
                             "g_tutorial_step", "g_finish_level", "ua_finish_level_1_d0"}));
  EXPECT_TRUE(world.adPolicy->requests.empty());
}

TEST_F(GameScreenPlay, AQuoteLevelIsPlayedToItsWin) {
  ScreenWorldOptions options;
  options.levelIndex = 2;
  ScreenWorld world(*engine, std::move(options));
  EXPECT_EQ(world.startScreens->shown, Strings{"lobby"});
  size_t eventsBefore = world.firebase->events.size();
  world.PlayFromLobby();
  ASSERT_TRUE(world.WaitForScreen());
  auto& screen = *world.screen;
  EXPECT_TRUE(screen._health->ActiveSelf());
  // A tap ends the blocker early off the tutorial level.
  world.Seconds(1);
  world.TapBlocker();
  EXPECT_FALSE(world.BlockerShown());
  world.Seconds(0.7);
  EXPECT_TRUE(world.BoosterShown());
  EXPECT_EQ(world.Words(), Strings{"WELL"});
  EXPECT_EQ(world.Checkmarks(), std::vector<bool>{false});
  EXPECT_EQ(CardText(world),
            "Clue 1/2 | Stage 1/2 | Change one letter: it stands between two rooms");
  auto waves = screen._inputPanel->wavesAnimator->Owner();

  // Typing stops one letter past the answer's length; the send waves play at its length.
  world.TypeWord("WAL");
  EXPECT_EQ(world.FieldText(), "WAL");
  EXPECT_EQ(world.Counter(), "3");
  EXPECT_FALSE(waves->ActiveSelf());
  world.TypeWord("LSX");
  EXPECT_EQ(world.FieldText(), "WALLS");
  EXPECT_FALSE(waves->ActiveSelf());
  world.TapObject(screen._keyboard->backspaceButton->Owner());
  EXPECT_EQ(world.FieldText(), "WALL");
  EXPECT_EQ(world.Counter(), "4");
  EXPECT_TRUE(waves->ActiveSelf());
  world.ClearInputTimeline();
  double solved = world.Now();
  world.TapSend();
  EXPECT_EQ(world.FieldText(), "");
  EXPECT_EQ(world.Counter(), "0");
  EXPECT_EQ(world.Words(), (Strings{"WELL", "WALL"}));
  EXPECT_EQ(world.Checkmarks(), (std::vector<bool>{false, true}));
  EXPECT_EQ(CardText(world), "Clue 2/2 | Stage 1/2 | Change one letter: a long, loud cry");
  world.Seconds(0.9);

  // The stage's last step: the solved word highlighted, the booster gone for the pause, the
  // next stage's card after 3 s and the booster back; taps work again after 0.8 s.
  world.TypeWord("WAIL");
  double stageSolved = world.Now();
  world.TapSend();
  EXPECT_EQ(world.Words(), (Strings{"WELL", "WALL", "WAIL"}));
  world.Seconds(0.5);
  EXPECT_FALSE(world.BoosterShown());
  EXPECT_EQ(screen._cluesInfoSetter->CurrentClueView(), screen._cluesInfoSetter->initClueView);
  world.Seconds(2.6);
  EXPECT_EQ(CardText(world),
            "Clue 1/2 | Stage 2/2 | Change one letter: a ship catches the wind in it");
  world.Seconds(0.5);
  EXPECT_TRUE(world.BoosterShown());

  // The booster fills the answer; sending takes what the field shows.
  int boosters = world.user->BoostersCount();
  world.TapBooster();
  EXPECT_EQ(world.FieldText(), "SAIL");
  EXPECT_EQ(world.user->BoostersCount(), boosters - 1);
  double filled = world.Now();
  world.TapSend();
  EXPECT_EQ(world.Words(), (Strings{"WELL", "WALL", "WAIL", "SAIL"}));
  world.Seconds(0.9);

  world.TypeWord("SAID");
  double won = world.Now();
  world.TapSend();
  EXPECT_EQ(world.Words(), (Strings{"WELL", "WALL", "WAIL", "SAIL", "SAID"}));
  EXPECT_EQ(world.Checkmarks().back(), true);
  world.Seconds(3.6);
  EXPECT_EQ(world.shell->calls, Strings{"win"});
  EXPECT_EQ(world.user->LevelIndex(), 3);
  // Below the interstitials' least level, nothing is asked of the ad policy; the rate-us policy
  // answers that it is too early, which the screen writes down.
  EXPECT_EQ(*world.journal, Strings{"win"});
  EXPECT_TRUE(log->Contains(platform::core::LogLevel::Info,
                            "RateUsPopup not showed with message <rate_us_fail_min_level { "
                            "levels_completed = 2, min_level_show = 5 }>."));

  // Input goes off at each send and comes back 0.8 s later, through the stage pause too; at the
  // win it goes off with the event and comes back when the win screen opens. The send lands at
  // the release, the second frame of a tap.
  auto at = [&](double moment, double after) { return Frames(moment - solved + after) + 2; };
  EXPECT_TRUE(SameTimeline(InputChanges(world, solved), (Timeline{{at(solved, 0), false},
                                                                  {at(solved, 0.8), true},
                                                                  {at(stageSolved, 0), false},
                                                                  {at(stageSolved, 0.8), true},
                                                                  {at(filled, 0), false},
                                                                  {at(filled, 0.8), true},
                                                                  {at(won, 0), false},
                                                                  {at(won, 2.5), true}})));

  EXPECT_EQ(EventsFrom(world, eventsBefore),
            (Strings{"g_start_level", "clue_finish", "clue_start", "clue_finish", "clue_start",
                     "booster_used", "clue_finish", "clue_start", "clue_finish", "g_finish_level",
                     "ua_finish_level_1_d0"}));
}

TEST_F(GameScreenPlay, ADecodeLevelIsPlayedToItsWinThroughARevertAndAWrongAnswer) {
  ScreenWorldOptions options;
  options.levelIndex = 5;
  ScreenWorld world(*engine, std::move(options));
  size_t eventsBefore = world.firebase->events.size();
  world.PlayFromLobby();
  ASSERT_TRUE(world.WaitForScreen());
  auto& screen = *world.screen;
  EXPECT_NEAR(UntilPlayBegins(world), 3.0, 0.1);
  world.Seconds(0.7);
  EXPECT_EQ(world.Words(), Strings{"DOME"});
  EXPECT_EQ(CardText(world), "Clue 1/2 | Stage 1/2 | Change one letter: a ten-cent coin");

  // A revert takes back the last letter; typing goes on at the caret.
  world.TypeWord("DIMX");
  world.TapObject(screen._keyboard->reverseButton->Owner());
  EXPECT_EQ(world.FieldText(), "DIM");
  EXPECT_EQ(screen._inputField->StringPosition(), 3);
  world.TapKey('E');
  EXPECT_EQ(world.FieldText(), "DIME");
  world.TapSend();
  world.Seconds(0.9);
  world.TypeWord("TIME");
  world.TapSend();
  world.Seconds(3.6);
  EXPECT_EQ(CardText(world),
            "Clue 1/5 | Stage 2/2 | Change one letter: a small green citrus fruit");
  for (const char* answer : {"LIME", "LIVE"}) {
    world.TypeWord(answer);
    world.TapSend();
    world.Seconds(0.9);
  }

  // A wrong answer costs a point of health and keeps the attempt in the field, its wrong
  // letters marked.
  EXPECT_EQ(screen._health->GetComponentInChildren<platform::ui::Label>()->Text(), "3");
  world.TypeWord("LIVRE");
  world.TapSend();
  EXPECT_EQ(world.FieldText(), "LIV<color=#e13939ff>R</color><color=#e13939ff>E</color>");
  EXPECT_EQ(world.level->LevelField().CurrentFieldValue, world.FieldText());
  EXPECT_EQ(screen._health->GetComponentInChildren<platform::ui::Label>()->Text(), "2");
  world.Seconds(0.9);
  world.TapObject(screen._keyboard->backspaceButton->Owner());
  EXPECT_EQ(world.FieldText(), "LIVR");
  world.TapObject(screen._keyboard->backspaceButton->Owner());
  world.TypeWord("ER");
  EXPECT_EQ(world.FieldText(), "LIVER");
  world.TapSend();
  world.Seconds(0.9);
  world.TypeWord("LEVER");
  world.TapSend();
  world.Seconds(0.9);
  world.TypeWord("NEVER");
  world.TapSend();
  EXPECT_EQ(world.Words(),
            (Strings{"DOME", "DIME", "TIME", "LIME", "LIVE", "LIVER", "LEVER", "NEVER"}));
  world.Seconds(3.6);

  // Level 5 is past the least level of the interstitial before the win screen: it is asked for
  // once the win screen has opened.
  EXPECT_EQ(*world.journal, (Strings{"win", "inter:before_win_screen"}));
  EXPECT_EQ(world.user->LevelIndex(), 6);
  EXPECT_EQ(EventsFrom(world, eventsBefore),
            (Strings{"g_start_level", "clue_finish", "clue_start", "clue_finish", "clue_start",
                     "clue_finish", "clue_start", "clue_finish", "clue_start", "clue_finish",
                     "clue_start", "clue_finish", "clue_start", "clue_finish", "g_finish_level",
                     "ua_finish_level_1_d0"}));
  auto finish = world.firebase->Named("g_finish_level");
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(finish[0].params.Find("mistakes_clue_number")->Text(), "[3]");
}

TEST_F(GameScreenPlay, ARiddleLevelIsPlayedToItsWinWithAHint) {
  ScreenWorldOptions options;
  options.levelIndex = 3;
  ScreenWorld world(*engine, std::move(options));
  world.PlayFromLobby();
  ASSERT_TRUE(world.WaitForScreen());
  auto& screen = *world.screen;
  world.Seconds(0.5);
  world.TapBlocker();
  world.Seconds(0.7);
  // A riddle starts from an empty field with nothing solved.
  EXPECT_EQ(world.Words(), Strings{});
  EXPECT_EQ(world.FieldText(), "");
  auto card = screen._cluesInfoSetter->CurrentClueView();
  EXPECT_EQ(card->title->Text(), "Solve the riddle");
  EXPECT_EQ(card->description->Text(),
            "I have a face and two hands, but I cannot smile or clap. I tell you something all "
            "day long. What am I?");

  // The booster opens the stage's hints, one more of them for one booster.
  int boosters = world.user->BoostersCount();
  world.TapBooster();
  world.Step(2);
  EXPECT_TRUE(world.ui->IsScreenShown<game_screen::widgets::HintPopup>());
  EXPECT_EQ(world.user->BoostersCount(), boosters - 1);
  world.ui->HideScreen<game_screen::widgets::HintPopup>(false);
  world.Step();

  world.TypeWord("CLOCK");
  world.TapSend();
  EXPECT_EQ(world.Words(), Strings{"CLOCK"});
  world.Seconds(3.6);
  EXPECT_EQ(screen._cluesInfoSetter->CurrentClueView()->description->Text(),
            "You have to break me before you can use me. What am I?");
  world.TypeWord("EGG");
  world.TapSend();
  EXPECT_EQ(world.Words(), (Strings{"CLOCK", "EGG"}));
  world.Seconds(3.6);
  EXPECT_EQ(world.shell->calls, Strings{"win"});
  EXPECT_EQ(world.user->LevelIndex(), 4);
  EXPECT_EQ(world.firebase->Named("booster_used").size(), 1u);
}

TEST_F(GameScreenPlay, PlayResumedPastTheFirstStepListsTheAnswersBeforeTheStartWord) {
  struct Case {
    int stage, step;
    Strings words;
    std::vector<bool> checkmarks;
  };
  // Level 5: DOME, then DIME and TIME, then LIME, LIVE, LIVER, LEVER and NEVER.
  for (const Case& c :
       {Case{2, 0, {"DOME", "DIME", "TIME"}, {true, true, false}},
        Case{2, 2, {"DOME", "DIME", "TIME", "LIME", "LIVE"}, {true, true, true, true, true}},
        Case{1, 1, {"DOME", "DIME"}, {true, true}}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ", step " + std::to_string(c.step));
    testing_support::TempDir folder;
    engine->App().persistent_data_path = folder.Str();
    ScreenWorldOptions options;
    options.levelIndex = 5;
    options.beforeScene = [&c](platform::di::Container& root) {
      auto user = root.Resolve<game::user_progress::IUserProgressService>();
      user->UpdateLevelStage(c.stage);
      user->UpdateLevelStep(c.step);
      user->UpdatePlayerHealth(2);
    };
    ScreenWorld world(*engine, std::move(options));
    world.PlayFromLobby();
    ASSERT_TRUE(world.WaitForScreen());
    world.Seconds(3.6);
    EXPECT_EQ(world.Words(), c.words);
    EXPECT_EQ(world.Checkmarks(), c.checkmarks);
    EXPECT_EQ(world.screen->LimitChars(),
              static_cast<int>(world.level->LevelField().TargetFieldValue.size()) + 1);
    world.ui->HideScreen<GameScreenKeyboardInput>(false);
    world.Step();
  }
}

}  // namespace
}  // namespace screen_testing
