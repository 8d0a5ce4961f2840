// The popups' templates: data deletion, connection lost, rate-us and the
// rare-level choices.

#include "shell/popups/popup_templates.hpp"

#include "platform/ui/canvas_group.hpp"
#include "shell/popups/choice_popup.hpp"
#include "shell/popups/connection_lost_popup.hpp"
#include "shell/popups/delete_data_popups.hpp"
#include "shell/popups/popup_parts.hpp"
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

}  // namespace

void RegisterPopupTemplates(platform::assets::AssetCatalog& catalog, const SpritesPtr& sprites) {
  catalog.RegisterTemplate(kDeleteDataPopupGuid, DeleteDataPopupTemplate(sprites));
  catalog.RegisterTemplate(kDeleteDataConfirmPopupGuid, DeleteDataConfirmPopupTemplate(sprites));
  catalog.RegisterTemplate(kDeletedDataPopupGuid, DeletedDataPopupTemplate(sprites));
  catalog.RegisterTemplate(kConnectionLostPopupGuid, ConnectionLostPopupTemplate(sprites));
  catalog.RegisterTemplate(kRateUsPopupGuid, RateUsPopupTemplate(sprites));
  catalog.RegisterTemplate(kRareLevelCancelPopupGuid, RareLevelCancelPopupTemplate(sprites));
  catalog.RegisterTemplate(kRareLevelSkipPopupGuid, RareLevelSkipPopupTemplate(sprites));
}

}  // namespace shell::popups
