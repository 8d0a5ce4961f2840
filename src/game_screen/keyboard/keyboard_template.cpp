#include "game_screen/keyboard/keyboard_template.hpp"

#include <string>

#include "game_screen/keyboard/keyboard.hpp"
#include "game_screen/keyboard/physical_keyboard.hpp"
#include "game_screen/widgets/template_parts.hpp"

namespace game_screen::keyboard {

using namespace widgets::parts;
using platform::core::GameObject;
using platform::ui::FontStyle;
using platform::ui::HorizontalAlignment;
using platform::ui::VerticalAlignment;
namespace look = widgets::look;

namespace {

constexpr float kKeyWidth = 96;
constexpr float kKeyHeight = 140;
constexpr float kGap = 10;
constexpr float kFirstRowTop = 65;
constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};

float RowLeft(int keys) {
  float width = keys * kKeyWidth + (keys - 1) * kGap;
  return (1080 - width) / 2;
}

Object KeyFace(const Object& parent, const std::string& name, float x, float top,
               const widgets::WidgetSprites& sprites, widgets::DarkModeListener& listener) {
  auto key = Node(name, parent);
  TopLeft(key, x, top, kKeyWidth, kKeyHeight);
  auto face = AddSlicedImage(key, nullptr, {1, 1, 1, 1}, /*raycast=*/true);
  ThemeSprite(listener, face, sprites, "key");
  return key;
}

void LetterKey(const Object& parent, char letter, float x, float top,
               const widgets::WidgetSprites& sprites, widgets::DarkModeListener& listener) {
  // The tutorial area sits behind the key, so it comes first.
  auto area = Node(std::string("TutorialArea_") + letter, parent, false);
  TopLeft(area, x - 14, top - 14, kKeyWidth + 28, kKeyHeight + 28);
  ThemeColor(listener, AddSlicedImage(area, sprites.Get("glow"), {1, 1, 1, 1}),
             Pair(look::WithAlpha(look::kLight.accent, 0.35f),
                  look::WithAlpha(look::kDark.accent, 0.45f)));

  auto key = KeyFace(parent, std::string("Key_") + letter, x, top, sprites, listener);
  auto button = key->AddComponent<KeyboardCharButton>();
  button->character = letter;
  button->background = key->GetComponent<platform::ui::Image>();
  button->defaultBackground = sprites.Light("key");
  button->disabledBackground = sprites.Light("key");
  button->tutorialArea = area;

  auto glow = Node("BlueLight", key, false);
  Stretch(glow, -10);
  ThemeColor(listener, AddSlicedImage(glow, sprites.Get("glow"), {1, 1, 1, 1}),
             Role(&look::Palette::accent));
  button->blueLight = glow;

  auto label = Node("Letter", key);
  TopLeft(label, 0, 0, kKeyWidth, kKeyHeight - look::kShadowDrop);
  button->characterPresenter =
      AddLabel(label, std::string(1, letter), look::kKeySize, FontStyle::Bold,
               HorizontalAlignment::Center, VerticalAlignment::Middle, {});
  ThemeText(listener, button->characterPresenter, Role(&look::Palette::ink));

  // Above the key, wider than it, so the finger does not hide the letter.
  auto bubble = Node("ZoomBubble", key, false);
  TopLeft(bubble, -20, -200, kKeyWidth + 40, 190);
  ThemeSprite(listener, AddSlicedImage(bubble, nullptr, {1, 1, 1, 1}), sprites, "key");
  auto zoomed = Node("Letter", bubble);
  TopLeft(zoomed, 0, 0, kKeyWidth + 40, 184);
  button->zoomedCharacterPresenter =
      AddLabel(zoomed, std::string(1, letter), 84, FontStyle::Bold, HorizontalAlignment::Center,
               VerticalAlignment::Middle, {});
  ThemeText(listener, button->zoomedCharacterPresenter, Role(&look::Palette::ink));
  button->zoomedBackgroundObject = bubble;
}

std::shared_ptr<platform::ui::Button> CommandKey(const Object& parent, const std::string& name,
                                                 const char* icon, float x, float top, bool accent,
                                                 const widgets::WidgetSprites& sprites,
                                                 widgets::DarkModeListener& listener) {
  auto key = KeyFace(parent, name, x, top, sprites, listener);
  auto face = key->GetComponent<platform::ui::Image>();
  if (accent) {
    listener.images.pop_back();
    face->SetSprite(sprites.Get("pill"));
    ThemeColor(listener, face, Role(&look::Palette::accent));
  }
  auto glyph = Node("Icon", key);
  Centre(glyph, kKeyWidth / 2, (kKeyHeight - look::kShadowDrop) / 2, 64, 64);
  auto image = AddImage(glyph, sprites.Get(icon), {1, 1, 1, 1});
  if (accent)
    image->SetColor({1, 1, 1, 1});
  else
    ThemeColor(listener, image, Role(&look::Palette::ink));
  return key->AddComponent<platform::ui::Button>();
}

}  // namespace

platform::assets::Template KeyboardTemplate(std::shared_ptr<const widgets::WidgetSprites> sprites) {
  return platform::assets::Template(
      "Keyboard", [sprites](const std::shared_ptr<GameObject>& parent) {
        auto root = Node("Keyboard", parent);
        Band(root, 1290, 590);
        auto listener = root->AddComponent<widgets::DarkModeListener>();
        auto keyboard = root->AddComponent<Keyboard>();
        root->AddComponent<PhysicalKeyboard>()->keyboard = keyboard;
        for (int row = 0; row < 3; ++row) {
          std::string letters = kRows[row];
          int slots = row == 2 ? 10 : static_cast<int>(letters.size());
          float left = RowLeft(slots);
          float top = kFirstRowTop + row * (kKeyHeight + kGap);
          int first = row == 2 ? 1 : 0;
          for (size_t i = 0; i < letters.size(); ++i)
            LetterKey(root, letters[i], left + (first + static_cast<float>(i)) * (kKeyWidth + kGap),
                      top, *sprites, *listener);
          if (row == 2) {
            float step = kKeyWidth + kGap;
            keyboard->reverseButton =
                CommandKey(root, "Revert", "revert", left, top, false, *sprites, *listener);
            keyboard->backspaceButton = CommandKey(root, "Backspace", "back", left + 8 * step, top,
                                                   false, *sprites, *listener);
            keyboard->validateButton =
                CommandKey(root, "Send", "send", left + 9 * step, top, true, *sprites, *listener);
          }
        }
        return root;
      });
}

void RegisterKeyboardTemplate(platform::assets::AssetCatalog& catalog,
                              const std::shared_ptr<const widgets::WidgetSprites>& sprites) {
  catalog.RegisterTemplate(kKeyboardTemplateGuid, KeyboardTemplate(sprites));
}

}  // namespace game_screen::keyboard
