// The lobby's, the settings screen's and the win screen's templates.

#include "shell/screens/screen_templates.hpp"

#include "game_screen/widgets/look.hpp"
#include "game_screen/widgets/small_components.hpp"
#include "game_screen/widgets/widget_templates.hpp"
#include "platform/anim/particle_system.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/content_size_fitter.hpp"
#include "platform/ui/layout_group.hpp"
#include "shell/popups/popup_parts.hpp"
#include "shell/popups/popup_templates.hpp"
#include "shell/screens/confetti.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "shell/screens/settings_screen.hpp"
#include "shell/screens/win_screen.hpp"

namespace shell::screens {

using namespace shell::popups::parts;
namespace look = game_screen::widgets::look;
namespace wparts = game_screen::widgets::parts;
using game_screen::widgets::WidgetSprites;
using platform::assets::Template;
using platform::ui::FontStyle;
using SpritesPtr = std::shared_ptr<const WidgetSprites>;

namespace {

// The lobby's gear and the settings' back button share this size and the same centre, 100 and 120,
// so that both sit on the same spot.
constexpr float kIconButtonSize = 120;

// A full-screen backdrop of the background colour that keeps touches off
// what lies below.
void Backdrop(const ScreenRoot& screen) {
  // The templates call this before they add nodes of their own. Later siblings lie above earlier
  // ones, so the controls stay above the backdrop and still get their presses.
  auto backdrop = wparts::Node("Backdrop", screen.root);
  wparts::Stretch(backdrop);
  // White is only the colour the image is created with; the listener is given the background role
  // to colour it by.
  wparts::ThemeColor(*screen.listener,
                     wparts::AddImage(backdrop, nullptr, {1, 1, 1, 1}, /*raycast=*/true),
                     wparts::Role(&look::Palette::background));
}

// A column of full-width rows, from a distance below the top, that grows
// with what it holds.
Object Column(const std::string& name, const Object& parent, float top, float width = 920) {
  auto column = wparts::Node(name, parent);
  auto rect = platform::ui::RectOf(column);
  // Both anchors and the pivot sit at the top centre, so the offset of -top places the column's
  // upper edge and new rows push only the lower edge down. With top = 260 the first row starts 260
  // below the parent's top, however many rows follow.
  rect->SetAnchors({0.5f, 1}, {0.5f, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetAnchoredPosition({0, -top});
  // The height of 0 is only a start: the size fitter added below sets it from the preferred height
  // of the rows.
  rect->SetSizeDelta({width, 0});
  auto stack = column->AddComponent<platform::ui::VerticalLayoutGroup>();
  stack->SetSpacing(kCardSpacing);
  // The group sets the rows' width and height, but only the width is expanded. Rows fill the
  // column, 920 wide by default, and keep their preferred height instead of sharing out spare
  // space.
  stack->SetChildControlSize(true, true);
  stack->SetChildForceExpand(true, false);
  column->AddComponent<platform::ui::ContentSizeFitter>()->SetVerticalFit(
      platform::ui::ContentSizeFitter::FitMode::PreferredSize);
  return column;
}

Template LobbyScreenTemplate(SpritesPtr sprites) {
  // The build function runs when the template is instantiated, after the caller's own pointer may
  // be gone, so it captures the shared pointer by value and keeps the sprites alive.
  return Template("LobbyScreen", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("LobbyScreen", parent);
    // The screen component has to be on the root before the controls are built, because their
    // press handlers and the fields set below need it as their target.
    auto lobby = screen.root->AddComponent<LobbyScreen>();
    Backdrop(screen);
    const std::string place = "lobby_screen";

    auto gear = IconButton(screen.root, "SettingsButton", "gear", kIconButtonSize, *sprites,
                           *screen.listener);
    wparts::Centre(gear->Owner(), 100, 120, kIconButtonSize, kIconButtonSize);
    OnClick(gear, lobby, &LobbyScreen::OpenSettings);

    auto title = wparts::Node("Title", screen.root);
    wparts::Band(title, 640, 200);
    LocalizedLabel(title, place, "title", 112, FontStyle::Bold, wparts::Role(&look::Palette::ink),
                   *screen.listener);
    auto tagline = wparts::Node("Tagline", screen.root);
    wparts::Band(tagline, 860, 120);
    // This replaces the size Band left. On a node stretched across its parent a width of -160
    // means 160 narrower than the parent, which keeps a long tagline off the edges. The call sets
    // both axes, so the height of 120 is repeated.
    platform::ui::RectOf(tagline)->SetSizeDelta({-160, 120});
    LocalizedLabel(tagline, place, "tagline", look::kSmallPrintSize, FontStyle::Normal,
                   wparts::Role(&look::Palette::muted), *screen.listener);

    auto buttons = Column("Buttons", screen.root, 1340, 760);
    // Both pills are built into the one column and handed to the screen through its fields; the
    // template does not choose between them.
    lobby->buttonPlay = Pill(buttons, "PlayButton", place, "button_play", PillKind::Primary,
                             *sprites, *screen.listener);
    OnClick(lobby->buttonPlay, lobby, &LobbyScreen::OnPlay);
    lobby->buttonContinue = Pill(buttons, "ContinueButton", place, "button_continue",
                                 PillKind::Primary, *sprites, *screen.listener);
    OnClick(lobby->buttonContinue, lobby, &LobbyScreen::OnContinue);
    return screen.root;
  });
}

// One page of the settings: its title and its column of rows.
struct Page {
  // The container is what the screen switches on and off. The column lies inside it, so the title
  // and the rows come and go with the page.
  Object container;
  Object column;
};

// The active flag is the page's starting state. The main page alone passes true; the others wait
// hidden until a handler of SettingsScreen switches to them, so two pages never start on top of
// each other.
Page SettingsPage(const ScreenRoot& screen, const std::string& name, const std::string& titleId,
                  bool active) {
  auto container = wparts::Node(name, screen.root, active);
  wparts::Stretch(container);
  auto title = wparts::Node("Title", container);
  wparts::Band(title, 60, 120);
  LocalizedLabel(title, "settings_screen", titleId, look::kLevelHeaderSize, FontStyle::Bold,
                 wparts::Role(&look::Palette::ink), *screen.listener);
  return {container, Column("Rows", container, 260)};
}

// Returns the button so that the caller can wire its press and, where the screen has to show or
// hide the row later, keep its owner object. Without an icon name the pill gets a null icon.
std::shared_ptr<platform::ui::Button> Row(const Page& page, const std::string& name,
                                          const std::string& id, const WidgetSprites& sprites,
                                          DarkModeListener& listener, const char* icon = nullptr) {
  return Pill(page.column, name, "settings_screen", id, PillKind::Row, sprites, listener, icon);
}

Template SettingsScreenTemplate(SpritesPtr sprites) {
  // All four pages are built at once under one root. Moving between them only switches containers,
  // so the fields filled here must point at the matching page, or the handlers would show the
  // wrong one.
  return Template("SettingsScreen", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("SettingsScreen", parent);
    auto settings = screen.root->AddComponent<SettingsScreen>();
    Backdrop(screen);
    auto& listener = *screen.listener;
    const std::string place = "settings_screen";

    auto main = SettingsPage(screen, "SettingsPage", "header_settings", true);
    settings->_settingsContainer = main.container;
    // Kept because SettingsScreen::ShowAsync rebuilds this column's layout after it switches the
    // two play buttons.
    settings->_settingsButtonsContainerRect = platform::ui::RectOf(main.column);
    auto menu = Row(main, "MainMenuButton", "button_menu", *sprites, listener);
    // The object is stored and not the button, since the screen turns the whole row on or off. The
    // restart and dark-mode rows are stored for the same reason.
    settings->_mainMenuButton = menu->Owner();
    OnClick(menu, settings, &SettingsScreen::OnGotoMainMenu);
    auto restart = Row(main, "RestartButton", "button_restart", *sprites, listener);
    settings->_restartButton = restart->Owner();
    OnClick(restart, settings, &SettingsScreen::OnRestart);
    auto dark_mode = Row(main, "DarkModeButton", "button_dark_mode", *sprites, listener, "moon");
    settings->_darkModeButton = dark_mode->Owner();
    OnClick(dark_mode, settings, &SettingsScreen::OnSwitchDarkMode);
    OnClick(Row(main, "AboutButton", "button_about", *sprites, listener), settings,
            &SettingsScreen::OnAbout);
    OnClick(Row(main, "CopyUserIdButton", "button_copy_user_id", *sprites, listener), settings,
            &SettingsScreen::OnCopyUserId);

    // The title uses the same text id as the row that opens the page, so the two read alike.
    auto about = SettingsPage(screen, "AboutPage", "button_about", false);
    settings->_aboutContainer = about.container;
    Body(about.column, place, "about_description", listener);
    Gap(about.column, 16);
    // The pages form a chain: settings, about, privacy settings, ads preferences. Each holds the
    // row that leads to the next, and SettingsScreen::OnBack walks the same chain backwards, so
    // moving such a row to another page means changing OnBack too.
    OnClick(Row(about, "PrivacySettingsButton", "button_privacy_settings", *sprites, listener),
            settings, &SettingsScreen::OnPrivacySettings);

    auto privacy = SettingsPage(screen, "PrivacySettingsPage", "header_privacy_settings", false);
    settings->_privacySettingsContainer = privacy.container;
    OnClick(Row(privacy, "PrivacyPolicyButton", "button_privacy_policy", *sprites, listener),
            settings, &SettingsScreen::OnPrivacyPolicy);
    OnClick(Row(privacy, "TermsOfServiceButton", "button_terms_of_service", *sprites, listener),
            settings, &SettingsScreen::OnTermsOfService);
    OnClick(Row(privacy, "AdsPreferencesButton", "button_ads_preferences", *sprites, listener),
            settings, &SettingsScreen::OnAdsPreferences);
    OnClick(Row(privacy, "DeleteDataButton", "button_delete_my_data", *sprites, listener), settings,
            &SettingsScreen::OnDeleteData);

    auto ads = SettingsPage(screen, "AdsPreferencesPage", "header_ads_preferences", false);
    settings->_adsPreferencesContainer = ads.container;
    Body(ads.column, place, "ads_description_head", listener);
    // The column stacks its children in the order they are created, so the status and its
    // description come out between the head and bottom texts.
    auto status = wparts::Node("Status", ads.column);
    // Left empty here; SettingsScreen::Start writes whether ads are personalised, and fills the
    // description below as well.
    settings->_adsPreferenceStatus = wparts::AddLabel(
        status, "", look::kButtonSize, FontStyle::Bold, platform::ui::HorizontalAlignment::Center,
        platform::ui::VerticalAlignment::Middle, {});
    wparts::ThemeText(listener, settings->_adsPreferenceStatus,
                      wparts::Role(&look::Palette::accent));
    auto description = wparts::Node("Description", ads.column);
    settings->_adsPreferenceDescription = wparts::AddLabel(
        description, "", look::kSmallPrintSize, FontStyle::Normal,
        platform::ui::HorizontalAlignment::Center, platform::ui::VerticalAlignment::Middle, {});
    wparts::ThemeText(listener, settings->_adsPreferenceDescription,
                      wparts::Role(&look::Palette::muted));
    Body(ads.column, place, "ads_description_bottom", listener);

    // Above the pages, so that it takes its presses on every page.
    auto back =
        IconButton(screen.root, "BackButton", "chevron", kIconButtonSize, *sprites, listener);
    wparts::Centre(back->Owner(), 100, 120, kIconButtonSize, kIconButtonSize);
    OnClick(back, settings, &SettingsScreen::OnBack);
    return screen.root;
  });
}

Template WinScreenTemplate(SpritesPtr sprites) {
  return Template("WinScreen", [sprites](const Object& parent) {
    auto screen = MakeScreenRoot("WinScreen", parent);
    auto win = screen.root->AddComponent<WinScreen>();
    Backdrop(screen);
    auto& listener = *screen.listener;
    const std::string place = "win_screen";

    // The rays behind everything, around the card or the title.
    auto rays_root = wparts::Node("RaysRoot", screen.root);
    // A node of no size serves as a point: whatever moves it carries the rays along. ClueRoot
    // below is given the same coordinates, so the two points start together.
    wparts::Centre(rays_root, 540, 960, 0, 0);
    win->raysRoot = platform::ui::RectOf(rays_root);
    // The group's opacity multiplies that of the image below it, so the rays can fade without
    // touching their theme colour. In the light theme, a group at 0.5 over the image's 0.35 gives
    // 0.175.
    win->raysOpacity = rays_root->AddComponent<platform::ui::CanvasGroup>();
    auto rays = wparts::Node("Rays", rays_root);
    platform::ui::RectOf(rays)->Place({0.5f, 0.5f}, {1400, 1400});
    win->rays = platform::ui::RectOf(rays);
    // A pair of colours is used in place of a palette role because the rays need their own
    // transparency, and a different one for each theme.
    wparts::ThemeColor(listener, wparts::AddImage(rays, sprites->Get("rays"), {1, 1, 1, 1}),
                       wparts::Pair(look::WithAlpha(look::kLight.success, 0.35f),
                                    look::WithAlpha(look::kDark.success, 0.3f)));

    // The title, placed by its anchored height from the top.
    auto header = wparts::Node("Header", screen.root);
    auto header_rect = platform::ui::RectOf(header);
    header_rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Unlike the columns, the title has its pivot in its middle, so the anchored height gives its
    // centre. With a height of 160, a y of -300 would make it reach from 220 to 380 below the top.
    header_rect->SetPivot({0.5f, 0.5f});
    header_rect->SetSizeDelta({1000, 160});
    header_rect->SetAnchoredPosition({0, WinScreen::kTitleY});
    win->titleRect = header_rect;
    win->headerOpacity = header->AddComponent<platform::ui::CanvasGroup>();
    win->title =
        wparts::AddLabel(header, "", 88, FontStyle::Bold, platform::ui::HorizontalAlignment::Center,
                         platform::ui::VerticalAlignment::Middle, {});
    wparts::ThemeText(listener, win->title, wparts::Role(&look::Palette::success));

    // The solved level's card.
    auto clue = wparts::Node("Clue", screen.root);
    wparts::Stretch(clue);
    // The group sits on the parent of both the card and ClueRoot, so one opacity value fades
    // everything under it.
    win->clueOpacity = clue->AddComponent<platform::ui::CanvasGroup>();
    auto card = game_screen::widgets::WinClueCardTemplate(sprites).Instantiate(clue);
    auto clue_root = wparts::Node("ClueRoot", clue);
    wparts::Centre(clue_root, 540, 960, 0, 0);
    win->clueRoot = platform::ui::RectOf(clue_root);

    auto buttons = Column("Buttons", screen.root, 1420, 920);
    // Fading the column fades both buttons together.
    win->buttonsOpacity = buttons->AddComponent<platform::ui::CanvasGroup>();
    auto next = Pill(buttons, "NextLevelButton", place, "", PillKind::Primary, *sprites, listener);
    win->buttonNextLevel = next->Owner()->AddComponent<game_screen::widgets::ButtonSimple>();
    // The pill has already built its label at this point, so the search through its children can
    // find it; passing true includes inactive ones. ButtonSimple sits on the same object as the
    // pill's own button.
    win->buttonNextLevel->_label = next->Owner()->GetComponentInChildren<platform::ui::Label>(true);
    OnClick(next, win, &WinScreen::OnNextLevel);
    win->buttonRestart =
        Pill(buttons, "RestartButton", place, "button_restart", PillKind::Row, *sprites, listener);
    OnClick(win->buttonRestart, win, &WinScreen::OnRestart);

    // Confetti falls from the top over everything but the buttons.
    auto confetti_object = wparts::Node("Confetti", screen.root);
    wparts::Stretch(confetti_object);
    // Taking the buttons' index pushes them one place up. With Buttons at 4 and Confetti at 5, the
    // confetti moves to 4 and the buttons to 5, so they are drawn above it. This has to come after
    // both nodes exist.
    confetti_object->SetSiblingIndex(buttons->SiblingIndex());
    auto particles = confetti_object->AddComponent<platform::anim::ParticleSystem>();
    auto& settings = particles->settings;
    // One run gives 60 pieces at once and 24 a second for 2.5 seconds, another 60, so 120 in all.
    // A piece born at the very end can live 3.5 seconds more, so the last is gone about 6 seconds
    // after the start.
    settings.duration = 2.5f;
    settings.burst_count = 60;
    settings.rate_over_time = 24;
    settings.lifetime_min = 2.0f;
    settings.lifetime_max = 3.5f;
    settings.speed_min = 200;
    settings.speed_max = 700;
    // The range reaches 70 degrees to either side of 270, straight down, and gravity pulls the
    // same way, since y grows upwards.
    settings.angle_min = 200;
    settings.angle_max = 340;
    settings.size_min = 14;
    settings.size_max = 26;
    settings.gravity = {0, -500};
    win->confetti = particles;
    auto drawing = confetti_object->AddComponent<ConfettiGraphic>();
    drawing->particles = particles;
    // The graphic covers the whole screen, so as a raycast target it would take the presses meant
    // for what lies under it.
    drawing->SetRaycastTarget(false);
    // Fixed colours from both palettes, not tied to the listener, so the confetti looks the same
    // in either theme.
    drawing->colors = {look::kLight.accent, look::kLight.success, look::kLight.booster,
                       look::kLight.wrong, look::kDark.accent};
    (void)card;
    return screen.root;
  });
}

}  // namespace

// Nothing is built here: the catalogue receives templates, each holding its own reference to the
// sprites. A GUID has to be the one the screen is looked up by, or its template will not be found.
void RegisterShellTemplates(platform::assets::AssetCatalog& catalog, const SpritesPtr& sprites) {
  catalog.RegisterTemplate(kLobbyScreenGuid, LobbyScreenTemplate(sprites));
  catalog.RegisterTemplate(kSettingsScreenGuid, SettingsScreenTemplate(sprites));
  catalog.RegisterTemplate(kWinScreenGuid, WinScreenTemplate(sprites));
  popups::RegisterPopupTemplates(catalog, sprites);
}

}  // namespace shell::screens
