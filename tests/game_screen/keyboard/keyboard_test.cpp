// The on-screen keyboard driven by the mouse on the real widget tree: the zoom bubble on
// press, enter and exit, slide-to-select, keys switched off and on without a change of look,
// the tutorial glow, the command buttons, and a keyboard that finds its keys itself; then the
// keyboard drawn in both looks.

#include "game_screen/keyboard/keyboard.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game_screen/keyboard/keyboard_template.hpp"
#include "support/game_screen/keyboard_world.hpp"

namespace game_screen_testing {
namespace {

using game::signals::GameplaySignals;
using game_screen::keyboard::Keyboard;
using game_screen::keyboard::KeyboardButtonState;
using game_screen::keyboard::KeyboardCharButton;

class KeyboardKeys : public KeyboardWorld {
 protected:
  KeyboardKeys() {
    Start();
    MakeKeyboard();
  }
};

TEST_F(KeyboardKeys, TheTemplateCarriesTheThreeRowsAndTheBubblesKnowTheirLetters) {
  std::string letters;
  for (const auto& key : keyboard->keyboardButtons) letters += key->Character();
  EXPECT_EQ(letters, "QWERTYUIOPASDFGHJKLZXCVBNM");
  EXPECT_EQ(Key('Q')->zoomedCharacterPresenter->Text(), "Q");
  EXPECT_FALSE(Bubble('Q'));
  // Rows from the top of the keyboard band, keys 96 wide with 10 between them.
  auto q = At(Key('Q')), w = At(Key('W')), a = At(Key('A')), z = At(Key('Z'));
  EXPECT_NEAR(w.x - q.x, 106, 0.5);
  EXPECT_NEAR(a.y - q.y, 150, 0.5);
  EXPECT_NEAR(z.y - a.y, 150, 0.5);
  EXPECT_GT(q.y - 70, 1290);
  EXPECT_LT(z.y + 70, 1880);
}

TEST_F(KeyboardKeys, SlidingFromOneKeyToAnotherTypesTheKeyUnderTheFinger) {
  Press('A');
  EXPECT_TRUE(Bubble('A'));
  MoveTo('S');
  EXPECT_FALSE(Bubble('A'));
  EXPECT_TRUE(Bubble('S'));
  EXPECT_EQ(typed, "");
  MoveTo('S', false);
  EXPECT_EQ(typed, "S");
  // The mouse is a finger: lifted, it leaves the key, and the bubble goes with it.
  EXPECT_FALSE(Bubble('S'));
  EXPECT_FALSE(Bubble('A'));
}

TEST_F(KeyboardKeys, AClickLeavesNoBubbleBehind) {
  Press('K');
  EXPECT_TRUE(Bubble('K'));
  MoveTo('K', false);
  EXPECT_EQ(typed, "K");
  EXPECT_FALSE(Bubble('K'));
  // The mouse resting on the key after the click shows nothing either.
  Step(3);
  MoveTo('K', false);
  EXPECT_FALSE(Bubble('K'));
}

TEST_F(KeyboardKeys, PassingOverKeysWithoutAPressShowsNothing) {
  MoveTo('D', false);
  EXPECT_FALSE(Bubble('D'));
  Press('D');
  MoveTo('D', false);
  EXPECT_EQ(typed, "D");
  // Released away from every key: nothing is typed.
  Press('F');
  Pointer(540, 200, true);
  Pointer(540, 200, false);
  EXPECT_EQ(typed, "D");
}

TEST_F(KeyboardKeys, AKeySwitchedOffIgnoresThePointerAndClicksButKeepsItsLook) {
  auto key = Key('G');
  auto face = key->background;
  auto sprite = face->GetSprite();
  auto color = face->GetColor();
  auto tint = face->Tint();
  key->SetState(KeyboardButtonState::Disabled);
  EXPECT_FALSE(key->IsInteractable());
  EXPECT_EQ(face->GetSprite(), sprite);
  EXPECT_EQ(face->GetColor(), color);
  EXPECT_EQ(face->Tint(), tint);
  Press('G');
  EXPECT_FALSE(Bubble('G'));
  MoveTo('G', false);
  key->Click();
  EXPECT_EQ(typed, "");
  // Sliding from a live key onto the switched-off one types nothing either.
  Press('F');
  MoveTo('G');
  MoveTo('G', false);
  EXPECT_EQ(typed, "");
  key->SetState(KeyboardButtonState::Enabled);
  Press('G');
  MoveTo('G', false);
  EXPECT_EQ(typed, "G");
}

TEST_F(KeyboardKeys, AStateOutsideTheTwoIsRefused) {
  try {
    Key('H')->SetState(static_cast<KeyboardButtonState>(7));
    FAIL() << "no error";
  } catch (const std::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find("state"), std::string::npos);
  }
}

TEST_F(KeyboardKeys, TheTutorialLightsOneKeyAtATime) {
  keyboard->DisableAllButtons();
  keyboard->EnableButton('C');
  Key('C')->Glow();
  EXPECT_TRUE(Key('C')->blueLight->ActiveSelf());
  EXPECT_TRUE(Key('C')->tutorialArea->ActiveSelf());
  for (char other : std::string("QAZXV")) {
    Press(other);
    MoveTo(other, false);
  }
  Press('C');
  MoveTo('C', false);
  EXPECT_EQ(typed, "C");
  Key('C')->UnGlow();
  EXPECT_FALSE(Key('C')->blueLight->ActiveSelf());
  EXPECT_FALSE(Key('C')->tutorialArea->ActiveSelf());
}

TEST_F(KeyboardKeys, CommandButtonsSendTheirSignalsUntilTheKeyboardIsSwitchedOff) {
  for (const auto& button :
       {keyboard->validateButton, keyboard->reverseButton, keyboard->backspaceButton}) {
    auto p = At(button);
    Tap(p.x, p.y);
  }
  EXPECT_EQ(commands, "send revert backspace ");
  engine->StepSeconds(0.5);
  auto tint = keyboard->validateButton->TargetGraphic()->Tint();
  keyboard->DisableAllButtons();
  for (const auto& button :
       {keyboard->validateButton, keyboard->reverseButton, keyboard->backspaceButton}) {
    auto p = At(button);
    Tap(p.x, p.y);
  }
  EXPECT_EQ(commands, "send revert backspace ");
  EXPECT_EQ(keyboard->validateButton->TargetGraphic()->Tint(), tint);
  keyboard->EnableAllButtons();
  auto p = At(keyboard->backspaceButton);
  Tap(p.x, p.y);
  EXPECT_EQ(commands, "send revert backspace backspace ");
}

// A keyboard whose template lists no keys, with one letter on two keys.
class HandMadeKeyboard : public KeyboardWorld {
 protected:
  HandMadeKeyboard() {
    Start();
    auto object = platform::ui::CreateUiObject("Keyboard", root, false);
    platform::ui::RectOf(object)->Stretch();
    int i = 0;
    for (char letter : std::string("AAB")) {
      auto keyObject = platform::ui::CreateUiObject(std::string("Key") + letter, object);
      platform::ui::RectOf(keyObject)->Place({0.2f + 0.2f * static_cast<float>(i++), 0.5f},
                                             {100, 100});
      auto key = keyObject->AddComponent<KeyboardCharButton>();
      key->character = letter;
      key->background = keyObject->AddComponent<platform::ui::Image>();
      keys.push_back(key);
    }
    hand = object->AddComponent<Keyboard>();
    container->InjectGameObject(object);
    object->SetActive(true);
    keyboard = hand;
    Step();
  }
  std::shared_ptr<Keyboard> hand;
  std::vector<std::shared_ptr<KeyboardCharButton>> keys;
};

TEST_F(HandMadeKeyboard, FindsItsKeysAndEnablesOnlyTheFirstKeyOfALetter) {
  ASSERT_EQ(hand->keyboardButtons.size(), 3u);
  EXPECT_EQ(hand->keyboardButtons[0], keys[0]);
  hand->DisableAllButtons();
  hand->EnableButton('A');
  EXPECT_TRUE(keys[0]->IsInteractable());
  EXPECT_FALSE(keys[1]->IsInteractable());
  EXPECT_FALSE(keys[2]->IsInteractable());
  // Letters are matched exactly.
  hand->EnableButton('b');
  EXPECT_FALSE(keys[2]->IsInteractable());
}

class KeyboardShots : public KeyboardWorld, public testing::WithParamInterface<bool> {
 protected:
  KeyboardShots() : KeyboardWorld(/*render=*/true) {}
  void SetUp() override {
    ASSERT_NE(window, nullptr);
    Start();
    SetDark(GetParam());
    MakeKeyboard();
  }
};

INSTANTIATE_TEST_SUITE_P(Looks, KeyboardShots, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Dark" : "Light";
                         });

TEST_P(KeyboardShots, KeysWithABubbleAndATutorialGlow) {
  const auto& p = PaletteOf(GetParam());
  Key('K')->Glow();
  Press('F');
  auto shot = Shot(std::string("keyboard_") + (GetParam() ? "dark" : "light"));
  // A key's face, the letter on it, and the background between the keys.
  auto q = At(Key('Q'));
  EXPECT_TRUE(Near(WidgetWorld::At(shot, q.x - 36, q.y + 40), p.card));
  EXPECT_GT(CountNear(shot, q.x - 30, q.y - 40, q.x + 30, q.y + 30, p.ink, 40), 20);
  EXPECT_TRUE(Near(WidgetWorld::At(shot, q.x + 52, q.y), p.background));
  // The bubble above the pressed key shows its letter large.
  auto f = At(Key('F'));
  EXPECT_TRUE(Near(WidgetWorld::At(shot, f.x - 50, f.y - 190), p.card));
  EXPECT_GT(CountNear(shot, f.x - 40, f.y - 220, f.x + 40, f.y - 120, p.ink, 40), 40);
  // The glow around the tutorial key.
  auto k = At(Key('K'));
  EXPECT_GT(CountNear(shot, k.x - 60, k.y - 80, k.x + 60, k.y - 64, p.accent, 40), 10);
  // The send key in the accent colour.
  auto send = At(keyboard->validateButton);
  EXPECT_TRUE(Near(WidgetWorld::At(shot, send.x - 36, send.y + 40), p.accent));
}

}  // namespace
}  // namespace game_screen_testing
