// Every screen and popup of the shell drawn by the software renderer at
// 540x960, in the light and the dark look (and one in Russian), with pixels
// read where the look says what must be there: the backdrop or the dimmer,
// the card, the primary button's accent. The PNGs go under the build folder's
// screenshots/shell/.

#include <gtest/gtest.h>

#include <functional>

#include "game/rare_levels/rare_level_service.hpp"
#include "game_screen/widgets/popups.hpp"
#include "monetization/consent/gdpr_service.hpp"
#include "platform/core/random.hpp"
#include "shell/popups/choice_popup.hpp"
#include "shell/popups/connection_lost_popup.hpp"
#include "shell/popups/delete_data_popups.hpp"
#include "shell/popups/hint_popup.hpp"
#include "shell/popups/rare_level_popup.hpp"
#include "shell/popups/rate_us_popup.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "shell/screens/settings_screen.hpp"
#include "shell/screens/win_screen.hpp"
#include "support/shell/shell_world.hpp"

namespace {
using namespace shell_testing;
using namespace shell::popups;
using namespace shell::screens;

// A rectangle of the reference canvas, y down from the top.
struct Box {
  float left, top, right, bottom;
  float CentreY() const { return (top + bottom) / 2; }
};

// Rendering needs a window, and there may be none. Each test therefore begins by skipping itself
// when window is null, and a new test has to do the same before it touches the world.
class ShellScreenshots : public ShellWorld {
 protected:
  ShellScreenshots() : ShellWorld(/*render=*/true) {
    // Without a window the game is not started at all, so services and screens are not ready for
    // use in that case.
    if (!window) return;
    StartGame();
    InitLevel();
  }

  // Turns an object's world corners, in screen pixels with y up, into canvas units with y down.
  // Corner 0 is the lower left and corner 2 the upper right. On a screen 540 wide the scale is 2,
  // so corners (40, 100) and (500, 800) give left 80, top 1920 - 1600 = 320, right 1000 and bottom
  // 1920 - 200 = 1720.
  Box BoxOf(const std::shared_ptr<GameObject>& object) const {
    auto corners = platform::ui::RectOf(object)->GetWorldCorners();
    // The width alone gives the scale for both axes, which holds because 540x960 and the 1080x1920
    // canvas have the same proportions.
    float scale = 1080.0f / static_cast<float>(platform::ui::Screen::Width());
    return {corners[0].x * scale, 1920.0f - corners[2].y * scale, corners[2].x * scale,
            1920.0f - corners[0].y * scale};
  }

  // A popup: the dimmer over the background outside the card, the card's face
  // inside it, and the accent on the primary button's left end.
  void CheckPopup(const platform::render::Screenshot& shot, const std::shared_ptr<GameObject>& root,
                  const std::string& primary, bool dark) {
    const auto& palette = PaletteOf(dark);
    // The point lies near the canvas corner, clear of the card. The expected colour is one layer
    // of the dimmer blended over the background, so a second popup left open underneath would
    // upset it.
    EXPECT_TRUE(Near(At(shot, 30, 30), Over(palette.dimmer, palette.background)));
    auto card = BoxOf(Find(root, "Card"));
    // The card is 920 of the canvas's 1080 units wide, with one unit of tolerance for rounding to
    // pixels.
    EXPECT_NEAR(card.right - card.left, 920, 1);
    EXPECT_TRUE(Near(At(shot, card.left + 40, card.top + 24), palette.card));
    auto button = BoxOf(Find(root, primary));
    // The button spans the card less 64 units of padding on each side: 920 - 128 = 792.
    EXPECT_NEAR(button.right - button.left, 920 - 2 * 64, 2);
    // Read 24 units in from the left end at mid height, where the button's face shows rather than
    // its label.
    EXPECT_TRUE(Near(At(shot, button.left + 24, button.CentreY()), palette.accent));
    // The buttons stand at the card's bottom, inside it.
    EXPECT_LT(button.bottom, card.bottom);
    EXPECT_GT(button.top, card.top + 200);
  }

  std::string LookName(bool dark) const { return dark ? "dark" : "light"; }
};

// The popup is held as a function and not as an object, so it is built when its turn comes, after
// the look has been set. The primary name is the button that must carry the accent; in both
// deletion questions that is NoButton, the answer that keeps the data.
struct PopupCase {
  const char* name;
  std::function<std::shared_ptr<foundation::ui_core::UIScreen>()> show;
  const char* primary;
};

TEST_F(ShellScreenshots, EveryPopupInBothLooks) {
  if (!window) GTEST_SKIP();
  const PopupCase cases[] = {
      {"DeleteDataPopup", [this] { return Show<DeleteDataPopup>(); }, "NoButton"},
      {"DeleteDataConfirmPopup", [this] { return Show<DeleteDataConfirmPopup>(); }, "NoButton"},
      {"DeletedDataPopup", [this] { return Show<DeletedDataPopup>(); }, "OkButton"},
      {"ConnectionLostPopup", [this] { return Show<ConnectionLostPopup>(); }, "ContinueButton"},
      {"RateUsPopup", [this] { return Show<RateUsPopup, RateUsPopupData>(RateUsPopupData{}); },
       "YesButton"},
      {"RareLevelCancelPopup", [this] { return Show<RareLevelCancelPopup>(); }, "NoButton"},
      {"RareLevelSkipPopup",
       [this] {
         auto popup = Show<RareLevelSkipPopup>();
         Settle(0.4);
         return popup;
       },
       "YesButton"},
  };
  for (bool dark : {false, true}) {
    // Set before the popups are shown, so that each is built in the look it is checked against.
    SetDark(dark);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + LookName(dark));
      auto popup = c.show();
      ASSERT_NE(popup, nullptr);
      auto shot = Shot(std::string(c.name) + "_" + LookName(dark));
      CheckPopup(shot, popup->Owner(), c.primary, dark);
      // The popup has to be gone before the next case, whose corner check allows for a single
      // dimmer.
      popup->Hide(false);
      Step();
    }
  }
}

TEST_F(ShellScreenshots, TheLobbyAndTheSettingsPagesInBothLooks) {
  if (!window) GTEST_SKIP();
  for (bool dark : {false, true}) {
    SCOPED_TRACE(LookName(dark));
    SetDark(dark);
    const auto& palette = PaletteOf(dark);

    auto lobby = Show<LobbyScreen>();
    auto shot = Shot("LobbyScreen_" + LookName(dark));
    // A point 40 units above the canvas's lower edge, where nothing covers the backdrop.
    EXPECT_TRUE(Near(At(shot, 540, 1880), palette.background));
    auto play = BoxOf(lobby->buttonPlay->Owner());
    EXPECT_TRUE(Near(At(shot, play.left + 60, play.CentreY()), palette.accent));
    auto gear = BoxOf(Find(lobby->Owner(), "SettingsButton"));
    // Read close to the button's left edge, so the gear's drawing does not get in the way.
    EXPECT_TRUE(Near(At(shot, gear.left + 10, gear.CentreY()), palette.card));
    // The title's ink.
    EXPECT_GT(CountNear(shot, 100, 640, 980, 840, palette.ink, 40), 200);
    lobby->Hide(false);

    // Both play actions are asked for, because their rows are measured against each other below.
    auto settings = Show<SettingsScreen>(
        SettingsScreenData{.showButtonMainMenu = true, .showButtonRestart = true});
    shot = Shot("SettingsScreen_" + LookName(dark));
    EXPECT_TRUE(Near(At(shot, 540, 1880), palette.background));
    auto menu = BoxOf(settings->_mainMenuButton);
    auto restart = BoxOf(settings->_restartButton);
    // The rows are raised cards on the backdrop, their labels in ink.
    EXPECT_TRUE(Near(At(shot, menu.left + 60, menu.CentreY()), palette.card));
    EXPECT_LT(menu.bottom, restart.top);
    // Text is counted over the whole row and not read at one point, since where a letter's stroke
    // falls depends on the font and the wording. The tolerance takes in the softened edges of the
    // letters.
    EXPECT_GT(CountNear(shot, menu.left, menu.top, menu.right, menu.bottom, palette.ink, 40), 50);

    Tap(settings, "AboutButton");
    // The about and privacy pages are just saved as pictures; of the inner pages, the ads page is
    // the one whose pixels are read.
    shot = Shot("SettingsScreen_about_" + LookName(dark));
    Tap(settings, "PrivacySettingsButton");
    shot = Shot("SettingsScreen_privacy_" + LookName(dark));
    Tap(settings, "AdsPreferencesButton");
    shot = Shot("SettingsScreen_ads_" + LookName(dark));
    auto status = BoxOf(settings->_adsPreferenceStatus->Owner());
    EXPECT_GT(
        CountNear(shot, status.left, status.top, status.right, status.bottom, palette.accent, 40),
        50);
    settings->Hide(false);
    Step();
  }
}

TEST_F(ShellScreenshots, ThePlayActionsCloseUpWhenTheSettingsHideThem) {
  if (!window) GTEST_SKIP();
  auto settings = Show<SettingsScreen>(
      SettingsScreenData{.showButtonMainMenu = false, .showButtonRestart = false});
  auto shot = Shot("SettingsScreen_from_lobby_light");
  // The dark-mode row moves up into the first row's place.
  auto dark = BoxOf(settings->_darkModeButton);
  // If the hidden rows still took up space, this row would stand lower than 260.
  EXPECT_NEAR(dark.top, 260, 2);
  EXPECT_GT(CountNear(shot, dark.left, dark.top, dark.right, dark.bottom, PaletteOf(false).ink, 40),
            50);
}

TEST_F(ShellScreenshots, TheConsentPopupInBothLooks) {
  if (!window) GTEST_SKIP();
  for (bool dark : {false, true}) {
    SCOPED_TRACE(LookName(dark));
    SetDark(dark);
    auto service = std::dynamic_pointer_cast<monetization::consent::GdprService>(
        world->Get<monetization::consent::IGdprService>());
    auto factory = world->Get<monetization::consent::GdprPopUp::Factory>();
    // Made anew in each round, after the look has been set, so the template follows it.
    auto look = shell::screens::GameGdprPopUpTemplate(sprites);
    auto object = factory->Create(*look, nullptr);
    Step();
    auto shot = Shot("GdprPopUp_" + LookName(dark));
    // The factory returns the object itself and not a screen, so it is passed directly as the root
    // to search.
    CheckPopup(shot, object, "AcceptButton", dark);
    // The popup was not opened through Show, so it is destroyed by hand; the step then lets it go
    // before the next look is drawn.
    GameObject::Destroy(object);
    Step();
  }
}

TEST_F(ShellScreenshots, TheGamesPopupsInBothLooks) {
  if (!window) GTEST_SKIP();
  auto rare = world->Get<game::rare_levels::RareLevelService>();
  auto settings = std::make_shared<game::data::RareLevelSettings>();
  settings->Enabled = true;
  settings->LevelMin = 1;
  settings->LevelMax = 9999;
  // An interval of one base level, the widest level range and a single level id leave little to
  // chance: with the player at index 2 an offer is due, and it can be no other than 1003.
  settings->IntervalsInBaseLevels = {1};
  settings->LevelIds = {1003};
  rare->SetRareLevelSettings(settings);
  world->Get<game::user_progress::IUserProgressService>()->SetLevelIndex(2);

  game::levels::HintInfo open;
  open.descriptions = {"It has a face and two hands, but no arms or legs."};
  // Among the hints this one alone has a picture, and it goes first in the list, so entry 0 is the
  // one measured below.
  open.pictureNames = {"hint_envelope"};
  game::levels::HintInfo locked;
  locked.descriptions = {"It ticks"};

  for (bool dark : {false, true}) {
    SCOPED_TRACE(LookName(dark));
    SetDark(dark);
    const auto& palette = PaletteOf(dark);

    auto offer = Show<RareLevelPopup>();
    ASSERT_NE(offer, nullptr);
    Settle(0.3);
    auto shot = Shot("RareLevelPopup_" + LookName(dark));
    CheckPopup(shot, offer->Owner(), "YesButton", dark);
    EXPECT_EQ(offer->OfferedRareLevelID(), 1003);
    // The clue card sits inside the popup's card, its own face on it.
    auto clue = BoxOf(offer->clueView->Owner());
    auto card = BoxOf(Find(offer->Owner(), "Card"));
    // Strict comparisons: the clue must leave some of the popup's card visible on both sides.
    EXPECT_GT(clue.left, card.left);
    EXPECT_LT(clue.right, card.right);
    // A well of the background's colour sets the card apart from the popup's face.
    EXPECT_TRUE(Near(At(shot, clue.left - 6, clue.CentreY()), palette.background));
    offer->Hide(false);
    Step();

    auto lose = Show<game_screen::widgets::LosePopup>();
    shot = Shot("LosePopup_" + LookName(dark));
    CheckPopup(shot, lose->Owner(), "ExtraLifeButton", dark);
    // The icon is looked up inside the card, so the box measured is the heart's own.
    auto heart = BoxOf(Find(Find(lose->Owner(), "Card"), "Icon"));
    EXPECT_GT(CountNear(shot, heart.left, heart.top, heart.right, heart.bottom, palette.wrong, 30),
              100);
    lose->Hide(false);
    Step();

    auto hints = Show<game_screen::widgets::HintPopup>();
    hints->ReconstructView({open, locked, locked}, 1);
    Settle(0.5);
    shot = Shot("HintPopup_" + LookName(dark));
    CheckPopup(shot, hints->Owner(), "OkButton", dark);
    auto list = hints->Owner()->GetComponent<HintList>();
    ASSERT_EQ(list->Entries().size(), 3u);
    // The bound below is in pixels while the box is in canvas units: at half size a pixel covers
    // 2x2 units, hence the division by 4. A picture of 360x360 would cover 129600 / 4 = 32400
    // pixels, and fewer than 90 percent of them, 29160, may have the card's colour.
    auto picture = BoxOf(list->Entries()[0]->picture->Owner());
    EXPECT_NEAR(picture.right - picture.left, 360, 2);
    // The picture is drawn, not the card's face.
    EXPECT_LT(
        CountNear(shot, picture.left, picture.top, picture.right, picture.bottom, palette.card, 6),
        (picture.right - picture.left) * (picture.bottom - picture.top) / 4 * 0.9);
    hints->Hide(false);
    Step();
  }
}

TEST_F(ShellScreenshots, TheWinScreenInBothLooks) {
  if (!window) GTEST_SKIP();
  auto user = world->Get<game::user_progress::IUserProgressService>();
  auto game = world->Get<game::progress::IGameProgressService>();
  struct Case {
    int level;
    const char* name;
  };
  for (auto c : {Case{1, "quote"}, Case{3, "riddle"}}) {
    for (bool dark : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + " " + LookName(dark));
      SetDark(dark);
      const auto& palette = PaletteOf(dark);
      // The same confetti in every run.
      platform::core::Random::InitState(7);
      user->SetLevelIndex(c.level);
      // The level is chosen, started and won before the screen is shown, so the screen has a
      // finished level to present.
      game->StartActualLevel();
      game->WinLevel();
      auto win = Show<WinScreen>(true);
      // The rays' spin is under way; the confetti is falling.
      Settle(1.2);
      auto shot = Shot(std::string("WinScreen_") + c.name + "_" + LookName(dark));
      auto title = BoxOf(win->titleRect->Owner());
      EXPECT_GT(
          CountNear(shot, title.left, title.top, title.right, title.bottom, palette.success, 40),
          150);
      auto next = BoxOf(win->buttonNextLevel->Owner());
      EXPECT_TRUE(Near(At(shot, next.left + 60, next.CentreY()), palette.accent));
      EXPECT_GT(next.top, 1300);
      // The clue card is looked for on levels that are not brain levels.
      if (!win->IsBrainLevel()) {
        // Most of the card's top strip shows its face between the confetti.
        auto card = BoxOf(Find(win->Owner(), "ClueView"));
        // The strip is 200x20 units, which is 100x10 = 1000 pixels in the picture; more than 700
        // of them must show the card's face, which leaves room for some confetti.
        EXPECT_GT(CountNear(shot, card.left + 20, card.top + 10, card.left + 220, card.top + 30,
                            palette.card, 12),
                  700);
        EXPECT_GT(card.top, title.bottom);
      }
      win->Hide(false);
      Step();
    }
  }
}

TEST_F(ShellScreenshots, APopupInRussian) {
  if (!window) GTEST_SKIP();
  // Switched before the popup is shown, so its texts are looked up in Russian from the start.
  localization->ChangeLanguage();
  auto popup = Show<DeleteDataPopup>();
  auto shot = Shot("DeleteDataPopup_russian_light");
  CheckPopup(shot, popup->Owner(), "NoButton", false);
  auto label = Find(popup->Owner(), "Header")->GetComponent<platform::ui::Label>();
  EXPECT_EQ(label->Text(), localization->GetTextByPlace("delete_data_popup", "header"));
  // The line above would also pass if the lookup fell back to English on both sides; this one
  // rules that out.
  EXPECT_NE(label->Text(), "Delete my data");
  popup->Hide(false);
  auto lobby = Show<LobbyScreen>();
  // Saved to be looked at; no pixels are read from it.
  Shot("LobbyScreen_russian_light");
}

}  // namespace
