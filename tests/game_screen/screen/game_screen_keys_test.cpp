// The game screen played from the physical keyboard: SDL key events handed to the window,
// several in a frame, reach the answer field in the order typed under every rule of the
// on-screen keys (the letter limit, the tutorial's locks, the entry blocker, the stage and win
// pauses); a held Backspace deletes letter after letter on the manual clock while held letters
// do not repeat. Screenshots show a key's bubble while its key or the mouse's press holds it and
// none once it is let go.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"
#include "support/game_screen/screen_world.hpp"
#include "support/game_screen/widget_world.hpp"
#include "support/screenshots.hpp"

namespace screen_testing {
namespace {

using game_screen_testing::Near;
using platform::render::Screenshot;
using Events = std::vector<SDL_Event>;

SDL_Event Key(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}
// Each letter down and up, as typed; upper-case letters with Shift.
Events Typed(const std::string& letters) {
  Events events;
  for (char c : letters) {
    bool upper = c >= 'A' && c <= 'Z';
    SDL_Keycode sym = upper ? c - 'A' + 'a' : c;
    events.push_back(Key(sym, true, upper ? KMOD_LSHIFT : KMOD_NONE));
    events.push_back(Key(sym, false));
  }
  return events;
}
Events Pressed(SDL_Keycode sym) {
  return {Key(sym, true), Key(sym, false)};
}
Events operator+(Events a, const Events& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class GameScreenKeys : public testing_support::EngineTest {
 protected:
  std::unique_ptr<ScreenWorld> Open(int levelIndex) {
    ScreenWorldOptions options;
    std::string error;
    options.window = testing_support::OpenOffscreenWindow(&error);
    EXPECT_NE(options.window, nullptr) << error;
    options.levelIndex = levelIndex;
    auto world = std::make_unique<ScreenWorld>(*engine, std::move(options));
    if (levelIndex > 1) world->PlayFromLobby();
    EXPECT_TRUE(world->WaitForScreen());
    // Once the clue panel has laid itself out, a frame after the screen was made.
    world->Seconds(0.3);
    return world;
  }
  std::unique_ptr<ScreenWorld> Play(int levelIndex) {
    auto world = Open(levelIndex);
    world->TapBlocker();
    world->Seconds(0.7);
    return world;
  }
  // The events as the window takes them before one frame, then that frame.
  static void Frame(ScreenWorld& world, const Events& events) {
    for (const auto& event : events)
      world.window->HandleEvent(event, platform::core::Engine::Current());
    world.Step();
  }
  static void StepUntilInputOn(ScreenWorld& world) {
    for (int i = 0; i < 600 && !world.InputOn(); ++i) world.Step();
    ASSERT_TRUE(world.InputOn());
  }
};

TEST_F(GameScreenKeys, KeysTypedWithinOneFrameAllReachTheFieldInOrderUpToItsLimit) {
  auto world = Play(2);
  // Overlapping presses in one frame: the second key goes down, and comes up, before the first
  // comes up.
  Frame(*world, {Key(SDLK_w, true), Key(SDLK_a, true, KMOD_CAPS), Key(SDLK_a, false),
                 Key(SDLK_l, true), Key(SDLK_w, false), Key(SDLK_l, false)});
  EXPECT_EQ(world->FieldText(), "WAL");
  Frame(*world, Typed("lXY"));
  // The answer WALL takes one letter more than its length, and no more.
  EXPECT_EQ(world->FieldText(), "WALLX");
  EXPECT_EQ(world->Counter(), "5");
  // Keys without a key on screen, and Ctrl with a letter, change nothing.
  Frame(*world, Pressed(SDLK_SPACE) + Pressed(SDLK_1) + Pressed(SDLK_ESCAPE) +
                    Events{Key(SDLK_a, true, KMOD_LCTRL), Key(SDLK_a, false)});
  EXPECT_EQ(world->FieldText(), "WALLX");
  // Backspace; Ctrl+Z reverts that deletion, and once more the letter before it.
  Frame(*world, Pressed(SDLK_BACKSPACE));
  EXPECT_EQ(world->FieldText(), "WALL");
  const Events revert = {Key(SDLK_z, true, KMOD_LCTRL), Key(SDLK_z, false, KMOD_LCTRL)};
  Frame(*world, revert);
  EXPECT_EQ(world->FieldText(), "WALLX");
  // The caret after the restored X, as before the deletion.
  EXPECT_EQ(world->screen->_inputField->StringPosition(), 5);
  Frame(*world, revert);
  EXPECT_EQ(world->FieldText(), "WALL");
  // Enter sends the answer.
  Frame(*world, Pressed(SDLK_RETURN));
  EXPECT_EQ(world->FieldText(), "");
  ASSERT_FALSE(world->Words().empty());
  EXPECT_EQ(world->Words().back(), "WALL");
  // The next step from the keypad's Enter.
  StepUntilInputOn(*world);
  Frame(*world, Typed("wail") + Pressed(SDLK_KP_ENTER));
  EXPECT_EQ(world->Words().back(), "WAIL");
}

TEST_F(GameScreenKeys, AHeldBackspaceDeletesLetterAfterLetterWhileHeldLettersDoNotRepeat) {
  auto world = Play(2);
  // The system repeats a held key every frame here; none of its repeats is a press.
  Frame(*world, {Key(SDLK_w, true)});
  for (int i = 0; i < 60; ++i) Frame(*world, {Key(SDLK_w, true, KMOD_NONE, /*repeat=*/true)});
  Frame(*world, {Key(SDLK_w, false)});
  Frame(*world, Typed("ALL"));
  EXPECT_EQ(world->FieldText(), "WALL");

  Frame(*world, {Key(SDLK_BACKSPACE, true)});
  EXPECT_EQ(world->FieldText(), "WAL");
  auto held = [&](double seconds) {
    double until = world->Now() + seconds;
    while (world->Now() < until - 1e-9)
      Frame(*world, {Key(SDLK_BACKSPACE, true, KMOD_NONE, /*repeat=*/true)});
  };
  // The long press deletes once the key has been held past 0.8 s, then every 0.1 s or so.
  held(0.75);
  EXPECT_EQ(world->FieldText(), "WAL");
  held(0.1);
  EXPECT_EQ(world->FieldText(), "WA");
  held(0.12);
  EXPECT_EQ(world->FieldText(), "W");
  Frame(*world, {Key(SDLK_BACKSPACE, false)});
  world->Seconds(1);
  EXPECT_EQ(world->FieldText(), "W");
}

TEST_F(GameScreenKeys, TheTutorialTakesOnlyItsLitKeyAndItsWordIsSentWithEnter) {
  auto world = Open(1);
  // Under the entry blocker nothing is typed.
  ASSERT_TRUE(world->BlockerShown());
  Frame(*world, Typed("C") + Pressed(SDLK_RETURN));
  EXPECT_EQ(world->FieldText(), "");
  for (int i = 0; i < 600 && world->BlockerShown(); ++i) world->Step();
  world->Seconds(0.6);
  // The first play step of the shipped tutorial level is CHATTER.

  // Switched-off keys ignore typing, the lit one types and lights the next, in the same frame.
  Frame(*world, Typed("QZ") + Typed("CHA") + Typed("X"));
  EXPECT_EQ(world->FieldText(), "CHA");
  // The keyboard's backspace and revert keys are off, and a held backspace deletes nothing.
  Frame(*world,
        Pressed(SDLK_BACKSPACE) + Events{Key(SDLK_z, true, KMOD_LCTRL), Key(SDLK_z, false)});
  Frame(*world, {Key(SDLK_BACKSPACE, true)});
  world->Seconds(1.2);
  Frame(*world, {Key(SDLK_BACKSPACE, false)});
  EXPECT_EQ(world->FieldText(), "CHA");
  Frame(*world, Typed("TTER"));
  EXPECT_EQ(world->FieldText(), "CHATTER");
  // With the keyboard's send key off, Enter presses the send button beside the field, where
  // the tutorial's hand points.
  Frame(*world, Pressed(SDLK_RETURN));
  EXPECT_EQ(world->FieldText(), "");
  EXPECT_EQ(world->Words().back(), "CHATTER");
}

TEST_F(GameScreenKeys, DuringTheStageAndWinPausesKeysTypeNothing) {
  auto world = Play(2);
  Frame(*world, Typed("WALL") + Pressed(SDLK_RETURN));
  StepUntilInputOn(*world);
  // The stage's last answer: input goes off for the stage's pause.
  Frame(*world, Typed("WAIL") + Pressed(SDLK_RETURN));
  world->Step(5);
  ASSERT_FALSE(world->InputOn());
  Frame(*world, Typed("SAIL") + Pressed(SDLK_BACKSPACE) + Pressed(SDLK_RETURN));
  EXPECT_EQ(world->FieldText(), "");
  StepUntilInputOn(*world);
  Frame(*world, Typed("SAIL") + Pressed(SDLK_RETURN));
  StepUntilInputOn(*world);
  // The level's last answer: the win's pause takes no keys either.
  Frame(*world, Typed("SAID") + Pressed(SDLK_RETURN));
  EXPECT_FALSE(world->InputOn());
  Frame(*world, Typed("SAID") + Pressed(SDLK_RETURN));
  EXPECT_EQ(world->FieldText(), "");
  world->Seconds(3);
  EXPECT_EQ(world->shell->calls, std::vector<std::string>{"win"});
}

// Whether the bubble of a middle-row key is up, read in the gap between the two top-row keys
// that its bubble spans: the bubble's face there, the background without it.
bool BubbleOver(ScreenWorld& world, const Screenshot& shot, char left, char right) {
  auto edges = [&](char letter) {
    return platform::ui::RectOf(world.Key(letter)->Owner())->GetWorldCorners();
  };
  float x = (edges(left)[2].x + edges(right)[0].x) / 2;
  // Below the bubble's large letter.
  float y = world.CentreOf(world.Key(left)->Owner()).y + 24;
  auto pixel = shot.At(static_cast<int>(x), static_cast<int>(y));
  bool card = Near(pixel, look::kLight.card);
  EXPECT_TRUE(card || Near(pixel, look::kLight.background)) << left << right;
  return card;
}
bool BubbleOverA(ScreenWorld& world, const Screenshot& shot) {
  return BubbleOver(world, shot, 'Q', 'W');
}
bool BubbleOverS(ScreenWorld& world, const Screenshot& shot) {
  return BubbleOver(world, shot, 'W', 'E');
}

TEST_F(GameScreenKeys, ABubbleShowsWhileItsKeyOrThePressIsHeldAndGoesAtTheRelease) {
  auto world = Play(2);
  Frame(*world, {Key(SDLK_a, true)});
  auto held = world->Shot();
  testing_support::SaveScreenshot(held, "game_screen", "game_screen_key_held_light");
  EXPECT_TRUE(BubbleOverA(*world, held));
  EXPECT_FALSE(BubbleOverS(*world, held));
  EXPECT_EQ(world->FieldText(), "A");
  Frame(*world, {Key(SDLK_a, false)});
  auto released = world->Shot();
  testing_support::SaveScreenshot(released, "game_screen", "game_screen_key_released_light");
  EXPECT_FALSE(BubbleOverA(*world, released));

  // The mouse pressed on A and slid to S: the bubble moves with it, and goes at the release.
  world->Pointer(world->CentreOf(world->Key('A')->Owner()), true);
  world->Pointer(world->CentreOf(world->Key('S')->Owner()), true);
  auto sliding = world->Shot();
  testing_support::SaveScreenshot(sliding, "game_screen", "game_screen_press_slid_light");
  EXPECT_FALSE(BubbleOverA(*world, sliding));
  EXPECT_TRUE(BubbleOverS(*world, sliding));
  world->Pointer(world->CentreOf(world->Key('S')->Owner()), false);
  auto lifted = world->Shot();
  testing_support::SaveScreenshot(lifted, "game_screen", "game_screen_press_lifted_light");
  EXPECT_FALSE(BubbleOverS(*world, lifted));
  EXPECT_EQ(world->FieldText(), "AS");
}

}  // namespace
}  // namespace screen_testing
