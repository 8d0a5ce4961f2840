// The caret after a revert on the game screen, played by pointer presses on the real keys and
// the field: a revert that brings back a longer text moves the caret one place on within that
// text, one that brings back a shorter text one place back, so that the next key goes in where
// it went before the undone edit. A screenshot shows the panel's own caret after the restored
// letter.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/engine_fixture.hpp"
#include "support/game_screen/screen_world.hpp"
#include "support/game_screen/widget_world.hpp"
#include "support/screenshots.hpp"

namespace screen_testing {
namespace {

using game_screen_testing::Near;

class GameScreenRevert : public testing_support::EngineTest {
 protected:
  // Level 2, its first answer WALL (at most five letters in the field), play begun.
  std::unique_ptr<ScreenWorld> Play(bool drawn = false) {
    ScreenWorldOptions options;
    if (drawn) {
      std::string error;
      options.window = testing_support::OpenOffscreenWindow(&error);
      EXPECT_NE(options.window, nullptr) << error;
    }
    options.levelIndex = 2;
    auto world = std::make_unique<ScreenWorld>(*engine, std::move(options));
    world->PlayFromLobby();
    EXPECT_TRUE(world->WaitForScreen());
    // Once the clue panel has laid itself out, a frame after the screen was made.
    world->Seconds(0.3);
    world->TapBlocker();
    world->Seconds(0.7);
    return world;
  }

  // Plays the moves: a capital taps its key, '<' the backspace key, '^' the revert key, '>' the
  // send button (and waits for the next step), a digit taps the field before that letter.
  static void Moves(ScreenWorld& world, std::string_view moves) {
    auto& keyboard = *world.screen->_keyboard;
    for (char move : moves) {
      if (move == '<') {
        world.TapObject(keyboard.backspaceButton->Owner());
      } else if (move == '^') {
        world.TapObject(keyboard.reverseButton->Owner());
      } else if (move == '>') {
        world.TapSend();
        world.Seconds(0.9);
      } else if (move >= '0' && move <= '9') {
        world.Tap(world.FieldLetterEdge(move - '0'));
      } else {
        world.TapKey(move);
      }
    }
  }
};

TEST_F(GameScreenRevert, TheCaretMovesOnePlaceWithTheRevertInsideTheRestoredText) {
  struct Case {
    // Up to and with the revert.
    const char* moves;
    const char* restored;
    int caret;
    // The next key, and the field after it.
    char next;
    const char* after;
  };
  const Case cases[] = {
      // A deletion at the end undone: the caret stands after the restored last letter, so the
      // next backspace takes that letter again.
      {"WALLX<^", "WALLX", 5, '<', "WALL"},
      // Two deletions undone one after the other.
      {"WALLX<<^^", "WALLX", 5, '<', "WALL"},
      // A deletion inside the text undone: the caret stands after the restored letter.
      {"WALX2<^", "WALX", 2, 'L', "WALLX"},
      // A letter typed at the end undone.
      {"WAL^", "WA", 2, '<', "W"},
      // A letter typed inside the text undone: the caret stands where the letter went in.
      {"WLX1A^", "WLX", 1, 'A', "WALX"},
      // The first letter after a solved step undone brings back the solved answer; the caret
      // moves one place on from where it stood, as for any revert.
      {"WALL>W^", "WALL", 2, '<', "WLL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moves);
    auto world = Play();
    auto& screen = *world->screen;
    Moves(*world, c.moves);
    EXPECT_EQ(world->FieldText(), c.restored);
    EXPECT_EQ(world->level->LevelField().CurrentFieldValue, c.restored);
    EXPECT_EQ(screen._inputField->StringPosition(), c.caret);
    // The panel's own caret stands there too.
    EXPECT_FLOAT_EQ(screen._inputPanel->customCaret->AnchoredPosition().x,
                    screen._inputPanel->inputFieldCaretPosition->GetLocalCaretPosition(c.caret).x);
    Moves(*world, std::string(1, c.next));
    EXPECT_EQ(world->FieldText(), c.after);
  }
}

TEST_F(GameScreenRevert, TheDrawnCaretStandsAfterTheRestoredLastLetter) {
  auto world = Play(/*drawn=*/true);
  Moves(*world, "WALLX<^");
  auto shot = world->Shot();
  testing_support::SaveScreenshot(shot, "game_screen", "game_screen_revert_caret_light");
  auto& field = *world->screen->_inputPanel->inputFieldCaretPosition;
  auto label = field.TextComponent();
  const auto& layout = label->Layout();
  // A column of the text's height at a caret place, in window pixels: how many of its pixels
  // are in the caret's accent colour.
  auto accentAt = [&](int index) {
    auto local = field.GetLocalCaretPosition(index);
    auto bottom = label->GetRectTransform()->TransformPoint(local);
    local.y += layout.ascent - layout.descent;
    auto top = label->GetRectTransform()->TransformPoint(local);
    int height = platform::ui::Screen::Height();
    int count = 0;
    for (int x = static_cast<int>(bottom.x) - 2; x <= static_cast<int>(bottom.x) + 2; ++x)
      for (int y = height - static_cast<int>(top.y); y < height - static_cast<int>(bottom.y); ++y)
        if (Near(shot.At(x, y), look::kLight.accent, 30)) ++count;
    return count;
  };
  EXPECT_GT(accentAt(5), 10);
  // Not between the L and the X, one place short.
  EXPECT_EQ(accentAt(4), 0);
}

}  // namespace
}  // namespace screen_testing
