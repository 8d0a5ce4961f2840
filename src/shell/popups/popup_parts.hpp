#pragma once
// Building blocks of the shell's screen and popup templates, in the game's
// look: a popup is the dimmer over the whole canvas and a 920-wide card
// centred on it, which stacks its header, its text and its full-width pill
// buttons (primary first) and grows with what it holds. Texts come from the
// localization by place and id and follow a language change; colours and
// sprites follow the dark mode through the popup's theme switcher.

#include <memory>
#include <string>

#include "game_screen/widgets/dark_mode_listener.hpp"
#include "game_screen/widgets/template_parts.hpp"
#include "game_screen/widgets/widget_sprites.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/label.hpp"

namespace shell::popups::parts {

using Object = std::shared_ptr<platform::core::GameObject>;
using game_screen::widgets::DarkModeListener;
using game_screen::widgets::WidgetSprites;

inline constexpr float kCardWidth = 920;
inline constexpr float kCardPadding = 64;
inline constexpr float kCardSpacing = 28;
inline constexpr float kPillHeight = 140;
inline constexpr float kHeaderSize = 56;

// Primary: accent with white text; secondary: the background's colour on a
// card; row: a raised card of its own, for lists of actions on a backdrop.
enum class PillKind { Primary, Secondary, Row };

// The root of a screen's template: fills the canvas and carries the theme
// switcher that every part below registers with.
struct ScreenRoot {
  Object root;
  std::shared_ptr<DarkModeListener> listener;
};
ScreenRoot MakeScreenRoot(const std::string& name, const Object& parent);

// The dimmer (it takes every touch that misses the card) and the card; the
// returned card stacks what is added to it.
Object PopupCard(const ScreenRoot& screen, const WidgetSprites& sprites, float width = kCardWidth);

// A label whose text is the localized text of place and id; with an empty id
// the label's text is left to the code.
std::shared_ptr<platform::ui::Label> LocalizedLabel(const Object& object, const std::string& place,
                                                    const std::string& id, float size,
                                                    platform::ui::FontStyle style,
                                                    DarkModeListener::Colors colors,
                                                    DarkModeListener& listener);
std::shared_ptr<platform::ui::Label> Heading(const Object& card, const std::string& place,
                                             const std::string& id, DarkModeListener& listener);
std::shared_ptr<platform::ui::Label> Body(const Object& card, const std::string& place,
                                          const std::string& id, DarkModeListener& listener);
// Empty room of a height in a stack.
Object Gap(const Object& parent, float height);

// A full-width pill of a stack with its localized label, and an icon at its
// left end when one is named: a white mask tinted to the pill, or a sprite
// pair in its own colours.
std::shared_ptr<platform::ui::Button> Pill(const Object& parent, const std::string& name,
                                           const std::string& place, const std::string& id,
                                           PillKind kind, const WidgetSprites& sprites,
                                           DarkModeListener& listener, const char* icon = nullptr);

// A round icon button (the settings' gear and back).
std::shared_ptr<platform::ui::Button> IconButton(const Object& parent, const std::string& name,
                                                 const char* icon, float size,
                                                 const WidgetSprites& sprites,
                                                 DarkModeListener& listener);

// A popup's card with the localization place of its texts: the parts stacked
// on it name only their text ids, and take the screen's theme and sprites.
class PopupStack {
 public:
  PopupStack(const ScreenRoot& screen, const WidgetSprites& sprites, std::string place)
      : card(PopupCard(screen, sprites)),
        place_(std::move(place)),
        sprites_(sprites),
        listener_(*screen.listener) {}

  std::shared_ptr<platform::ui::Label> Heading(const std::string& id = "header") {
    return parts::Heading(card, place_, id, listener_);
  }
  std::shared_ptr<platform::ui::Label> Body(const std::string& id = "description") {
    return parts::Body(card, place_, id, listener_);
  }
  // The room between the texts and the buttons.
  void ButtonsGap() { Gap(card, 8); }
  std::shared_ptr<platform::ui::Button> Pill(const std::string& name, const std::string& id,
                                             PillKind kind, const char* icon = nullptr) {
    return parts::Pill(card, name, place_, id, kind, sprites_, listener_, icon);
  }

  const Object card;

 private:
  std::string place_;
  const WidgetSprites& sprites_;
  DarkModeListener& listener_;
};

// Calls the component's operation on every click, while the component lives.
template <class T>
void OnClick(const std::shared_ptr<platform::ui::Button>& button, const std::shared_ptr<T>& target,
             void (T::*operation)()) {
  std::weak_ptr<T> weak = target;
  button->OnClick().Subscribe([weak, operation] {
    if (auto self = weak.lock()) ((*self).*operation)();
  });
}

}  // namespace shell::popups::parts
