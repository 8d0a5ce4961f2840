#pragma once
// A player's hands and eyes on the whole game built by the composition root:
// the screen shown of a type, a key of the on-screen keyboard, whether input
// is on, a tap by pointer events, and the tutorial level's answers as the
// shipped levels hold them.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game.hpp"
#include "foundation/input/ui_input_switch.hpp"
#include "foundation/ui_core/i_ui_service.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "platform/core/content_folder.hpp"
#include "platform/ui/event_system.hpp"
#include "support/ui_probe.hpp"

namespace testing_support {

// The answers of the first level's play steps, in order (the first stage's
// lone step is the start word, which the player does not type).
inline std::vector<std::string> TutorialAnswers() {
  std::ifstream in(platform::core::ContentFolder() / "levels" / "level_data.json");
  std::stringstream text;
  text << in.rdbuf();
  auto levels = nlohmann::json::parse(text.str())["data"]["levels"][0]["levels"];
  std::vector<std::string> answers;
  for (const auto& entry : levels) {
    if (entry["level"]["orderNum"] != 1) continue;
    for (const auto& stage : entry["level"]["stages"])
      for (const auto& step : stage["stage"])
        if (step["clueNumber"].get<int>() > 0) answers.push_back(step["answer"]);
  }
  return answers;
}

class GamePlayer {
 public:
  explicit GamePlayer(app::Game& game) : game_(game) {}

  template <class TScreen>
  std::shared_ptr<TScreen> ShownScreen() const {
    auto ui = game_.Root().Resolve<foundation::ui_core::IUiService>();
    auto* shown = ui->ShownScreens().Find(typeid(TScreen));
    return shown ? std::dynamic_pointer_cast<TScreen>(*shown) : nullptr;
  }
  std::shared_ptr<game_screen::screen::GameScreenKeyboardInput> GameScreen() const {
    return ShownScreen<game_screen::screen::GameScreenKeyboardInput>();
  }
  // The game screen's key of a letter; null without the screen or the key.
  std::shared_ptr<game_screen::keyboard::KeyboardCharButton> Key(char letter) const {
    auto screen = GameScreen();
    if (!screen) return nullptr;
    for (const auto& key : screen->_keyboard->keyboardButtons)
      if (key->Character() == letter) return key;
    return nullptr;
  }
  // The send button beside the answer field.
  std::shared_ptr<platform::core::GameObject> SendButton() const {
    auto screen = GameScreen();
    return screen ? screen->_inputPanel->Owner()->Find("SendButton") : nullptr;
  }
  bool InputOn() const {
    auto input = std::dynamic_pointer_cast<foundation::input::UiInputSwitch>(
        game_.Root().Resolve<foundation::input::IUiInputSwitch>());
    return input && input->Owner()->GetComponent<platform::ui::EventSystem>()->Enabled();
  }
  void Tap(const std::shared_ptr<platform::core::GameObject>& object) {
    TapOn(game_.Engine(), object);
  }

 private:
  app::Game& game_;
};

}  // namespace testing_support
