// The popups' templates: data deletion, connection lost, rate-us and the
// rare-level choices.

#include "shell/popups/popup_templates.hpp"

#include "game_screen/widgets/look.hpp"
#include "game_screen/widgets/popups.hpp"
#include "game_screen/widgets/widget_templates.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/content_size_fitter.hpp"
#include "platform/ui/layout_element.hpp"
#include "platform/ui/layout_group.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "shell/popups/choice_popup.hpp"
#include "shell/popups/connection_lost_popup.hpp"
#include "shell/popups/delete_data_popups.hpp"
#include "shell/popups/hint_popup.hpp"
#include "shell/popups/lose_popup.hpp"
#include "shell/popups/popup_parts.hpp"
#include "shell/popups/rare_level_popup.hpp"
#include "shell/popups/rate_us_popup.hpp"

namespace shell::popups {

using namespace parts;
using game_screen::widgets::WidgetSprites;
using platform::assets::Template;
using SpritesPtr = std::shared_ptr<const WidgetSprites>;

namespace {

// The builder runs anew for each popup made from the template, and the captured pointer keeps the
// sprites alive as long as the template exists. The PopupStack is just a helper for the build: it
// holds references to the sprites and the listener and goes away when the builder returns.
Template DeleteDataPopupTemplate(SpritesPtr sprites) {
  return Template("DeleteDataPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("DeleteDataPopup", parent);
    // The component is added before the buttons because OnClick needs it as its target. The click
    // handlers hold it weakly, so the object tree remains its owner.
    auto popup = screen.root->AddComponent<DeleteDataPopup>();
    PopupStack stack(screen, *sprites, "delete_data_popup");
    stack.Heading();
    stack.Body("description_first");
    stack.Body("description_second");
    stack.ButtonsGap();
    // The accent goes to the answer that keeps the data; the same holds for the confirmation
    // popup.
    OnClick(stack.Pill("NoButton", "button_no", PillKind::Primary), popup, &DeleteDataPopup::OnNo);
    OnClick(stack.Pill("DeleteButton", "button_delete", PillKind::Secondary), popup,
            &DeleteDataPopup::OnDelete);
    return screen.root;
  });
}

Template DeleteDataConfirmPopupTemplate(SpritesPtr sprites) {
  return Template("DeleteDataConfirmPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("DeleteDataConfirmPopup", parent);
    auto popup = screen.root->AddComponent<DeleteDataConfirmPopup>();
    // The localization place is a key of its own and is not derived from the template's name, so
    // renaming one does not carry over to the other.
    PopupStack stack(screen, *sprites, "delete_confirm_popup");
    stack.Heading();
    stack.Body();
    stack.ButtonsGap();
    OnClick(stack.Pill("NoButton", "button_no", PillKind::Primary), popup,
            &DeleteDataConfirmPopup::OnNo);
    OnClick(stack.Pill("YesButton", "button_yes", PillKind::Secondary), popup,
            &DeleteDataConfirmPopup::OnYes);
    return screen.root;
  });
}

Template DeletedDataPopupTemplate(SpritesPtr sprites) {
  return Template("DeletedDataPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("DeletedDataPopup", parent);
    auto popup = screen.root->AddComponent<DeletedDataPopup>();
    PopupStack stack(screen, *sprites, "deleted_data_popup");
    stack.Heading();
    stack.Body();
    stack.ButtonsGap();
    // The single button is the way on from this notice, and its handler quits the application.
    OnClick(stack.Pill("OkButton", "button_ok", PillKind::Primary), popup, &DeletedDataPopup::OnOk);
    return screen.root;
  });
}

Template ConnectionLostPopupTemplate(SpritesPtr sprites) {
  return Template("ConnectionLostPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("ConnectionLostPopup", parent);
    auto popup = screen.root->AddComponent<ConnectionLostPopup>();
    PopupStack stack(screen, *sprites, "connection_lost_popup");
    stack.Heading();
    stack.Body();
    stack.ButtonsGap();
    // Close takes no arguments, as OnClick accepts only member functions of that shape.
    OnClick(stack.Pill("ContinueButton", "button_continue", PillKind::Primary), popup,
            &ConnectionLostPopup::Close);
    return screen.root;
  });
}

Template RateUsPopupTemplate(SpritesPtr sprites) {
  return Template("RateUsPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("RateUsPopup", parent);
    auto popup = screen.root->AddComponent<RateUsPopup>();
    PopupStack stack(screen, *sprites, "rateus_popup");
    stack.Heading();
    stack.Body();
    stack.ButtonsGap();
    // Here the accent is on the agreeing answer, unlike in the deletion popups.
    OnClick(stack.Pill("YesButton", "button_yes", PillKind::Primary), popup,
            &RateUsPopup::OnClickYes);
    OnClick(stack.Pill("NoButton", "button_no", PillKind::Secondary), popup,
            &RateUsPopup::OnClickNo);
    return screen.root;
  });
}

Template RareLevelCancelPopupTemplate(SpritesPtr sprites) {
  return Template("RareLevelCancelPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("RareLevelCancelPopup", parent);
    auto popup = screen.root->AddComponent<RareLevelCancelPopup>();
    PopupStack stack(screen, *sprites, "rare_level_cancel_popup");
    stack.Heading();
    stack.Body();
    stack.ButtonsGap();
    // The buttons are handed to the popup's fields and get no click handler in this template. Both
    // fields must be filled here, since the pills are not stored anywhere else.
    popup->buttonNo = stack.Pill("NoButton", "button_no", PillKind::Primary);
    popup->buttonYes = stack.Pill("YesButton", "button_yes", PillKind::Secondary);
    return screen.root;
  });
}

Template RareLevelSkipPopupTemplate(SpritesPtr sprites) {
  return Template("RareLevelSkipPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("RareLevelSkipPopup", parent);
    auto popup = screen.root->AddComponent<RareLevelSkipPopup>();
    PopupStack stack(screen, *sprites, "rare_level_skip_popup");
    // The card is the bubble that springs in.
    popup->bubble = platform::ui::RectOf(stack.card);
    // The opacity group sits on the card and not on the root, so fading the bubble leaves the
    // dimmer, a sibling of the card, as it is.
    popup->bubbleOpacity = stack.card->AddComponent<platform::ui::CanvasGroup>();
    stack.Heading();
    stack.Body();
    stack.ButtonsGap();
    popup->buttonYes = stack.Pill("YesButton", "button_yes", PillKind::Primary);
    popup->buttonNo = stack.Pill("NoButton", "button_no", PillKind::Secondary);
    return screen.root;
  });
}

// A picture of a sprite pair centred in a row of the stack.
void PairIcon(const Object& card, const WidgetSprites& sprites, DarkModeListener& listener,
              std::string_view pair, float size) {
  // The row is needed because the card's stack stretches its direct children to the full width.
  // Inside it the icon keeps its square: a size of 160 gives a 160 by 160 picture in the middle of
  // a 792-wide row.
  auto row = Gap(card, size);
  auto icon = game_screen::widgets::parts::Node("Icon", row);
  platform::ui::RectOf(icon)->Place({0.5f, 0.5f}, {size, size});
  auto image = game_screen::widgets::parts::AddImage(icon, nullptr, {1, 1, 1, 1});
  game_screen::widgets::parts::ThemeSprite(listener, image, sprites, pair);
}

// The clue card sits in a well of the background's colour, so that its white
// face reads on the popup's white card; it is drawn at its own size and
// scaled to the well.
constexpr float kOfferWellInset = 24;
// Worked out: 920 - 128 of padding - 48 of insets leaves 744, and divided by the clue card's own
// width of 1000 that is a scale of 0.744. A change to the card's width or padding carries through
// to the scale.
constexpr float kOfferCardScale = (kCardWidth - 2 * kCardPadding - 2 * kOfferWellInset) / 1000.0f;

Template RareLevelPopupTemplate(SpritesPtr sprites) {
  return Template("RareLevelPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("RareLevelPopup", parent);
    auto popup = screen.root->AddComponent<RareLevelPopup>();
    PopupStack stack(screen, *sprites, "rare_level_popup");
    stack.Heading();
    // The scaled clue card is 600 * 0.744 = 446.4 high; with an inset of 24 above and below, the
    // well becomes 494.4.
    auto holder = Gap(stack.card, 600 * kOfferCardScale + 2 * kOfferWellInset);
    namespace wp = game_screen::widgets::parts;
    wp::ThemeColor(*screen.listener, wp::AddSlicedImage(holder, sprites->Get("pill"), {1, 1, 1, 1}),
                   wp::Role(&game_screen::widgets::look::Palette::background));
    popup->clueView = game_screen::widgets::BuildClueCard(holder, *sprites);
    auto card_rect = platform::ui::RectOf(popup->clueView->Owner());
    // The rectangle keeps the full 1000 by 600, and the scale alone shrinks it, so the inner
    // layout keeps its proportions. These two numbers must agree with the ones in the scale and in
    // the well's height.
    card_rect->Place({0.5f, 0.5f}, {1000, 600});
    card_rect->SetLocalScale({kOfferCardScale, kOfferCardScale, 1});
    // The clue starts hidden, but the well around it stays active with its fixed height, so the
    // popup does not change size when the clue is switched on.
    popup->clueView->Owner()->SetActive(false);
    stack.Body();
    stack.ButtonsGap();
    popup->buttonYes = stack.Pill("YesButton", "button_yes", PillKind::Primary, "video");
    popup->buttonNo = stack.Pill("NoButton", "button_no", PillKind::Secondary);
    return screen.root;
  });
}

Template LosePopupTemplate(SpritesPtr sprites) {
  return Template("LosePopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("LosePopup", parent);
    // Two classes share this name. The qualified one is the screen, and the unqualified one below
    // is the behaviour that answers the buttons. Both must be on the same object, because the
    // behaviour finds its screen through GetComponent on its owner.
    screen.root->AddComponent<game_screen::widgets::LosePopup>();
    auto popup = screen.root->AddComponent<LosePopup>();
    PopupStack stack(screen, *sprites, "lose_popup");
    // Parts stack in the order they are added, so the heart stands above the heading.
    PairIcon(stack.card, *sprites, *screen.listener, "heart", 160);
    stack.Heading();
    stack.Body();
    stack.ButtonsGap();
    OnClick(stack.Pill("ExtraLifeButton", "button_ads", PillKind::Primary, "video"), popup,
            &LosePopup::OnGetLife);
    OnClick(stack.Pill("RestartButton", "button_restart", PillKind::Secondary), popup,
            &LosePopup::OnRestart);
    return screen.root;
  });
}

// An entry is a column: a line with the icon and the description, and the picture beneath it. It
// carries no theme listener; HintList sets its description colours when it makes the entry.
Template HintEntryTemplate(SpritesPtr sprites) {
  return Template("HintEntryView", [sprites](const Object& parent) {
    namespace wp = game_screen::widgets::parts;
    auto entry = wp::Node("HintEntryView", parent);
    auto view = entry->AddComponent<HintEntryView>();
    auto stack = entry->AddComponent<platform::ui::VerticalLayoutGroup>();
    stack->SetSpacing(16);
    stack->SetChildAlignment(platform::ui::TextAnchor::UpperCenter);
    stack->SetChildControlSize(true, true);
    // Nothing is widened by force, so the picture keeps its own width and is centred. The line
    // asks for the full width itself through its flexible width.
    stack->SetChildForceExpand(false, false);

    auto line = wp::Node("Line", entry);
    auto row = line->AddComponent<platform::ui::HorizontalLayoutGroup>();
    row->SetSpacing(24);
    row->SetChildAlignment(platform::ui::TextAnchor::MiddleLeft);
    row->SetChildControlSize(true, true);
    row->SetChildForceExpand(false, false);
    line->AddComponent<platform::ui::LayoutElement>()->SetFlexibleWidth(1);
    auto icon = wp::Node("Icon", line);
    auto icon_size = icon->AddComponent<platform::ui::LayoutElement>();
    icon_size->SetPreferredWidth(88);
    icon_size->SetPreferredHeight(88);
    // The minimum equals the preferred size, so a long description cannot squeeze the icon.
    icon_size->SetMinHeight(88);
    icon_size->SetMinWidth(88);
    // The light variant serves both themes; the open and locked states differ by the tint that
    // ReconstructView sets.
    view->icon = wp::AddImage(icon, sprites->Light("bulb"), {1, 1, 1, 1});
    auto text = wp::Node("Description", line);
    // The text takes what the icon leaves: in a 792-wide entry that is 792 - 88 - 24 = 680.
    text->AddComponent<platform::ui::LayoutElement>()->SetFlexibleWidth(1);
    view->description = wp::AddLabel(
        text, "", game_screen::widgets::look::kSmallPrintSize, platform::ui::FontStyle::Normal,
        platform::ui::HorizontalAlignment::Left, platform::ui::VerticalAlignment::Middle, {});

    auto picture = wp::Node("Picture", entry, false);
    auto picture_size = picture->AddComponent<platform::ui::LayoutElement>();
    picture_size->SetPreferredWidth(360);
    picture_size->SetPreferredHeight(360);
    view->picture = wp::AddImage(picture, nullptr, {1, 1, 1, 1});
    // The group is on the picture's own object, which OnPictureLoaded activates before it checks
    // whether a fade can be seen. On an object that stays inactive, the fade would be skipped.
    view->pictureOpacity = picture->AddComponent<platform::ui::CanvasGroup>();
    return entry;
  });
}

Template HintPopupTemplate(SpritesPtr sprites) {
  // Made once and shared: the popups built from this template all refer to the same entry
  // template, which the capture keeps alive.
  auto entry = std::make_shared<const Template>(HintEntryTemplate(sprites));
  return Template("HintPopup", [sprites, entry](const Object& parent) {
    namespace wp = game_screen::widgets::parts;
    auto screen = MakeScreenRoot("HintPopup", parent);
    // HintList::Awake looks for this screen on its own object and takes the hints from it, so the
    // two components must stay together on the root.
    screen.root->AddComponent<game_screen::widgets::HintPopup>();
    auto list = screen.root->AddComponent<HintList>();
    list->hintEntryViewAsset = entry;
    PopupStack stack(screen, *sprites, "hint_popup");
    stack.Heading();

    // At most this tall; taller lists scroll.
    auto viewport = Gap(stack.card, 1000);
    // The mask clips the entries that reach beyond the viewport while the list scrolls.
    viewport->AddComponent<platform::ui::RectMask>();
    auto scroll = viewport->AddComponent<platform::ui::ScrollRect>();
    scroll->SetAxes(false, true);
    auto content = wp::Node("Content", viewport);
    auto content_rect = platform::ui::RectOf(content);
    // Pinned to the viewport's top edge across its whole width, with the pivot at the top, so the
    // content grows downwards as entries are added. With anchors spread this way, a width delta of
    // 0 means exactly the viewport's width.
    content_rect->SetAnchors({0, 1}, {1, 1});
    content_rect->SetPivot({0.5f, 1});
    content_rect->SetSizeDelta({0, 0});
    auto rows = content->AddComponent<platform::ui::VerticalLayoutGroup>();
    rows->SetSpacing(32);
    rows->SetChildControlSize(true, true);
    rows->SetChildForceExpand(true, false);
    // This gives the content the height of its rows, which HintViewportFit reads. Without it the
    // content would stay at the height of 0 set above, and the viewport would close up.
    content->AddComponent<platform::ui::ContentSizeFitter>()->SetVerticalFit(
        platform::ui::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content_rect);
    // The viewport fills the room that the hints leave.
    viewport->AddComponent<HintViewportFit>()->content = content_rect;
    // The same rectangle is what scrolls and what HintList puts its entries into. An entry placed
    // elsewhere would neither scroll nor count towards the viewport's height.
    list->content = content_rect;
    stack.ButtonsGap();
    // Stored on the list and not passed to OnClick, because HintList::Awake attaches the handler
    // that hides the popup.
    list->okButton = stack.Pill("OkButton", "button_ok", PillKind::Primary);
    return screen.root;
  });
}

}  // namespace

// Builds no popup itself: it files a builder under the identifier by which the popup is requested.
// A new popup needs both its template function and a line here, and each template holds its own
// share of the sprites, so the caller may let go of its pointer afterwards.
void RegisterPopupTemplates(platform::assets::AssetCatalog& catalog, const SpritesPtr& sprites) {
  catalog.RegisterTemplate(kDeleteDataPopupGuid, DeleteDataPopupTemplate(sprites));
  catalog.RegisterTemplate(kDeleteDataConfirmPopupGuid, DeleteDataConfirmPopupTemplate(sprites));
  catalog.RegisterTemplate(kDeletedDataPopupGuid, DeletedDataPopupTemplate(sprites));
  catalog.RegisterTemplate(kConnectionLostPopupGuid, ConnectionLostPopupTemplate(sprites));
  catalog.RegisterTemplate(kRateUsPopupGuid, RateUsPopupTemplate(sprites));
  catalog.RegisterTemplate(kRareLevelCancelPopupGuid, RareLevelCancelPopupTemplate(sprites));
  catalog.RegisterTemplate(kRareLevelSkipPopupGuid, RareLevelSkipPopupTemplate(sprites));
  catalog.RegisterTemplate(kRareLevelPopupGuid, RareLevelPopupTemplate(sprites));
  catalog.RegisterTemplate(kLosePopupGuid, LosePopupTemplate(sprites));
  catalog.RegisterTemplate(kHintPopupGuid, HintPopupTemplate(sprites));
}

}  // namespace shell::popups
