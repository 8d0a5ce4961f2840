// The physical keyboard on the on-screen keyboard's real widget tree: letters of either case
// type their keys in the order typed, shortcuts and keys without a key on screen type nothing,
// a held letter keeps its bubble up and types once, the command keys click at once and look
// pressed while held, and a key that a finger could not reach (switched off, input off, covered)
// ignores typing and lets go of a held press.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/input/i_ui_input_switch.hpp"
#include "game_screen/keyboard/keyboard.hpp"
#include "game_screen/keyboard/keyboard_template.hpp"
#include "game_screen/keyboard/physical_keyboard.hpp"
#include "support/game_screen/keyboard_world.hpp"

namespace game_screen_testing {
namespace {

using game::signals::GameplaySignals;
using game_screen::keyboard::Keyboard;
using game_screen::keyboard::KeyboardCharButton;
using platform::core::KeyEvent;
using platform::ui::Selectable;

KeyEvent Down(std::string key, unsigned modifiers = 0) {
  return {std::move(key), true, modifiers};
}
KeyEvent Up(std::string key) {
  return {std::move(key), false, 0};
}

class PhysicalKeys : public KeyboardWorld {
 protected:
  PhysicalKeys() {
    Start();
    MakeKeyboard();
  }
  // The events as one frame's keys, then that frame.
  void Keys(std::vector<KeyEvent> events) {
    for (auto& event : events) engine->KeyEvents().push_back(std::move(event));
    Step();
  }
  // A key pressed and released within one frame.
  void Type(const std::string& key, unsigned modifiers = 0) {
    Keys({Down(key, modifiers), Up(key)});
  }
  // A button over the whole screen, above the keyboard, as a popup's would be; it counts its
  // clicks.
  std::shared_ptr<GameObject> Cover() {
    auto cover = platform::ui::CreateUiObject("Cover", root);
    platform::ui::RectOf(cover)->Stretch();
    cover->AddComponent<platform::ui::Image>();
    subscriptions.push_back(cover->AddComponent<platform::ui::Button>()->OnClick().Subscribe(
        [this] { ++coverClicks; }));
    return cover;
  }

  int coverClicks = 0;
};

TEST_F(PhysicalKeys, LettersOfEitherCaseTypeTheirKeysInTheOrderTyped) {
  // Overlapping presses, as fast typing makes them, all in one frame: each letter types as its
  // key goes down, whichever key comes up first.
  Keys({Down("h"), Down("E", KeyEvent::kShift), Up("E"), Down("L"), Up("h"), Up("L"), Down("l"),
        Up("l"), Down("O"), Up("O")});
  EXPECT_EQ(typed, "HELLO");
  EXPECT_EQ(commands, "");
}

TEST_F(PhysicalKeys, ShortcutsAndKeysWithoutAKeyOnScreenDoNothing) {
  struct Case {
    const char* key;
    unsigned modifiers;
  };
  const Case cases[] = {
      {"A", KeyEvent::kCtrl},
      {"B", KeyEvent::kAlt},
      {"C", KeyEvent::kGui},
      {"Z", KeyEvent::kCtrl | KeyEvent::kShift},
      {"Z", KeyEvent::kAlt},
      {"Backspace", KeyEvent::kCtrl},
      {"Return", KeyEvent::kAlt},
      {"1", 0},
      {"Space", 0},
      {"F5", 0},
      {"Escape", 0},
      {"Tab", 0},
      {"AB", 0},
      {"", 0},
      {"\xC3\x84", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " with " + std::to_string(c.modifiers));
    Type(c.key, c.modifiers);
    EXPECT_EQ(typed, "");
    EXPECT_EQ(commands, "");
  }
}

TEST_F(PhysicalKeys, AHeldLetterTypesOnceAndKeepsItsBubbleUntilItComesUp) {
  Keys({Down("F")});
  EXPECT_EQ(typed, "F");
  EXPECT_TRUE(Bubble('F'));
  Step(40);
  // A stray second press of a key still down is not a new press.
  Keys({Down("F")});
  EXPECT_EQ(typed, "F");
  EXPECT_TRUE(Bubble('F'));
  // Another key meanwhile has its own bubble and goes on its own.
  Keys({Down("J")});
  EXPECT_TRUE(Bubble('F'));
  EXPECT_TRUE(Bubble('J'));
  // The bubbles stand over the top row's keys, which still take their letters.
  Type("R");
  Type("U");
  EXPECT_EQ(typed, "FJRU");
  Keys({Up("F")});
  EXPECT_FALSE(Bubble('F'));
  EXPECT_TRUE(Bubble('J'));
  Keys({Up("J")});
  EXPECT_FALSE(Bubble('J'));
  // A release of a key that was never pressed changes nothing.
  Keys({Up("K")});
  EXPECT_EQ(typed, "FJRU");
}

TEST_F(PhysicalKeys, CommandKeysClickAtOnceAndLookPressedWhileHeld) {
  struct Case {
    const char* key;
    unsigned modifiers;
    std::shared_ptr<platform::ui::Button> button;
    const char* command;
  };
  const Case cases[] = {
      {"Return", 0, keyboard->validateButton, "send "},
      {"Keypad Enter", 0, keyboard->validateButton, "send "},
      {"Return", KeyEvent::kShift, keyboard->validateButton, "send "},
      {"Backspace", 0, keyboard->backspaceButton, "backspace "},
      {"Z", KeyEvent::kCtrl, keyboard->reverseButton, "revert "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    commands.clear();
    Keys({Down(c.key, c.modifiers)});
    EXPECT_EQ(commands, c.command);
    EXPECT_EQ(c.button->CurrentState(), Selectable::SelectionState::Pressed);
    Step(20);
    EXPECT_EQ(commands, c.command);
    Keys({Up(c.key)});
    EXPECT_EQ(c.button->CurrentState(), Selectable::SelectionState::Normal);
    EXPECT_EQ(commands, c.command);
  }
  EXPECT_EQ(typed, "");
}

TEST_F(PhysicalKeys, KeysSwitchedOffIgnoreTypingAsTheyIgnoreClicks) {
  // The tutorial's state: one letter lit, every other key and the command keys off.
  keyboard->DisableAllButtons();
  keyboard->EnableButton('C');
  for (const char* key : {"Q", "A", "Return", "Backspace"}) Type(key);
  Type("Z", KeyEvent::kCtrl);
  EXPECT_EQ(typed, "");
  EXPECT_EQ(commands, "");
  EXPECT_FALSE(Bubble('Q'));
  Type("C");
  EXPECT_EQ(typed, "C");
  keyboard->EnableAllButtons();
  Keys({Down("Q"), Up("Q"), Down("Return"), Up("Return")});
  EXPECT_EQ(typed, "CQ");
  EXPECT_EQ(commands, "send ");
}

TEST_F(PhysicalKeys, WithInputOffOrTheKeyboardCoveredKeysPressNothingAtAll) {
  auto input = container->Resolve<foundation::input::IUiInputSwitch>();
  input->DisableInput();
  Type("A");
  Type("Return");
  input->EnableInput();
  Step();
  auto cover = Cover();
  Step();
  Type("S");
  Type("Backspace");
  Type("Return");
  Type("Z", KeyEvent::kCtrl);
  EXPECT_EQ(typed, "");
  EXPECT_EQ(commands, "");
  // Nor do the keys press what covers their keys.
  EXPECT_EQ(coverClicks, 0);
  GameObject::Destroy(cover);
  Step();
  Type("D");
  EXPECT_EQ(typed, "D");
}

TEST_F(PhysicalKeys, AHeldKeyLetsGoWhenInputGoesOffOrSomethingCoversIt) {
  auto input = container->Resolve<foundation::input::IUiInputSwitch>();
  Keys({Down("G"), Down("Backspace")});
  EXPECT_TRUE(Bubble('G'));
  input->DisableInput();
  Step();
  EXPECT_FALSE(Bubble('G'));
  EXPECT_EQ(keyboard->backspaceButton->CurrentState(), Selectable::SelectionState::Normal);
  // Held across the switch, the keys are no new presses; their releases do nothing.
  input->EnableInput();
  Step(2);
  Keys({Up("G"), Up("Backspace")});
  EXPECT_EQ(typed, "G");
  EXPECT_EQ(commands, "backspace ");

  Keys({Down("H"), Down("Return")});
  auto cover = Cover();
  Step();
  EXPECT_FALSE(Bubble('H'));
  EXPECT_EQ(keyboard->validateButton->CurrentState(), Selectable::SelectionState::Normal);
  GameObject::Destroy(cover);
  Step();
  Keys({Up("H"), Up("Return")});
  EXPECT_EQ(typed, "GH");
  EXPECT_EQ(commands, "backspace send ");
  EXPECT_FALSE(Bubble('H'));
}

}  // namespace
}  // namespace game_screen_testing
