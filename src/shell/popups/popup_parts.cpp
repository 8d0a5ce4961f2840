/*
 * Assembles popup and screen templates from themed, localized pieces. A caller makes the screen
 * root first, because its DarkModeListener is what the later parts register their colours and
 * sprites with. The card then stacks whatever is added to it in a vertical layout and takes its
 * height from the sum, so headings, bodies, gaps and pills carry no positions of their own. Text
 * goes through LocalizedLabel, which binds a label to both the theme and the localization.
 */
#include "shell/popups/popup_parts.hpp"

#include "game_screen/widgets/look.hpp"
#include "platform/ui/content_size_fitter.hpp"
#include "platform/ui/layout_element.hpp"
#include "platform/ui/layout_group.hpp"
#include "shell/localization/localized_text.hpp"

namespace shell::popups::parts {

namespace look = game_screen::widgets::look;
namespace wparts = game_screen::widgets::parts;
using platform::ui::FontStyle;
using platform::ui::HorizontalAlignment;
using platform::ui::VerticalAlignment;

ScreenRoot MakeScreenRoot(const std::string& name, const Object& parent) {
  auto root = wparts::Node(name, parent);
  wparts::Stretch(root);
  return {root, root->AddComponent<DarkModeListener>()};
}

Object PopupCard(const ScreenRoot& screen, const WidgetSprites& sprites, float width) {
  auto dimmer = wparts::Node("Dimmer", screen.root);
  wparts::Stretch(dimmer);
  wparts::ThemeColor(*screen.listener,
                     wparts::AddImage(dimmer, nullptr, {0, 0, 0, 1}, /*raycast=*/true),
                     wparts::Role(&look::Palette::dimmer));

  auto card = wparts::Node("Card", screen.root);
  // The height of 0 is only a start; the ContentSizeFitter below sets it from the stacked
  // children.
  platform::ui::RectOf(card)->Place({0.5f, 0.5f}, {width, 0});
  auto face = wparts::AddSlicedImage(card, nullptr, {1, 1, 1, 1}, /*raycast=*/true);
  wparts::ThemeSprite(*screen.listener, face, sprites, "card");
  auto stack = card->AddComponent<platform::ui::VerticalLayoutGroup>();
  // The card's sprite carries its shadow below the face.
  stack->SetPadding({kCardPadding, kCardPadding, kCardPadding, kCardPadding + look::kShadowDrop});
  stack->SetSpacing(kCardSpacing);
  // Children are stretched in width but not in height. At the default width of 920 with 64 of
  // padding on both sides, a child is 920 - 128 = 792 wide.
  stack->SetChildControlSize(true, true);
  stack->SetChildForceExpand(true, false);
  card->AddComponent<platform::ui::ContentSizeFitter>()->SetVerticalFit(
      platform::ui::ContentSizeFitter::FitMode::PreferredSize);
  return card;
}

std::shared_ptr<platform::ui::Label> LocalizedLabel(const Object& object, const std::string& place,
                                                    const std::string& id, float size,
                                                    FontStyle style,
                                                    DarkModeListener::Colors colors,
                                                    DarkModeListener& listener) {
  auto label = wparts::AddLabel(object, "", size, style, HorizontalAlignment::Center,
                                VerticalAlignment::Middle, colors.Light());
  // Registered before the early return, so a label whose text is set by code still follows the
  // theme. Such a label gets no LocalizedText, which could otherwise replace that text.
  wparts::ThemeText(listener, label, colors);
  // Without an id the text is the code's to set.
  if (id.empty()) return label;
  auto text = object->AddComponent<shell::localization::LocalizedText>();
  text->SetPlaceId(place);
  text->SetTextId(id);
  text->SetTextField(label);
  return label;
}

std::shared_ptr<platform::ui::Label> Heading(const Object& card, const std::string& place,
                                             const std::string& id, DarkModeListener& listener) {
  auto object = wparts::Node("Header", card);
  return LocalizedLabel(object, place, id, kHeaderSize, FontStyle::Bold,
                        wparts::Role(&look::Palette::ink), listener);
}

std::shared_ptr<platform::ui::Label> Body(const Object& card, const std::string& place,
                                          const std::string& id, DarkModeListener& listener) {
  // The id is part of the object's name, so a card with several bodies keeps them apart, as in
  // Body_description_first and Body_description_second.
  auto object = wparts::Node("Body_" + id, card);
  return LocalizedLabel(object, place, id, look::kSmallPrintSize, FontStyle::Normal,
                        wparts::Role(&look::Palette::muted), listener);
}

// Minimum and preferred height are equal, so the stack keeps the room even when nothing is inside.
// The object is returned because callers also use it as a fixed-height holder for content that
// places itself.
Object Gap(const Object& parent, float height) {
  auto object = wparts::Node("Gap", parent);
  auto element = object->AddComponent<platform::ui::LayoutElement>();
  element->SetMinHeight(height);
  element->SetPreferredHeight(height);
  return object;
}

// Sets its height only; the width comes from the stack it is put in. The face, the icon and the
// label are registered with the theme separately, since they take different roles depending on the
// kind.
std::shared_ptr<platform::ui::Button> Pill(const Object& parent, const std::string& name,
                                           const std::string& place, const std::string& id,
                                           PillKind kind, const WidgetSprites& sprites,
                                           DarkModeListener& listener, const char* icon) {
  auto object = wparts::Node(name, parent);
  auto element = object->AddComponent<platform::ui::LayoutElement>();
  element->SetMinHeight(kPillHeight);
  element->SetPreferredHeight(kPillHeight);
  bool primary = kind == PillKind::Primary;
  std::shared_ptr<platform::ui::Image> face;
  // A row swaps a light and a dark card sprite, while the other kinds keep the one pill sprite and
  // change its tint.
  if (kind == PillKind::Row) {
    face = wparts::AddSlicedImage(object, nullptr, {1, 1, 1, 1}, /*raycast=*/true);
    wparts::ThemeSprite(listener, face, sprites, "card");
  } else {
    face = wparts::AddSlicedImage(object, sprites.Get("pill"), {1, 1, 1, 1}, /*raycast=*/true);
    wparts::ThemeColor(
        listener, face,
        primary ? wparts::Role(&look::Palette::accent) : wparts::Role(&look::Palette::background));
  }
  // The same white for light and dark, because the content of a primary pill sits on the accent
  // colour in both themes.
  auto white = wparts::Pair({1, 1, 1, 1}, {1, 1, 1, 1});
  if (icon) {
    auto glyph = wparts::Node("Icon", object);
    auto rect = platform::ui::RectOf(glyph);
    // Anchored to the middle of the left edge with a centred pivot: the icon's centre is 80 from
    // that edge, so at 64 wide it covers 48 to 112 whatever the pill's width.
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({80, 0});
    rect->SetSizeDelta({64, 64});
    // The result of Get decides how the icon is coloured: a sprite found under the plain name is a
    // mask to tint, and null means the name is treated as a light and dark pair.
    if (auto mask = sprites.Get(icon)) {
      wparts::ThemeColor(listener, wparts::AddImage(glyph, mask, {1, 1, 1, 1}),
                         primary ? white : wparts::Role(&look::Palette::accent));
    } else {
      // A sprite pair carries its own colours.
      wparts::ThemeSprite(listener, wparts::AddImage(glyph, nullptr, {1, 1, 1, 1}), sprites, icon);
    }
  }
  auto text_object = wparts::Node("Text", object);
  wparts::Stretch(text_object, 24);
  auto label = LocalizedLabel(text_object, place, id, look::kButtonSize, FontStyle::Bold,
                              primary ? white : wparts::Role(&look::Palette::ink), listener);
  // The pill has a fixed height, so the label is kept to one line.
  label->SetWordWrap(false);
  auto button = object->AddComponent<platform::ui::Button>();
  button->SetTargetGraphic(face);
  return button;
}

std::shared_ptr<platform::ui::Button> IconButton(const Object& parent, const std::string& name,
                                                 const char* icon, float size,
                                                 const WidgetSprites& sprites,
                                                 DarkModeListener& listener) {
  // The size is used for the glyph alone: 100 gives a glyph of 55 by 55. The button's own
  // rectangle is not set here, so the caller has to size it.
  auto object = wparts::Node(name, parent);
  auto face = wparts::AddSlicedImage(object, sprites.Get("pill"), {1, 1, 1, 1}, /*raycast=*/true);
  wparts::ThemeColor(listener, face, wparts::Role(&look::Palette::card));
  auto glyph = wparts::Node("Icon", object);
  platform::ui::RectOf(glyph)->Place({0.5f, 0.5f}, {size * 0.55f, size * 0.55f});
  // The icon must be a single mask here; there is no fallback to a sprite pair as in Pill.
  wparts::ThemeColor(listener, wparts::AddImage(glyph, sprites.Get(icon), {1, 1, 1, 1}),
                     wparts::Role(&look::Palette::ink));
  auto button = object->AddComponent<platform::ui::Button>();
  button->SetTargetGraphic(face);
  return button;
}

}  // namespace shell::popups::parts
