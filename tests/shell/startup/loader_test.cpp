// The first scene's loader overlay, splash and splash controller: the
// splash's authored timeline, the splash-complete flag, and the overlay's
// hold, fade and end whichever of the splash and the game scene comes last.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_catalog.hpp"
#include "platform/render/window.hpp"
#include "shell/startup/app_loading_service.hpp"
#include "shell/startup/loader/loader_scene.hpp"
#include "support/engine_fixture.hpp"
#include "support/screenshots.hpp"
#include "support/ui_probe.hpp"

namespace {

using shell::startup::AppLoadingService;
using shell::startup::IAppLoadingService;
using shell::startup::loader::LoaderScene;
using shell::startup::loader::SplashTimes;

class Loader : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    scene = {};
    if (container) container->Dispose();
    engine.reset();
    window.reset();
  }
  void Build(SplashTimes times, bool drawn = false) {
    if (drawn) {
      std::string error;
      window = testing_support::OpenOffscreenWindow(&error);
      ASSERT_NE(window, nullptr) << error;
    }
    engine->RegisterScene(1, "Game", [this] { ++game_builds; });
    engine->RegisterScene(2, "Other", {});
    container = platform::di::Container::CreateRoot();
    container->BindInterfacesAndSelfTo<AppLoadingService>().AsSingle();
    container->Start();
    flag = container->Resolve<AppLoadingService>();
    scene = shell::startup::loader::BuildLoaderScene(*container, times);
  }
  double Now() const { return engine->TimeSeconds(); }
  // Steps frames until the condition holds; the time it first held.
  double StepUntilTime(const std::function<bool()>& condition, int max_frames = 1200) {
    EXPECT_TRUE(engine->StepUntil(condition, max_frames));
    return Now();
  }
  float MakerAlpha() const { return scene.splash->vortanelLogoGroup->Alpha(); }
  bool ControllerActive() const { return scene.controller->Owner()->ActiveSelf(); }
  platform::render::Screenshot Shot(const std::string& name) {
    auto shot = window->Renderer()->Capture();
    testing_support::SaveScreenshot(shot, "splash", name);
    return shot;
  }

  platform::assets::AssetCatalog catalog;
  std::unique_ptr<platform::render::Window> window;
  std::shared_ptr<platform::di::Container> container;
  std::shared_ptr<AppLoadingService> flag;
  LoaderScene scene;
  int game_builds = 0;
};

TEST_F(Loader, TheSplashPlaysTheMakerLogoThenTheGameLogoAndShowsAboutFiveAndAHalfSecondsIn) {
  Build({}, /*drawn=*/true);
  Step();
  double start = Now();
  ASSERT_TRUE(scene.splash->vortanelSplash->ActiveSelf());

  // The maker's logo: opaque at 1.2 s, grown to 1.13 by 2.0 s, gone at 2.5 s.
  double opaque = StepUntilTime([&] { return MakerAlpha() >= 1.0f; });
  EXPECT_NEAR(opaque - start, 1.2, 2.0 / 60);
  auto maker = Shot("maker_logo");
  auto logo = scene.splash->vortanelLogoGroup->Owner();
  auto [lx, ly] = testing_support::CentreOf(logo);
  // The accent tile of the mark sits above the logo's middle, the ink name below.
  EXPECT_TRUE(testing_support::Near(maker.At(lx, ly - 70), {0x1C, 0x73, 0xFF, 255}, 12));
  EXPECT_TRUE(testing_support::Near(maker.At(20, 20), {0xF4, 0xF1, 0xEA, 255}));

  StepUntilTime([&] { return Now() - start >= 2.0 - 1e-6; });
  EXPECT_NEAR(platform::ui::RectOf(logo)->LocalScale().x, 1.13f, 0.01f);
  double switched = StepUntilTime([&] { return !scene.splash->vortanelSplash->ActiveSelf(); });
  EXPECT_NEAR(switched - start, 2.5, 2.0 / 60);

  // The game's splash: the cover fades over a second, Showed 3 s after it began.
  EXPECT_TRUE(scene.splash->fade->Enabled());
  StepUntilTime([&] { return Now() - switched >= 1.5; });
  auto game_logo = Shot("game_logo");
  auto [gx, gy] = testing_support::CentreOf(scene.splash->logoRect->Owner());
  EXPECT_FALSE(testing_support::Near(game_logo.At(gx, gy), {0xF4, 0xF1, 0xEA, 255}))
      << "the game logo shows through the faded cover";
  EXPECT_FALSE(scene.splash->Showed());
  double showed = StepUntilTime([&] { return scene.splash->Showed(); });
  EXPECT_NEAR(showed - start, 5.5, 3.0 / 60);
  // The logo shrinks slowly towards 0.3 of its size.
  float scale = scene.splash->logoRect->LocalScale().x;
  EXPECT_LT(scale, 0.95f);
  EXPECT_GT(scale, 0.8f);
}

TEST_F(Loader, TheControllerSetsTheFlagOnceTheAnimationRestsAndTheSplashHasShowed) {
  struct Case {
    float screen_time;
    double flag_at;
  };
  // The splash shows at 5.5 s; a longer animation holds the flag back.
  for (Case c : {Case{2.5f, 5.5}, Case{8.0f, 8.0}}) {
    SCOPED_TRACE(c.screen_time);
    TearDown();
    engine = std::make_unique<platform::core::Engine>();
    SplashTimes times;
    times.screenTime = c.screen_time;
    Build(times);
    Step();
    double start = Now();
    EXPECT_FLOAT_EQ(scene.controller->animator->Speed(), 1.0f / c.screen_time);
    EXPECT_TRUE(ControllerActive());
    double set = StepUntilTime([&] { return flag->IsSplashScreenComplete(); });
    EXPECT_NEAR(set - start, c.flag_at, 3.0 / 60);
    EXPECT_FALSE(ControllerActive()) << "the controller switches itself off with the flag";
    EXPECT_TRUE(scene.controller->animator->CurrentStateInfo().IsName("default"));
  }
}

TEST_F(Loader, AMakerLogoWithoutARectangleOrNoneIsLeftOutAndTheSplashStillCompletes) {
  for (bool none : {false, true}) {
    SCOPED_TRACE(none ? "no maker logo" : "a maker logo without a rectangle");
    TearDown();
    engine = std::make_unique<platform::core::Engine>();
    log->Clear();
    Build({});
    auto bare = platform::core::GameObject::Create("Bare");
    scene.splash->vortanelLogoGroup =
        none ? nullptr : bare->AddComponent<platform::ui::CanvasGroup>();
    Step();
    double start = Now();
    // The game splash starts at once and holds for its 3 s; the controller then sets the flag.
    double showed = StepUntilTime([&] { return scene.splash->Showed(); });
    EXPECT_LE(showed - start, 3.0 + 3.0 / 60);
    EXPECT_FALSE(scene.splash->vortanelSplash->ActiveSelf());
    StepUntilTime([&] { return flag->IsSplashScreenComplete(); });
    EXPECT_TRUE(log->Contains(platform::core::LogLevel::Error, "without a rectangle"));
    platform::core::GameObject::Destroy(bare);
  }
}

TEST_F(Loader, ASwitchedOffControllerSetsTheFlagAtOnce) {
  Build({});
  Step(3);
  ASSERT_FALSE(flag->IsSplashScreenComplete());
  scene.controller->Owner()->SetActive(false);
  EXPECT_TRUE(flag->IsSplashScreenComplete());
}

TEST_F(Loader, TheOverlayHidesOnceAfterBothTheSplashAndTheSceneNamedGame) {
  struct Case {
    const char* what;
    bool scene_first;
    float hold;
    float fade;
  };
  for (Case c : {Case{"scene first", true, 0.5f, 0.5f}, Case{"splash first", false, 0.5f, 0.5f},
                 Case{"no hold", false, 0.0f, 0.5f}, Case{"no fade", true, 0.5f, 0.0f},
                 Case{"neither", false, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    engine = std::make_unique<platform::core::Engine>();
    game_builds = 0;
    SplashTimes times = SplashTimes::Instant();
    times.screenTime = 0.5f;
    times.minLoadTime = c.hold;
    times.timeForFideLoader = c.fade;
    Build(times);
    auto overlay = scene.overlay;
    Step();
    if (c.scene_first) {
      engine->LoadScene(1);
      Step();
      EXPECT_TRUE(overlay->IsSceneLoaded());
      EXPECT_FALSE(overlay->IsHiding());
    } else {
      engine->StepUntil([&] { return overlay->IsSplashShowed(); }, 300);
      engine->LoadScene(2);
      Step();
      EXPECT_FALSE(overlay->IsSceneLoaded()) << "another scene does not count";
      engine->LoadScene(1);
      Step();
    }
    // The splash is recorded a frame after its controller switched off.
    ASSERT_TRUE(engine->StepUntil([&] { return overlay->IsSplashShowed(); }, 300));
    double recorded = Now();
    EXPECT_TRUE(overlay->IsHiding());
    ASSERT_TRUE(engine->StepUntil([&] { return !overlay->IsAlive(); }, 300));
    EXPECT_NEAR(Now() - recorded, c.hold + c.fade, 2.5 / 60);
    EXPECT_EQ(game_builds, 1);
  }
}

}  // namespace
