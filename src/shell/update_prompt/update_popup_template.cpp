/*
 * Builds the update prompt as a tree of objects and registers the builder in the asset catalog
 * under a GUID. The template's function gets a parent, hangs the dimmer, card, texts and buttons
 * below a new root, and returns that root. The helpers share the root's DarkModeListener: they
 * give a widget its light colour first and then hand it to the listener with its palette role, so
 * the listener is added before them. Clicks end at the UpdatePopup on the same root.
 */
#include "shell/update_prompt/update_popup_template.hpp"

#include <memory>
#include <string>

#include "game_screen/widgets/dark_mode_listener.hpp"
#include "game_screen/widgets/look.hpp"
#include "game_screen/widgets/template_parts.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/rect_transform.hpp"
#include "shell/localization/localized_text.hpp"
#include "shell/update_prompt/update_popup.hpp"

namespace shell::update_prompt {
namespace {

using game_screen::widgets::DarkModeListener;
using game_screen::widgets::WidgetSprites;
using platform::core::GameObject;
namespace look = game_screen::widgets::look;
namespace parts = game_screen::widgets::parts;
namespace ui = platform::ui;

// The inner width leaves (920 - 840) / 2 = 40 on either side. Down the card the rows are header 60
// to 150, description 170 to 420, store button 460 to 600 and close button 630 to 770, so a new
// height here means new positions below.
constexpr float kCardWidth = 920;
constexpr float kCardHeight = 820;
constexpr float kInnerWidth = 840;
constexpr float kButtonHeight = 140;
// The close button's mark: a multiplication sign reads as "close" in any
// language.
constexpr const char* kCloseMark = "\xC3\x97";

// The role points to a Palette member, so one argument gives both the starting light colour and
// the entry to follow later. An empty id adds no LocalizedText, and the caller then sets the text.
std::shared_ptr<ui::Label> Text(DarkModeListener& listener, const parts::Object& object,
                                const std::string& id, float size, ui::FontStyle style,
                                platform::core::Color look::Palette::*role) {
  auto label = parts::AddLabel(object, "", size, style, ui::HorizontalAlignment::Center,
                               ui::VerticalAlignment::Middle, look::kLight.*role);
  label->SetWordWrap(true);
  parts::ThemeText(listener, label, parts::Role(role));
  if (!id.empty()) {
    auto localized = object->AddComponent<localization::LocalizedText>();
    localized->SetPlaceId("update_popup");
    localized->SetTextId(id);
    localized->SetTextField(label);
  }
  return label;
}

// Takes the pill's upper edge, while Centre wants the middle: 460 + 140 / 2 = 530 for the store
// button. The child "Label" stays an empty stretched node that the callers look up by name and
// fill.
std::shared_ptr<ui::Button> PillButton(DarkModeListener& listener, const WidgetSprites& sprites,
                                       const std::string& name, const parts::Object& card,
                                       float top, platform::core::Color look::Palette::*face) {
  auto object = parts::Node(name, card);
  parts::Centre(object, kCardWidth / 2, top + kButtonHeight / 2, kInnerWidth, kButtonHeight);
  parts::ThemeColor(listener,
                    parts::AddSlicedImage(object, sprites.Get("pill"), look::kLight.*face, true),
                    parts::Role(face));
  auto button = object->AddComponent<ui::Button>();
  auto label = parts::Node("Label", object);
  parts::Stretch(label);
  return button;
}

}  // namespace

platform::assets::Template UpdatePopupTemplate(std::shared_ptr<const WidgetSprites> sprites) {
  // The sprites are captured by value, so the function shares their ownership and can run after
  // the caller's pointer has gone.
  return platform::assets::Template("UpdatePopup", [sprites](
                                                       const std::shared_ptr<GameObject>& parent) {
    auto root = parts::Node("UpdatePopup", parent);
    parts::Stretch(root);
    root->AddComponent<ui::CanvasGroup>();
    auto popup = root->AddComponent<UpdatePopup>();
    auto listener = root->AddComponent<DarkModeListener>();

    auto dimmer = parts::Node("Dimmer", root);
    parts::Stretch(dimmer);
    // The dimmer takes every touch, so nothing under the prompt reacts.
    parts::ThemeColor(*listener, parts::AddImage(dimmer, nullptr, look::kLight.dimmer, true),
                      parts::Role(&look::Palette::dimmer));

    auto card = parts::Node("Card", dimmer);
    ui::RectOf(card)->Place({0.5f, 0.5f}, {kCardWidth, kCardHeight});
    auto face = parts::AddSlicedImage(card, nullptr, look::kLight.card, true);
    parts::ThemeSprite(*listener, face, *sprites, "card");

    auto header = parts::Node("Header", card);
    parts::Centre(header, kCardWidth / 2, 105, kInnerWidth, 90);
    Text(*listener, header, "header", look::kLevelHeaderSize, ui::FontStyle::Bold,
         &look::Palette::ink);
    auto description = parts::Node("Description", card);
    parts::Centre(description, kCardWidth / 2, 295, kInnerWidth, 250);
    Text(*listener, description, "description", look::kSmallPrintSize, ui::FontStyle::Normal,
         &look::Palette::muted);

    // Held weakly so that the click handlers don't keep the popup alive; once it has gone, lock
    // gives null and a click does nothing.
    std::weak_ptr<UpdatePopup> weak = popup;
    auto store = PillButton(*listener, *sprites, "StoreButton", card, 460, &look::Palette::accent);
    auto storeLabel = store->Owner()->Find("Label");
    // Not made with Text, since this white has no palette role: the label isn't handed to the
    // listener and keeps its colour in dark mode.
    auto storeText = parts::AddLabel(storeLabel, "", look::kButtonSize, ui::FontStyle::Bold,
                                     ui::HorizontalAlignment::Center, ui::VerticalAlignment::Middle,
                                     {1, 1, 1, 1});
    auto localized = storeLabel->AddComponent<localization::LocalizedText>();
    localized->SetPlaceId("update_popup");
    localized->SetTextId("button");
    localized->SetTextField(storeText);
    store->OnClick().Subscribe([weak] {
      if (auto self = weak.lock()) self->GotoStore();
    });

    auto close = PillButton(*listener, *sprites, "CloseButton", card, 630, &look::Palette::shadow);
    auto closeText = Text(*listener, close->Owner()->Find("Label"), "", 72, ui::FontStyle::Bold,
                          &look::Palette::ink);
    closeText->SetText(kCloseMark);
    close->OnClick().Subscribe([weak] {
      if (auto self = weak.lock()) self->Close();
    });
    popup->buttonClose = close->Owner();
    return root;
  });
}

void RegisterUpdatePopupTemplate(platform::assets::AssetCatalog& catalog,
                                 const std::shared_ptr<const WidgetSprites>& sprites) {
  catalog.RegisterTemplate(kUpdatePopupGuid, UpdatePopupTemplate(sprites));
}

}  // namespace shell::update_prompt
