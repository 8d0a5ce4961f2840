#include "game_screen/keyboard/physical_keyboard.hpp"

#include <algorithm>

namespace game_screen::keyboard {

using platform::core::KeyEvent;
using platform::ui::ObjectPress;

namespace {

constexpr unsigned kShortcut = KeyEvent::kCtrl | KeyEvent::kAlt | KeyEvent::kGui;

// A letter A-Z by its key's name in either case; 0 for any other key.
char LetterOf(const std::string& key) {
  if (key.size() != 1) return 0;
  char c = key[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return c >= 'A' && c <= 'Z' ? c : 0;
}

std::shared_ptr<platform::core::GameObject> ObjectOf(
    const std::shared_ptr<platform::ui::Button>& button) {
  return button && button->IsAlive() ? button->Owner() : nullptr;
}

// Whether a finger's click on the button would be taken.
bool TakesClick(const std::shared_ptr<platform::ui::Button>& button) {
  return button && button->IsAlive() && button->IsActiveAndEnabled() && button->IsInteractable() &&
         ObjectPress::Reaches(button->Owner());
}

}  // namespace

void PhysicalKeyboard::Update() {
  // A held key whose control got covered, or whose input went off, lets go of it.
  for (auto& held : _held) held.press->Follow();
  const auto& events = platform::core::Engine::Current().KeyEvents();
  for (size_t i = 0; i < events.size(); ++i) {
    // A key's reaction may take the keyboard away; the keys after it then press nothing.
    if (!IsActiveAndEnabled()) return;
    HandleKey(events[i]);
  }
}

void PhysicalKeyboard::OnDisable() {
  auto held = std::move(_held);
  _held.clear();
  for (auto& key : held) key.press->Lift();
}

void PhysicalKeyboard::HandleKey(const KeyEvent& event) {
  if (event.down)
    Press(event);
  else
    Lift(event.key);
}

void PhysicalKeyboard::Press(const KeyEvent& event) {
  if (!keyboard || !keyboard->IsAlive()) return;
  // A key still held is not pressed again.
  if (std::any_of(_held.begin(), _held.end(), [&](const Held& h) { return h.key == event.key; }))
    return;
  bool shortcut = (event.modifiers & kShortcut) != 0;
  std::shared_ptr<platform::core::GameObject> target;
  bool letter = false;
  if (char c = LetterOf(event.key); c && !shortcut) {
    letter = true;
    for (const auto& key : keyboard->keyboardButtons) {
      if (key && key->IsAlive() && key->Character() == c && ObjectPress::Reaches(key->Owner())) {
        target = key->Owner();
        break;
      }
    }
  } else if (c == 'Z' && event.modifiers == KeyEvent::kCtrl) {
    target = ObjectOf(keyboard->reverseButton);
  } else if (event.key == "Backspace" && !shortcut) {
    target = ObjectOf(keyboard->backspaceButton);
  } else if ((event.key == "Return" || event.key == "Keypad Enter") && !shortcut) {
    if (TakesClick(keyboard->validateButton))
      target = ObjectOf(keyboard->validateButton);
    else if (TakesClick(fieldSendButton))
      target = ObjectOf(fieldSendButton);
  }
  if (!target) return;
  auto press = ObjectPress::Begin(target);
  if (!press) return;
  // A letter key types on its release under the finger; the command keys are buttons, which
  // click. Either acts as the key goes down, so keys typed quickly keep their order.
  if (letter)
    press->Release();
  else
    press->Click();
  _held.push_back({event.key, std::move(press)});
}

void PhysicalKeyboard::Lift(const std::string& key) {
  auto it = std::find_if(_held.begin(), _held.end(), [&](const Held& h) { return h.key == key; });
  if (it == _held.end()) return;
  auto press = std::move(it->press);
  _held.erase(it);
  press->Lift();
}

}  // namespace game_screen::keyboard
