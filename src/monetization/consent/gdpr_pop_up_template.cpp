#include "monetization/consent/gdpr_pop_up_template.hpp"

#include "monetization/consent/gdpr_pop_up.hpp"
#include "platform/ui/ui.hpp"

namespace monetization::consent {
namespace {

using platform::core::Color;
using platform::core::GameObject;
using Object = std::shared_ptr<GameObject>;
using namespace platform::ui;

constexpr float kCardWidth = 920;
constexpr float kPadding = 64;
// The card sprite's shadow below its face.
constexpr float kShadowDrop = 6;
constexpr float kButtonHeight = 140;

Object Row(const std::string& name, const Object& parent, float height) {
  auto object = CreateUiObject(name, parent);
  auto element = object->AddComponent<LayoutElement>();
  element->SetPreferredHeight(height);
  element->SetMinHeight(height);
  return object;
}

std::shared_ptr<Image> Face(const Object& object, const std::shared_ptr<Sprite>& sprite,
                            Color color, bool raycast) {
  auto image = object->AddComponent<Image>();
  image->SetSprite(sprite);
  if (sprite) image->SetType(ImageType::Sliced);
  image->SetColor(color);
  image->SetRaycastTarget(raycast);
  return image;
}

std::shared_ptr<Label> Text(const Object& object, const std::string& text, float size,
                            FontStyle style, Color color) {
  auto label = object->AddComponent<Label>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetFontStyle(style);
  label->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  label->SetColor(color);
  label->SetRaycastTarget(false);
  return label;
}

std::shared_ptr<Button> Pill(const std::string& name, const Object& parent,
                             const GdprPopUpLook& look, const std::string& text, Color face,
                             Color ink) {
  auto object = Row(name, parent, kButtonHeight);
  auto image = Face(object, look.pillSprite, face, true);
  auto label = CreateUiObject("Text", object);
  RectOf(label)->Stretch();
  Text(label, text, 52, FontStyle::Bold, ink);
  auto button = object->AddComponent<Button>();
  button->SetTargetGraphic(image);
  return button;
}

}  // namespace

platform::assets::Template GdprPopUpTemplate(std::function<GdprPopUpLook()> make_look) {
  return platform::assets::Template("GdprPopUp", [make_look](const Object& parent) {
    GdprPopUpLook look = make_look ? make_look() : GdprPopUpLook{};
    auto text = [&look](std::string_view id) {
      return look.text ? look.text(id) : std::string(id);
    };

    auto root = CreateCanvas("GdprPopUp", parent);
    root->GetComponent<Canvas>()->SetSortOrder(kGdprPopUpSortOrder);
    auto popup = root->AddComponent<GdprPopUp>();

    // The dimmer takes every touch that misses the card.
    auto dimmer = CreateUiObject("Dimmer", root);
    RectOf(dimmer)->Stretch();
    Face(dimmer, nullptr, look.dimmer, true);

    auto card = CreateUiObject("Card", root);
    RectOf(card)->Place({0.5f, 0.5f}, {kCardWidth, 0});
    Face(card, look.cardSprite, look.card, true);
    auto stack = card->AddComponent<VerticalLayoutGroup>();
    stack->SetPadding({kPadding, kPadding, kPadding, kPadding + kShadowDrop});
    stack->SetSpacing(28);
    stack->SetChildControlSize(true, true);
    stack->SetChildForceExpand(true, false);
    card->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);

    auto header = CreateUiObject("Header", card);
    Text(header, text("header"), 56, FontStyle::Bold, look.ink);
    auto description = CreateUiObject("Description", card);
    Text(description, text("description"), 40, FontStyle::Normal, look.muted);
    Row("Gap", card, 16);

    popup->_acceptButton =
        Pill("AcceptButton", card, look, text("button_accept"), look.accent, look.onAccent);
    popup->_privacyPolicyButton =
        Pill("PrivacyPolicyButton", card, look, text("button_privacy"), look.secondary, look.ink);
    popup->_termsOFServiceButton =
        Pill("TermsOfServiceButton", card, look, text("button_terms"), look.secondary, look.ink);
    return root;
  });
}

}  // namespace monetization::consent
