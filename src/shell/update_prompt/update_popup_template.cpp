#include "shell/update_prompt/update_popup_template.hpp"

#include <memory>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/rect_transform.hpp"
#include "shell/localization/localized_text.hpp"
#include "shell/update_prompt/update_popup.hpp"

namespace shell::update_prompt {
namespace {

using platform::core::Color;
using platform::core::GameObject;
using platform::core::Vector2;
namespace ui = platform::ui;

constexpr Color kDimmer{0, 0, 0, 0.55f};
constexpr Color kCard{1, 1, 1, 1};
constexpr Color kCardShadow{0xD9 / 255.0f, 0xD3 / 255.0f, 0xC7 / 255.0f, 1};
constexpr Color kInk{0x1F / 255.0f, 0x24 / 255.0f, 0x30 / 255.0f, 1};
constexpr Color kMutedInk{0x6B / 255.0f, 0x72 / 255.0f, 0x80 / 255.0f, 1};
constexpr Color kAccent{0x1C / 255.0f, 0x73 / 255.0f, 0xFF / 255.0f, 1};
constexpr Color kOnAccent{1, 1, 1, 1};

constexpr float kCardWidth = 920;
constexpr float kCardHeight = 820;
constexpr float kButtonWidth = 840;
constexpr float kButtonHeight = 140;

// A box centred horizontally in its parent, its top edge at top units below
// the parent's top.
std::shared_ptr<GameObject> Box(const std::string& name, const std::shared_ptr<GameObject>& parent,
                                float top, Vector2 size) {
  auto object = ui::CreateUiObject(name, parent);
  auto rect = ui::RectOf(object);
  rect->SetAnchors({0.5f, 1}, {0.5f, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetAnchoredPosition({0, -top});
  rect->SetSizeDelta(size);
  return object;
}

std::shared_ptr<ui::Label> Text(const std::shared_ptr<GameObject>& object, const std::string& id,
                                float size, ui::FontStyle style, Color color) {
  auto label = object->AddComponent<ui::Label>();
  label->SetFontSize(size);
  label->SetFontStyle(style);
  label->SetColor(color);
  label->SetWordWrap(true);
  label->SetAlignment(ui::HorizontalAlignment::Center, ui::VerticalAlignment::Middle);
  label->SetRaycastTarget(false);
  auto localized = object->AddComponent<localization::LocalizedText>();
  localized->SetPlaceId("update_popup");
  localized->SetTextId(id);
  localized->SetTextField(label);
  return label;
}

std::shared_ptr<ui::Button> PillButton(const std::string& name,
                                       const std::shared_ptr<GameObject>& card, float top,
                                       Color face, Color ink, const std::string& text_id) {
  auto object = Box(name, card, top, {kButtonWidth, kButtonHeight});
  object->AddComponent<ui::Image>()->SetColor(face);
  auto button = object->AddComponent<ui::Button>();
  auto label = ui::CreateUiObject("Label", object);
  ui::RectOf(label)->Stretch();
  Text(label, text_id, 52, ui::FontStyle::Bold, ink);
  return button;
}

}  // namespace

platform::assets::Template UpdatePopupTemplate() {
  return platform::assets::Template("UpdatePopup", [](const std::shared_ptr<GameObject>& parent) {
    auto root = ui::CreateUiObject("UpdatePopup", parent);
    ui::RectOf(root)->Stretch();
    root->AddComponent<ui::CanvasGroup>();
    auto popup = root->AddComponent<UpdatePopup>();

    auto dimmer = ui::CreateUiObject("Dimmer", root);
    ui::RectOf(dimmer)->Stretch();
    dimmer->AddComponent<ui::Image>()->SetColor(kDimmer);

    auto card = ui::CreateUiObject("Card", dimmer);
    auto card_rect = ui::RectOf(card);
    card_rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    card_rect->SetPivot({0.5f, 0.5f});
    card_rect->SetSizeDelta({kCardWidth, kCardHeight});
    card->AddComponent<ui::Image>()->SetColor(kCard);

    Text(Box("Header", card, 60, {kButtonWidth, 90}), "header", 56, ui::FontStyle::Bold, kInk);
    Text(Box("Description", card, 170, {kButtonWidth, 250}), "description", 40,
         ui::FontStyle::Normal, kMutedInk);

    std::weak_ptr<UpdatePopup> weak = popup;
    auto store = PillButton("StoreButton", card, 460, kAccent, kOnAccent, "button");
    store->OnClick().Subscribe([weak] {
      if (auto self = weak.lock()) self->GotoStore();
    });
    auto close = PillButton("CloseButton", card, 620, kCardShadow, kInk, "button_close");
    close->OnClick().Subscribe([weak] {
      if (auto self = weak.lock()) self->Close();
    });
    popup->buttonClose = close->Owner();
    return root;
  });
}

void RegisterUpdatePopupTemplate(platform::assets::AssetCatalog& catalog) {
  catalog.RegisterTemplate(kUpdatePopupGuid, UpdatePopupTemplate());
}

}  // namespace shell::update_prompt
