// The stand-in's fullscreen ads as a player on the desktop sees them, through
// the composition root and the software renderer on the manual clock: the
// test-ad card over the lose popup's extra life and over the booster's video
// badge, its countdown, its close button once the ad's length has run, and
// the reward that closing it brings, in the light and the dark look, and the
// game screen as the player finds it again, its clue card in its band.
// Screenshots go to screenshots/test_ad/.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/launch_fixture.hpp"
#include "foundation/input/i_ui_input_switch.hpp"
#include "game/dark_mode/dark_mode_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "game_screen/widgets/booster_clue.hpp"
#include "game_screen/widgets/popups.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/sdk/mediation_sdk.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "shell/test_ad/test_ad_card.hpp"
#include "support/app/game_player.hpp"
#include "support/screenshots.hpp"
#include "support/ui_probe.hpp"

namespace {

using app_testing::LaunchTest;
using game_screen::screen::GameScreenKeyboardInput;
using platform::render::Pixel;
using testing_support::CentreOf;
using testing_support::Near;

// The look's background, card and accent, light and dark.
constexpr Pixel kLightBackground{0xF4, 0xF1, 0xEA, 255};
constexpr Pixel kLightCard{0xFF, 0xFF, 0xFF, 255};
constexpr Pixel kLightAccent{0x1C, 0x73, 0xFF, 255};
constexpr Pixel kDarkBackground{0x14, 0x17, 0x1F, 255};
constexpr Pixel kDarkCard{0x23, 0x29, 0x38, 255};
constexpr Pixel kDarkAccent{0x4C, 0x8D, 0xFF, 255};

class TestAdCardOnScreen : public LaunchTest {
 protected:
  app::GameOptions Drawn() {
    auto options = Options();
    options.display = app::Display::SoftwareWindow;
    options.test_ad_card = true;
    return options;
  }
  platform::render::Screenshot Shot(const std::string& name) {
    auto shot = game->Capture();
    testing_support::SaveScreenshot(shot, "test_ad", name);
    return shot;
  }
  testing_support::GamePlayer Player() { return testing_support::GamePlayer(*game); }
  void Tap(const std::shared_ptr<platform::core::GameObject>& object) {
    testing_support::TapOn(game->Engine(), object);
  }
  std::shared_ptr<shell::test_ad::TestAdCard> Card() { return game->AdCard(); }
  std::shared_ptr<game::user_progress::IUserProgressService> Progress() {
    return game->Root().Resolve<game::user_progress::IUserProgressService>();
  }
  // The game screen of the second level (the first takes no health), up and
  // taking touches, with the boosters the player holds.
  void StartSecondLevel(int boosters) {
    ASSERT_TRUE(StepUntil([&] { return Player().GameScreen() != nullptr; }, 1200));
    auto progress = Progress();
    progress->AddBooster(boosters - progress->BoostersCount());
    ASSERT_TRUE(game->Console()->Run("Next level"));
    ASSERT_TRUE(StepUntil(
        [&] {
          auto screen = Player().GameScreen();
          return screen && !game->Loader().overlay->IsAlive() &&
                 !screen->_gameUiBlocker->Owner()->ActiveSelf() && Player().InputOn();
        },
        1200));
    // The ads have loaded by now.
    game->Engine().StepSeconds(2);
  }
  // The card shows, counts down the ad's three seconds and takes every touch:
  // a tap where the given object lies underneath reaches nothing.
  void CheckCountdown(const std::string& look, Pixel background, Pixel card,
                      const std::shared_ptr<platform::core::GameObject>& underneath) {
    ASSERT_TRUE(StepUntil([&] { return Card()->IsShown(); }, 30));
    game->Engine().StepFrame();
    EXPECT_EQ(Card()->CountdownText(), "3");
    EXPECT_FALSE(Card()->CloseButton()->ActiveInHierarchy());
    auto shot = Shot(look + "_countdown");
    EXPECT_TRUE(Near(shot.At(10, 10), background)) << "the whole window is the ad";
    EXPECT_TRUE(Near(shot.At(530, 950), background));
    auto panel = Card()->Panel()->Find("Card");
    auto [cx, cy] = CentreOf(panel);
    EXPECT_TRUE(Near(shot.At(cx - 200, cy), card)) << "the card's face";
    auto [nx, ny] = CentreOf(Card()->Panel()->Find("Card/Countdown"));
    EXPECT_FALSE(Near(shot.At(nx, ny), card, 2) && Near(shot.At(nx + 8, ny), card, 2))
        << "the countdown's digit";

    if (underneath) Tap(underneath);
    game->Engine().StepSeconds(1);
    EXPECT_EQ(Card()->CountdownText(), "2");
    EXPECT_TRUE(Card()->IsShown());
  }
  // Steps until the clue panel's cards have held still for half a second, their slides over.
  bool StepUntilTheCluesAreStill() {
    auto setter = Player().GameScreen()->_cluesInfoSetter;
    std::vector<float> last;
    int still = 0;
    return StepUntil(
        [&] {
          std::vector<float> now;
          for (const auto& card :
               {setter->initClueView, setter->firstClueView, setter->secondClueView})
            now.push_back(platform::ui::RectOf(card->Owner())->Position().x);
          still = now == last ? still + 1 : 0;
          last = std::move(now);
          return still >= 30;
        },
        600);
  }
  // The card on show fills the clue band between its margins: its face just inside both margins
  // on a row of its lower padding, the screen's background in the margins.
  void ExpectClueCardInItsBand(const platform::render::Screenshot& shot, Pixel background,
                               Pixel card) {
    auto setter = Player().GameScreen()->_cluesInfoSetter;
    auto band = platform::ui::RectOf(setter->Owner())->GetWorldCorners();
    auto face = platform::ui::RectOf(setter->CurrentClueView()->Owner())->GetWorldCorners();
    int left = static_cast<int>(band[0].x), right = static_cast<int>(band[2].x);
    int row = platform::ui::Screen::Height() - 1 - static_cast<int>(face[0].y + 16);
    EXPECT_TRUE(Near(shot.At(left + 30, row), card)) << "the card's left part";
    EXPECT_TRUE(Near(shot.At(right - 30, row), card)) << "the card's right part";
    EXPECT_TRUE(Near(shot.At(left + 8, row), background)) << "the band's left margin";
    EXPECT_TRUE(Near(shot.At(right - 8, row), background)) << "the band's right margin";
  }
  // Once the length has run: the close button, in the accent colour.
  void CheckCloseButton(const std::string& look, Pixel accent) {
    ASSERT_TRUE(StepUntil([&] { return Card()->CloseButton()->ActiveInHierarchy(); }, 200));
    game->Engine().StepFrame();
    EXPECT_EQ(Card()->CountdownText(), "");
    auto shot = Shot(look + "_closable");
    auto [bx, by] = CentreOf(Card()->CloseButton());
    EXPECT_TRUE(Near(shot.At(bx - 150, by), accent)) << "the close button is the accent pill";
    // The ad waits for the player.
    game->Engine().StepSeconds(5);
    EXPECT_TRUE(Card()->IsShown());
    EXPECT_TRUE(platform::sdk::MediationSdk::Instance().IsTestAdPlaying());
  }
};

TEST_F(TestAdCardOnScreen, TheLosePopupsExtraLifePlaysATestAdThatThePlayerCloses) {
  Launch(Drawn());
  StartSecondLevel(3);
  auto progress = Progress();
  int health = progress->CurrentPlayerHealth();
  ASSERT_GT(health, 0);

  // Wrong answers until the last heart is gone.
  for (int tries = 0; tries < 10 && !Player().ShownScreen<game_screen::widgets::LosePopup>();
       ++tries) {
    ASSERT_TRUE(StepUntil([&] { return Player().InputOn(); }, 400));
    for (char letter : std::string("QQQ")) Tap(Player().Key(letter)->Owner());
    Tap(Player().SendButton());
    StepUntil([&] { return Player().ShownScreen<game_screen::widgets::LosePopup>() != nullptr; },
              120);
  }
  auto lose = Player().ShownScreen<game_screen::widgets::LosePopup>();
  ASSERT_NE(lose, nullptr);
  EXPECT_EQ(progress->CurrentPlayerHealth(), 0);
  game->Engine().StepSeconds(1);
  auto extra_life = lose->Owner()->Find("Card/ExtraLifeButton");
  auto restart = lose->Owner()->Find("Card/RestartButton");
  ASSERT_TRUE(extra_life && restart);
  EXPECT_FALSE(Card()->IsShown());

  Tap(extra_life);
  CheckCountdown("light", kLightBackground, kLightCard, restart);
  EXPECT_NE(Player().ShownScreen<game_screen::widgets::LosePopup>(), nullptr)
      << "the restart underneath took no touch";
  EXPECT_EQ(progress->CurrentPlayerHealth(), 0) << "no reward before the close";
  CheckCloseButton("light", kLightAccent);

  // Closing it ends the show: the reward's extra life, then the popup goes.
  Tap(Card()->CloseButton());
  ASSERT_TRUE(StepUntil([&] { return !Card()->IsShown(); }, 30));
  EXPECT_FALSE(platform::sdk::MediationSdk::Instance().IsTestAdPlaying());
  ASSERT_TRUE(StepUntil(
      [&] { return Player().ShownScreen<game_screen::widgets::LosePopup>() == nullptr; }, 300));
  EXPECT_GT(progress->CurrentPlayerHealth(), 0);
  ASSERT_TRUE(StepUntilTheCluesAreStill());
  auto after = Shot("light_after_close");
  auto [kx, ky] = CentreOf(Player().Key('Q')->Owner());
  EXPECT_TRUE(Near(after.At(kx, ky + 25), kLightCard)) << "the game screen is back";
  ExpectClueCardInItsBand(after, kLightBackground, kLightCard);
}

TEST_F(TestAdCardOnScreen, TheBoostersVideoBadgePlaysATestAdInTheDarkLook) {
  Launch(Drawn());
  game->Root().Resolve<game::dark_mode::DarkModeService>()->SetDarkModeUserToggle(true);
  StartSecondLevel(0);
  auto progress = Progress();
  ASSERT_EQ(progress->BoostersCount(), 0);
  auto booster = Player().GameScreen()->_boosterClue;
  ASSERT_TRUE(booster->_iconVideo->ActiveInHierarchy()) << "the video badge stands for none left";

  Tap(booster->Owner());
  CheckCountdown("dark", kDarkBackground, kDarkCard, Player().Key('Q')->Owner());
  EXPECT_EQ(Player().GameScreen()->_inputField->Text(), "") << "the key underneath took no touch";
  CheckCloseButton("dark", kDarkAccent);
  EXPECT_EQ(progress->BoostersCount(), 0);

  Tap(Card()->CloseButton());
  ASSERT_TRUE(StepUntil([&] { return !Card()->IsShown(); }, 30));
  ASSERT_TRUE(StepUntil([&] { return progress->BoostersCount() > 0; }, 120));
  EXPECT_EQ(progress->BoostersCount(), 2) << "the booster settings' reward";
}

TEST_F(TestAdCardOnScreen, AnAdWhileTheGamesInputIsOffCanStillBeClosed) {
  Launch(Drawn());
  StartSecondLevel(3);
  // An ad asked for while the game has its own input off, as it has while a
  // popup fades or between stages.
  auto input = game->Root().Resolve<foundation::input::IUiInputSwitch>();
  input->DisableInput();
  ASSERT_FALSE(Player().InputOn());
  auto ads = game->Root().Resolve<game::services::IGameAdsService>();
  auto shown = ads->ShowRewardedAsync("get_booster_game_screen");
  ASSERT_TRUE(StepUntil([&] { return Card()->IsShown(); }, 30));
  game->Engine().StepFrame();
  auto shot = Shot("light_input_off");
  EXPECT_TRUE(Near(shot.At(10, 10), kLightBackground));
  ASSERT_TRUE(StepUntil([&] { return Card()->CloseButton()->ActiveInHierarchy(); }, 200));
  Tap(Card()->CloseButton());
  ASSERT_TRUE(StepUntil([&] { return shown.IsCompleted(); }, 30));
  EXPECT_TRUE(shown.Result());
  EXPECT_FALSE(Card()->IsShown());
  // The game's own switch is as the game left it.
  EXPECT_FALSE(Player().InputOn());
  input->EnableInput();
  EXPECT_TRUE(Player().InputOn());
}

TEST_F(TestAdCardOnScreen, WithoutTheCardTheStandInClosesItsAdsByItself) {
  auto options = Drawn();
  options.test_ad_card = false;
  Launch(options);
  EXPECT_EQ(Card(), nullptr);
  StartSecondLevel(0);
  auto progress = Progress();
  Tap(Player().GameScreen()->_boosterClue->Owner());
  auto& sdk = platform::sdk::MediationSdk::Instance();
  EXPECT_FALSE(sdk.ClosedByPlayer());
  ASSERT_TRUE(StepUntil([&] { return sdk.IsTestAdPlaying(); }, 30));
  ASSERT_TRUE(StepUntil([&] { return progress->BoostersCount() > 0; }, 400));
  // The hidden callback follows the reward.
  EXPECT_TRUE(StepUntil([&] { return !sdk.IsTestAdPlaying(); }, 5));
}

}  // namespace
