#pragma once
// The on-screen keyboard made from its real template on the widget world, with the gameplay
// signals it sends recorded as text: the letters typed, and the commands ("send ", "revert ",
// "backspace ") in order.

#include <memory>
#include <string>
#include <vector>

#include "game_screen/keyboard/keyboard.hpp"
#include "game_screen/keyboard/keyboard_template.hpp"
#include "support/game_screen/widget_world.hpp"

namespace game_screen_testing {

class KeyboardWorld : public WidgetWorld {
 protected:
  explicit KeyboardWorld(bool render = false) : WidgetWorld(render) {
    game_screen::keyboard::RegisterKeyboardTemplate(catalog, sprites);
  }
  void MakeKeyboard() {
    keyboard =
        MakeWith<game_screen::keyboard::Keyboard>(game_screen::keyboard::kKeyboardTemplateGuid);
    subscriptions.push_back(
        bus->Subscribe<game::signals::GameplaySignals::KeyboardCharButtonPressed>(
            [this](const game::signals::GameplaySignals::KeyboardCharButtonPressed& s) {
              typed += s.Character;
            }));
    subscriptions.push_back(
        bus->Subscribe<game::signals::GameplaySignals::AttemptValidationRequested>(
            std::function<void()>([this] { commands += "send "; })));
    subscriptions.push_back(bus->Subscribe<game::signals::GameplaySignals::RevertCommand>(
        std::function<void()>([this] { commands += "revert "; })));
    subscriptions.push_back(
        bus->Subscribe<game::signals::GameplaySignals::KeyboardBackspaceButtonPressed>(
            std::function<void()>([this] { commands += "backspace "; })));
    Step();
  }
  ~KeyboardWorld() override {
    for (auto& s : subscriptions) s->Dispose();
  }
  std::shared_ptr<game_screen::keyboard::KeyboardCharButton> Key(char letter) const {
    for (const auto& key : keyboard->keyboardButtons)
      if (key->Character() == letter) return key;
    return nullptr;
  }
  platform::core::Vector2 At(const std::shared_ptr<platform::core::Component>& c) const {
    return CentreOf(c->Owner());
  }
  void Press(char letter) {
    auto p = At(Key(letter));
    Pointer(p.x, p.y, true);
  }
  void MoveTo(char letter, bool down = true) {
    auto p = At(Key(letter));
    Pointer(p.x, p.y, down);
  }
  bool Bubble(char letter) const { return Key(letter)->zoomedBackgroundObject->ActiveSelf(); }

  std::shared_ptr<game_screen::keyboard::Keyboard> keyboard;
  std::string typed, commands;
  std::vector<platform::core::DisposablePtr> subscriptions;
};

}  // namespace game_screen_testing
