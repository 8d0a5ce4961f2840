#pragma once
// The physical keyboard playing the on-screen keyboard. Each frame it takes the engine's key
// events in order and presses the on-screen control of each key through a press of its own at
// the control's centre (platform::ui::ObjectPress), so the control reacts exactly as to a finger:
// the same look, glow and signal, and no reaction where a finger's press would not reach it (a
// key the tutorial switched off, input switched off, the entry blocker, a popup or screen above
// the game screen).
//
// Letters A-Z (any case, Shift allowed) press their letter key, which types at once; its bubble
// stays up while the key is held. Backspace presses the backspace key, Enter and the keypad's
// Enter the send key, Ctrl+Z the revert key; these click at once and stay pressed while held, so
// a held Backspace runs the backspace key's long-press trigger. When the keyboard's own send key
// would not take a click (the tutorial switches it off), Enter presses the send button beside the
// answer field instead, as the tutorial's hand asks the player to. Every other key, and letters
// with Ctrl, Alt or the system key, do nothing.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_screen/keyboard/keyboard.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/object_press.hpp"

namespace game_screen::keyboard {

class PhysicalKeyboard : public platform::core::Component {
 public:
  // Set by the template.
  std::shared_ptr<Keyboard> keyboard;
  // The send button beside the answer field; optional.
  std::shared_ptr<platform::ui::Button> fieldSendButton;

  // Plays one key event; the frame's events come through here in order.
  void HandleKey(const platform::core::KeyEvent& event);

  void Update() override;
  void OnDisable() override;

 private:
  struct Held {
    std::string key;
    std::unique_ptr<platform::ui::ObjectPress> press;
  };
  void Press(const platform::core::KeyEvent& event);
  void Lift(const std::string& key);

  std::vector<Held> _held;
};

}  // namespace game_screen::keyboard
