// The keyboard input mode: idle in every mode but "keyboard" (and safe to call then), the
// revert history across typing and solved steps, an empty send, and its disposal.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/engine_fixture.hpp"
#include "support/play_world.hpp"

namespace {

using platform::core::LogLevel;
using play_test::EventLog;
using play_test::PlayWorld;
using play_test::ScreenDriver;
using play_test::WorldOptions;
using Names = std::vector<std::string>;

class KeyboardMode : public testing_support::EngineTest {
 protected:
  // The screen drives the world and the world reports to the event log, so each goes before what
  // it depends on.
  ~KeyboardMode() override {
    screen.reset();
    world.reset();
    events.reset();
  }

  void Launch(WorldOptions options = {}) {
    screen.reset();
    world.reset();
    events = std::make_unique<EventLog>();
    // The log is attached while the world is being built, so it exists before the set-up's events.
    // Taking them right away leaves each test with only the events it causes itself.
    world = std::make_unique<PlayWorld>(std::move(options),
                                        [this](PlayWorld& w) { events->Attach(w); });
    events->Take();
  }
  void LaunchWithScreen() {
    Launch();
    // The driver works on the world just built. The events of beginning play are dropped as well.
    screen = std::make_unique<ScreenDriver>(*world);
    screen->BeginPlay();
    events->Take();
  }

  std::unique_ptr<EventLog> events;
  std::unique_ptr<PlayWorld> world;
  std::unique_ptr<ScreenDriver> screen;
};

TEST_F(KeyboardMode, IdleOutsideTheKeyboardMode) {
  struct Case {
    const char* mode;
    bool withRecord;
  };
  // The mode has to match exactly: a capital letter or a trailing space is enough to keep the
  // keyboard idle. The last case has the right text but no record, and it alone logs the warning.
  for (const Case& c : {Case{"classic", true}, Case{"Keyboard", true}, Case{"keyboard ", true},
                        Case{"", true}, Case{"keyboard", false}}) {
    SCOPED_TRACE(std::string("mode \"") + c.mode + "\", record " + (c.withRecord ? "yes" : "no"));
    log->Clear();
    WorldOptions options;
    options.gameMode = c.mode;
    options.withGameMode = c.withRecord;
    Launch(options);
    EXPECT_FALSE(world->keyboard->IsActive());
    EXPECT_EQ(
        log->Contains(LogLevel::Warning, "Game mode settings are missing; the keyboard stays idle"),
        !c.withRecord);
    // The set-up's start text stays: nothing clears the field.
    EXPECT_EQ(world->Field().CurrentFieldValue, "cat");

    world->Type("cot");
    world->Backspace();
    world->Revert();
    world->Send();
    // The screen's calls after an edit are safe and change nothing.
    world->keyboard->UpdateDataAfterAddedLetter();
    world->keyboard->UpdateDataAfterRemovedLetter();
    EXPECT_EQ(events->Take(), Names{});
    EXPECT_EQ(world->keyboard->History(), std::vector<std::string>{});
    EXPECT_EQ(world->level->CurrentStepIndex(), 0);
  }
}

TEST_F(KeyboardMode, RevertUndoesOneEditAtATime) {
  LaunchWithScreen();
  world->Type("cot");
  // Each entry is the field right after a letter went in: the newest letter as typed, the earlier
  // ones already in upper case.
  EXPECT_EQ(world->keyboard->History(), (std::vector<std::string>{"c", "Co", "COt"}));
  events->Take();

  world->Revert();
  // One revert takes off one letter, so "COt" becomes "CO" and the caret goes back from 3 to 2.
  EXPECT_EQ(events->Take(), (Names{"Keyboard.OnLetterRevert", "Keyboard.DecreaseCaretPosition",
                                   "OnChangeLevelField"}));
  EXPECT_EQ(screen->Shown(), "CO");
  EXPECT_EQ(screen->Caret(), 2);

  world->Revert();
  world->Revert();
  EXPECT_EQ(world->Field().CurrentFieldValue, "");
  events->Take();
  // Nothing left to undo.
  world->Revert();
  // The press is still reported, but without caret or field events, since there is no earlier
  // state to return to.
  EXPECT_EQ(events->Take(), Names{"Keyboard.OnLetterRevert"});
  EXPECT_EQ(world->Field().CurrentFieldValue, "");
}

TEST_F(KeyboardMode, RevertAfterASolvedStepBringsBackTheSolvedAnswer) {
  LaunchWithScreen();
  world->Type("cot");
  world->Send();
  ASSERT_EQ(world->level->CurrentStepIndex(), 1);
  // Solving the step replaces the entries of the single letters with one for the whole answer,
  // while the field is emptied for the next step.
  EXPECT_EQ(world->keyboard->History(), std::vector<std::string>{"cot"});
  EXPECT_EQ(world->Field().CurrentFieldValue, "");

  world->Type("d");
  events->Take();
  world->Revert();
  // Going from "d" back to "cot" makes the text longer, so this revert moves the caret forward.
  // The next one empties the field and moves it back.
  EXPECT_EQ(events->Take(), (Names{"Keyboard.OnLetterRevert", "Keyboard.IncreaseCaretPosition",
                                   "OnChangeLevelField"}));
  EXPECT_EQ(world->Field().CurrentFieldValue, "cot");
  world->Revert();
  EXPECT_EQ(events->Take(), (Names{"Keyboard.OnLetterRevert", "Keyboard.DecreaseCaretPosition",
                                   "OnChangeLevelField"}));
  EXPECT_EQ(world->Field().CurrentFieldValue, "");
}

TEST_F(KeyboardMode, SendingAnEmptyFieldIsNotJudged) {
  LaunchWithScreen();
  world->Send();
  // The send is reported, but no verdict follows it and the health stays at 3, so an empty answer
  // costs nothing.
  EXPECT_EQ(events->Take(), Names{"Keyboard.OnLetterValidate"});
  EXPECT_EQ(world->level->PlayerHealth().Value(), 3);
}

TEST_F(KeyboardMode, DisposalEndsTheLevelSubscriptionsOnly) {
  Launch();
  world->keyboard->Dispose();
  // Starting the level again is what would make a subscribed keyboard clear the field.
  world->game->StartActualLevel();
  // The set-up's start text is no longer cleared...
  EXPECT_EQ(world->Field().CurrentFieldValue, "cat");
  events->Take();
  // ...while the keyboard's signals still arrive for the rest of the run.
  world->Type("a");
  // This test launches without a screen, and the letter event is the only one expected.
  EXPECT_EQ(events->Take(), Names{"Keyboard.OnLetterAdded"});
}

}  // namespace
