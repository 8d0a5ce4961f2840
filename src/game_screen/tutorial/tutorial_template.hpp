#pragma once
// The tutorial overlay as the game screen's template builds it: the tips of the eight tutorial
// steps in the strip between the answer panel and the keyboard, the pointing hand with its
// animation, and each step's keys, one per letter of the step's answer. It fits the first level
// of the shipped levels, whose eight answers the key lists spell.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game_screen/keyboard/keyboard.hpp"
#include "game_screen/tutorial/tutorial_keyboard.hpp"
#include "game_screen/widgets/dark_mode_listener.hpp"
#include "game_screen/widgets/localized_texts.hpp"
#include "game_screen/widgets/widget_sprites.hpp"
#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game_screen::tutorial {

// The answers of the tutorial level's eight steps, in play order.
inline constexpr std::array<std::string_view, 8> kTutorialAnswers = {
    "CHATTER", "SHATTER", "SPATTER", "SPATTERS", "PATTERS", "PATTERNS", "PATTERN", "PATTER"};
// The rule each step applies to its start word; its tip names it.
inline constexpr std::array<std::string_view, 8> kTutorialRules = {
    "replace", "replace", "replace", "insert", "delete", "insert", "delete", "delete"};

// A label's text from the localized texts by place and id, read when the label is made and each
// time it is shown.
class LocalizedLabel : public platform::core::Component, public platform::di::IInjectable {
 public:
  // Set by the template.
  std::string place;
  std::string id;
  std::shared_ptr<platform::ui::Label> label;

  void Inject(platform::di::Resolver& resolver) override;
  void OnEnable() override { Refresh(); }
  void Refresh();

 private:
  std::shared_ptr<const widgets::ILocalizedTexts> _texts;
};

// Builds the overlay under the parent, which spans the game screen. The keys are the keyboard's
// letter keys; sendButton is the rectangle of the send button beside the answer field. The
// overlay's colours join the listener.
std::shared_ptr<TutorialKeyboard> BuildTutorialOverlay(
    const std::shared_ptr<platform::core::GameObject>& parent,
    const std::vector<std::shared_ptr<keyboard::KeyboardCharButton>>& keys,
    const std::shared_ptr<platform::ui::RectTransform>& sendButton,
    const widgets::WidgetSprites& sprites, widgets::DarkModeListener& listener);

}  // namespace game_screen::tutorial
