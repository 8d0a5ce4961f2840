// Pieces that only the composition root places, looked at in the running game:
// the ad SDKs' start-up components in the first scene, the hint waves and
// arrows around the game screen's booster, and the recording hand over every
// screen when the options ask for it. Screenshots go to screenshots/placed/.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/launch_fixture.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "game_screen/widgets/small_components.hpp"
#include "monetization/ads_adapter/amazon_ads_initializer.hpp"
#include "monetization/ads_adapter/is_ad_quality_initializer.hpp"
#include "platform/sdk/ad_quality_sdk.hpp"
#include "platform/sdk/header_bidding_sdk.hpp"
#include "shell/hand/hand_for_creative.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "support/app/game_player.hpp"
#include "support/screenshots.hpp"
#include "support/ui_probe.hpp"

namespace {

using app_testing::kAccent;
using app_testing::LaunchTest;
using game_screen::screen::GameScreenKeyboardInput;
using game_screen::widgets::AdditionRoot;
using platform::render::Screenshot;
using shell::screens::LobbyScreen;
using testing_support::Near;

class PlacedPieces : public LaunchTest {
 protected:
  app::GameOptions Drawn() {
    auto options = Options();
    options.display = app::Display::SoftwareWindow;
    return options;
  }
  Screenshot Shot(const std::string& name) {
    auto shot = game->Capture();
    testing_support::SaveScreenshot(shot, "placed", name);
    return shot;
  }
  template <class T>
  std::shared_ptr<T> InActiveScene() const {
    for (const auto& root : game->Engine().ActiveScene().roots)
      if (auto found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
  }
  std::shared_ptr<GameScreenKeyboardInput> GameScreen() {
    return testing_support::GamePlayer(*game).GameScreen();
  }
  // The game screen after the loader has gone, play begun.
  bool PlayBegun() {
    auto screen = GameScreen();
    return screen && !game->Loader().overlay->IsAlive() &&
           !screen->_gameUiBlocker->Owner()->ActiveSelf();
  }
  // The pixels within the box that are near the colour.
  static int CountNear(const Screenshot& shot, int x0, int y0, int x1, int y1,
                       platform::render::Pixel colour, int tolerance) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) count += Near(shot.At(x, y), colour, tolerance) ? 1 : 0;
    return count;
  }
};

TEST_F(PlacedPieces, TheFirstSceneStartsTheAdQualitySdkAndHoldsTheIdleHeaderBidding) {
  Launch();
  auto quality = InActiveScene<monetization::ads_adapter::ISAdQualityInitializer>();
  auto bidding = InActiveScene<monetization::ads_adapter::AmazonAdsInitializer>();
  ASSERT_NE(quality, nullptr);
  ASSERT_NE(bidding, nullptr);
  // Started once, as the component was made, with the shipped key and the device's id.
  auto starts = platform::sdk::AdQualitySdk::Instance().Starts();
  ASSERT_EQ(starts.size(), 1u);
  auto settings = monetization::ads_adapter::ISAdQualityInitializer::Settings::Load(
      monetization::ads_adapter::ISAdQualityInitializer::Settings::DefaultFile());
  ASSERT_TRUE(settings);
  EXPECT_EQ(starts[0].app_key, settings->app_key_android);
  EXPECT_EQ(starts[0].config.user_id, game->Engine().App().device_unique_identifier);
  // The header bidding asks nothing of its network through the whole start.
  ASSERT_TRUE(StepUntil([&] { return InGameScene(); }, 1200));
  EXPECT_TRUE(platform::sdk::HeaderBiddingSdk::Instance().Calls().empty());
  EXPECT_FALSE(platform::sdk::HeaderBiddingSdk::Instance().IsInitialized());
  EXPECT_EQ(InActiveScene<monetization::ads_adapter::AmazonAdsInitializer>(), nullptr)
      << "they belong to the first scene and go with it";
  EXPECT_EQ(platform::sdk::AdQualitySdk::Instance().Starts().size(), 1u);
}

TEST_F(PlacedPieces, HintWavesAndArrowsRingTheBoosterOnceALevelHasWaitedItsDelay) {
  Launch(Drawn());
  ASSERT_TRUE(StepUntil([&] { return PlayBegun(); }, 1200));
  auto hints = GameScreen()->Owner()->GetComponentInChildren<AdditionRoot>(true);
  ASSERT_NE(hints, nullptr);
  auto waves = hints->animatorWaves->Owner();
  // The tutorial level has no booster, so no waves ring it.
  game->Engine().StepSeconds(2);
  EXPECT_FALSE(waves->ActiveSelf());

  // A returning player's first level of the run, from the lobby: the waves come 1.5 s after play
  // begins, the arrows with them.
  game->Root().Resolve<game::user_progress::IUserProgressService>()->SetLevelIndex(2);
  Quit();
  Launch(Drawn());
  auto lobby = [&] { return testing_support::GamePlayer(*game).ShownScreen<LobbyScreen>(); };
  ASSERT_TRUE(StepUntil([&] { return lobby() && !game->Loader().overlay->IsAlive(); }, 1200));
  auto play = lobby()->buttonPlay->Owner()->ActiveInHierarchy() ? lobby()->buttonPlay
                                                                : lobby()->buttonContinue;
  testing_support::GamePlayer(*game).Tap(play->Owner());
  ASSERT_TRUE(StepUntil([&] { return PlayBegun(); }, 600));
  double begun = game->Engine().TimeSeconds();
  hints = GameScreen()->Owner()->GetComponentInChildren<AdditionRoot>(true);
  waves = hints->animatorWaves->Owner();
  auto quiet = Shot("booster_before_the_waves");
  ASSERT_TRUE(StepUntil([&] { return waves->ActiveSelf(); }, 600));
  EXPECT_NEAR(game->Engine().TimeSeconds() - begun, AdditionRoot::DELAY_FIRST_LEVEL_ENTER,
              2.0 / 60);
  EXPECT_EQ(hints->animatorWaves->CurrentStateInfo().name, "Del");
  game->Engine().StepSeconds(0.6);
  EXPECT_FLOAT_EQ(hints->arrowPull->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(hints->arrowPush->Alpha(), 1.0f);
  auto ringed = Shot("booster_ringed_by_the_waves");
  // The left arrow beside the booster is drawn in the accent colour, and was not before.
  auto [ax, ay] = testing_support::CentreOf(hints->arrowPull->Owner());
  EXPECT_GT(CountNear(ringed, ax - 18, ay - 18, ax + 18, ay + 18, kAccent, 40), 40);
  EXPECT_EQ(CountNear(quiet, ax - 18, ay - 18, ax + 18, ay + 18, kAccent, 40), 0);

  // A press of the booster puts waves and arrows away.
  testing_support::GamePlayer(*game).Tap(GameScreen()->_boosterClue->Owner());
  game->Engine().StepSeconds(0.1);
  EXPECT_FALSE(waves->ActiveSelf());
  EXPECT_FLOAT_EQ(hints->arrowPull->Alpha(), 0.0f);
}

TEST_F(PlacedPieces, TheRecordingHandIsOffUnlessAskedForAndThenShowsOverEveryScreen) {
  Launch();
  EXPECT_EQ(game->RecordingHand(), nullptr);
  game.reset();

  auto options = Drawn();
  options.recording_hand = true;
  Launch(options);
  auto root = game->RecordingHand();
  ASSERT_NE(root, nullptr);
  auto hand = root->GetComponent<HandForCreative>();
  ASSERT_NE(hand, nullptr);
  auto picture = hand->_handAnimator->Owner();
  auto& pointer = game->Engine().Pointer();
  // A press on the splash, before any screen: the hand is there with the press.
  Step(2);
  pointer.position = {270, 300};
  pointer.primary_down = true;
  Step(2);
  EXPECT_TRUE(picture->ActiveInHierarchy());
  auto over_splash = Shot("hand_over_the_splash");
  pointer.primary_down = false;
  game->Engine().StepSeconds(0.6);
  EXPECT_FALSE(picture->ActiveInHierarchy());

  // It stays through the scene change, over the game screen and its keyboard.
  ASSERT_TRUE(StepUntil([&] { return PlayBegun(); }, 1200));
  ASSERT_EQ(game->RecordingHand(), root);
  EXPECT_TRUE(root->IsAlive());
  auto key = testing_support::GamePlayer(*game).Key('Q');
  auto [kx, ky] = testing_support::CentreOf(key->Owner());
  auto plain = Shot("game_screen_without_the_hand");
  pointer.position = {static_cast<float>(kx), static_cast<float>(ky)};
  pointer.primary_down = true;
  Step(2);
  EXPECT_TRUE(picture->ActiveInHierarchy());
  auto pressed = Shot("hand_over_a_key");
  // The fingertip is the picture's top-left corner: the hand covers the key's lower right.
  int changed = 0;
  for (int y = ky; y < ky + 60; ++y)
    for (int x = kx; x < kx + 60; ++x) changed += Near(pressed.At(x, y), plain.At(x, y)) ? 0 : 1;
  EXPECT_GT(changed, 600);
  pointer.primary_down = false;
  Step();
}

}  // namespace
