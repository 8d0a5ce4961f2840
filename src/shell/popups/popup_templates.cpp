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

Template DeleteDataPopupTemplate(SpritesPtr sprites) {
  return Template("DeleteDataPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("DeleteDataPopup", parent);
    auto popup = screen.root->AddComponent<DeleteDataPopup>();
    auto card = PopupCard(screen, *sprites);
    const std::string place = "delete_data_popup";
    Heading(card, place, "header", *screen.listener);
    Body(card, place, "description_first", *screen.listener);
    Body(card, place, "description_second", *screen.listener);
    Gap(card, 8);
    OnClick(
        Pill(card, "NoButton", place, "button_no", PillKind::Primary, *sprites, *screen.listener),
        popup, &DeleteDataPopup::OnNo);
    OnClick(Pill(card, "DeleteButton", place, "button_delete", PillKind::Secondary, *sprites,
                 *screen.listener),
            popup, &DeleteDataPopup::OnDelete);
    return screen.root;
  });
}

Template DeleteDataConfirmPopupTemplate(SpritesPtr sprites) {
  return Template("DeleteDataConfirmPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("DeleteDataConfirmPopup", parent);
    auto popup = screen.root->AddComponent<DeleteDataConfirmPopup>();
    auto card = PopupCard(screen, *sprites);
    const std::string place = "delete_confirm_popup";
    Heading(card, place, "header", *screen.listener);
    Body(card, place, "description", *screen.listener);
    Gap(card, 8);
    OnClick(
        Pill(card, "NoButton", place, "button_no", PillKind::Primary, *sprites, *screen.listener),
        popup, &DeleteDataConfirmPopup::OnNo);
    OnClick(Pill(card, "YesButton", place, "button_yes", PillKind::Secondary, *sprites,
                 *screen.listener),
            popup, &DeleteDataConfirmPopup::OnYes);
    return screen.root;
  });
}

Template DeletedDataPopupTemplate(SpritesPtr sprites) {
  return Template("DeletedDataPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("DeletedDataPopup", parent);
    auto popup = screen.root->AddComponent<DeletedDataPopup>();
    auto card = PopupCard(screen, *sprites);
    const std::string place = "deleted_data_popup";
    Heading(card, place, "header", *screen.listener);
    Body(card, place, "description", *screen.listener);
    Gap(card, 8);
    OnClick(
        Pill(card, "OkButton", place, "button_ok", PillKind::Primary, *sprites, *screen.listener),
        popup, &DeletedDataPopup::OnOk);
    return screen.root;
  });
}

Template ConnectionLostPopupTemplate(SpritesPtr sprites) {
  return Template("ConnectionLostPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("ConnectionLostPopup", parent);
    auto popup = screen.root->AddComponent<ConnectionLostPopup>();
    auto card = PopupCard(screen, *sprites);
    const std::string place = "connection_lost_popup";
    Heading(card, place, "header", *screen.listener);
    Body(card, place, "description", *screen.listener);
    Gap(card, 8);
    OnClick(Pill(card, "ContinueButton", place, "button_continue", PillKind::Primary, *sprites,
                 *screen.listener),
            popup, &ConnectionLostPopup::Close);
    return screen.root;
  });
}

Template RateUsPopupTemplate(SpritesPtr sprites) {
  return Template("RateUsPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("RateUsPopup", parent);
    auto popup = screen.root->AddComponent<RateUsPopup>();
    auto card = PopupCard(screen, *sprites);
    const std::string place = "rateus_popup";
    Heading(card, place, "header", *screen.listener);
    Body(card, place, "description", *screen.listener);
    Gap(card, 8);
    OnClick(
        Pill(card, "YesButton", place, "button_yes", PillKind::Primary, *sprites, *screen.listener),
        popup, &RateUsPopup::OnClickYes);
    OnClick(
        Pill(card, "NoButton", place, "button_no", PillKind::Secondary, *sprites, *screen.listener),
        popup, &RateUsPopup::OnClickNo);
    return screen.root;
  });
}

Template RareLevelCancelPopupTemplate(SpritesPtr sprites) {
  return Template("RareLevelCancelPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("RareLevelCancelPopup", parent);
    auto popup = screen.root->AddComponent<RareLevelCancelPopup>();
    auto card = PopupCard(screen, *sprites);
    const std::string place = "rare_level_cancel_popup";
    Heading(card, place, "header", *screen.listener);
    Body(card, place, "description", *screen.listener);
    Gap(card, 8);
    popup->buttonNo =
        Pill(card, "NoButton", place, "button_no", PillKind::Primary, *sprites, *screen.listener);
    popup->buttonYes = Pill(card, "YesButton", place, "button_yes", PillKind::Secondary, *sprites,
                            *screen.listener);
    return screen.root;
  });
}

Template RareLevelSkipPopupTemplate(SpritesPtr sprites) {
  return Template("RareLevelSkipPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("RareLevelSkipPopup", parent);
    auto popup = screen.root->AddComponent<RareLevelSkipPopup>();
    auto card = PopupCard(screen, *sprites);
    // The card is the bubble that springs in.
    popup->bubble = platform::ui::RectOf(card);
    popup->bubbleOpacity = card->AddComponent<platform::ui::CanvasGroup>();
    const std::string place = "rare_level_skip_popup";
    Heading(card, place, "header", *screen.listener);
    Body(card, place, "description", *screen.listener);
    Gap(card, 8);
    popup->buttonYes =
        Pill(card, "YesButton", place, "button_yes", PillKind::Primary, *sprites, *screen.listener);
    popup->buttonNo =
        Pill(card, "NoButton", place, "button_no", PillKind::Secondary, *sprites, *screen.listener);
    return screen.root;
  });
}

// A picture of a sprite pair centred in a row of the stack.
void PairIcon(const Object& card, const WidgetSprites& sprites, DarkModeListener& listener,
              std::string_view pair, float size) {
  auto row = Gap(card, size);
  auto icon = game_screen::widgets::parts::Node("Icon", row);
  platform::ui::RectOf(icon)->Place({0.5f, 0.5f}, {size, size});
  auto image = game_screen::widgets::parts::AddImage(icon, nullptr, {1, 1, 1, 1});
  game_screen::widgets::parts::ThemeSprite(listener, image, sprites, pair);
}

// The clue card's share of the popup's column: the card is drawn at its own
// size and scaled to the column's width.
constexpr float kOfferCardScale = (kCardWidth - 2 * kCardPadding) / 1000.0f;

Template RareLevelPopupTemplate(SpritesPtr sprites) {
  return Template("RareLevelPopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("RareLevelPopup", parent);
    auto popup = screen.root->AddComponent<RareLevelPopup>();
    auto card = PopupCard(screen, *sprites);
    const std::string place = "rare_level_popup";
    Heading(card, place, "header", *screen.listener);
    auto holder = Gap(card, 600 * kOfferCardScale);
    popup->clueView = game_screen::widgets::BuildClueCard(holder, *sprites);
    auto card_rect = platform::ui::RectOf(popup->clueView->Owner());
    card_rect->Place({0.5f, 0.5f}, {1000, 600});
    card_rect->SetLocalScale({kOfferCardScale, kOfferCardScale, 1});
    popup->clueView->Owner()->SetActive(false);
    Body(card, place, "description", *screen.listener);
    Gap(card, 8);
    popup->buttonYes = Pill(card, "YesButton", place, "button_yes", PillKind::Primary, *sprites,
                            *screen.listener, "video");
    popup->buttonNo =
        Pill(card, "NoButton", place, "button_no", PillKind::Secondary, *sprites, *screen.listener);
    return screen.root;
  });
}

Template LosePopupTemplate(SpritesPtr sprites) {
  return Template("LosePopup", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("LosePopup", parent);
    screen.root->AddComponent<game_screen::widgets::LosePopup>();
    auto popup = screen.root->AddComponent<LosePopup>();
    auto card = PopupCard(screen, *sprites);
    const std::string place = "lose_popup";
    PairIcon(card, *sprites, *screen.listener, "heart", 160);
    Heading(card, place, "header", *screen.listener);
    Body(card, place, "description", *screen.listener);
    Gap(card, 8);
    OnClick(Pill(card, "ExtraLifeButton", place, "button_ads", PillKind::Primary, *sprites,
                 *screen.listener, "video"),
            popup, &LosePopup::OnGetLife);
    OnClick(Pill(card, "RestartButton", place, "button_restart", PillKind::Secondary, *sprites,
                 *screen.listener),
            popup, &LosePopup::OnRestart);
    return screen.root;
  });
}

Template HintEntryTemplate(SpritesPtr sprites) {
  return Template("HintEntryView", [sprites](const Object& parent) {
    namespace wp = game_screen::widgets::parts;
    auto entry = wp::Node("HintEntryView", parent);
    auto view = entry->AddComponent<HintEntryView>();
    auto stack = entry->AddComponent<platform::ui::VerticalLayoutGroup>();
    stack->SetSpacing(16);
    stack->SetChildAlignment(platform::ui::TextAnchor::UpperCenter);
    stack->SetChildControlSize(true, true);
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
    icon_size->SetMinHeight(88);
    icon_size->SetMinWidth(88);
    view->icon = wp::AddImage(icon, sprites->Light("bulb"), {1, 1, 1, 1});
    auto text = wp::Node("Description", line);
    text->AddComponent<platform::ui::LayoutElement>()->SetFlexibleWidth(1);
    view->description = wp::AddLabel(
        text, "", game_screen::widgets::look::kSmallPrintSize, platform::ui::FontStyle::Normal,
        platform::ui::HorizontalAlignment::Left, platform::ui::VerticalAlignment::Middle, {});

    auto picture = wp::Node("Picture", entry, false);
    auto picture_size = picture->AddComponent<platform::ui::LayoutElement>();
    picture_size->SetPreferredWidth(360);
    picture_size->SetPreferredHeight(360);
    view->picture = wp::AddImage(picture, nullptr, {1, 1, 1, 1});
    view->pictureOpacity = picture->AddComponent<platform::ui::CanvasGroup>();
    return entry;
  });
}

Template HintPopupTemplate(SpritesPtr sprites) {
  auto entry = std::make_shared<const Template>(HintEntryTemplate(sprites));
  return Template("HintPopup", [sprites, entry](const Object& parent) {
    namespace wp = game_screen::widgets::parts;
    auto screen = MakeScreenRoot("HintPopup", parent);
    screen.root->AddComponent<game_screen::widgets::HintPopup>();
    auto list = screen.root->AddComponent<HintList>();
    list->hintEntryViewAsset = entry;
    auto card = PopupCard(screen, *sprites);
    const std::string place = "hint_popup";
    Heading(card, place, "header", *screen.listener);

    // At most this tall; taller lists scroll.
    auto viewport = Gap(card, 1000);
    viewport->AddComponent<platform::ui::RectMask>();
    auto scroll = viewport->AddComponent<platform::ui::ScrollRect>();
    scroll->SetAxes(false, true);
    auto content = wp::Node("Content", viewport);
    auto content_rect = platform::ui::RectOf(content);
    content_rect->SetAnchors({0, 1}, {1, 1});
    content_rect->SetPivot({0.5f, 1});
    content_rect->SetSizeDelta({0, 0});
    auto stack = content->AddComponent<platform::ui::VerticalLayoutGroup>();
    stack->SetSpacing(32);
    stack->SetChildControlSize(true, true);
    stack->SetChildForceExpand(true, false);
    content->AddComponent<platform::ui::ContentSizeFitter>()->SetVerticalFit(
        platform::ui::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content_rect);
    // The viewport fills the room that the hints leave.
    viewport->AddComponent<HintViewportFit>()->content = content_rect;
    list->content = content_rect;
    Gap(card, 8);
    list->okButton =
        Pill(card, "OkButton", place, "button_ok", PillKind::Primary, *sprites, *screen.listener);
    return screen.root;
  });
}

}  // namespace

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
