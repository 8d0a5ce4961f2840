#pragma once
// The test bed of the shell's screens and popups: the game's root services as
// the root installers wire them (tests/support/game_world.hpp), with the input
// switch, the UI core and the shell's installer in the same root container, a
// real asset catalogue over the content folder with the game screen's sprites
// and every widget and shell template, and the localization asset. Screens are
// shown through the UI service and driven by the mouse on the event system.
//
// Headless, the screen is 1080x1920 at scale 1. With a window, the software
// renderer draws at 540x960 and Shot() reads the frame back and writes it as a
// PNG under the build folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/input/input_core_installer.hpp"
#include "foundation/ui_core/ui_core.hpp"
#include "game/dark_mode/dark_mode_service.hpp"
#include "game/keyboard_mode/keyboard_level_modify_service.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "game_screen/widgets/look.hpp"
#include "game_screen/widgets/widget_sprites.hpp"
#include "game_screen/widgets/widget_templates.hpp"
#include "monetization/consent/gdpr_service_installer.hpp"
#include "platform/assets/assets.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/render/window.hpp"
#include "platform/ui/ui.hpp"
#include "shell/localization/vort_localization.hpp"
#include "shell/screens/consent_popup_look.hpp"
#include "shell/screens/screen_templates.hpp"
#include "shell/screens/shell_screens_installer.hpp"
#include "support/engine_fixture.hpp"
#include "support/game_world.hpp"
#include "support/screenshots.hpp"

namespace shell_testing {

using platform::core::GameObject;

// The game's ad policy as a screen sees it, with every interstitial request
// recorded and, while held, left waiting until the test releases it; rewarded
// requests go on to the real policy.
class GatedGameAds final : public game::services::IGameAdsService {
 public:
  explicit GatedGameAds(std::shared_ptr<game::services::IGameAdsService> inner)
      : inner_(std::move(inner)) {}
  void ShowBanner() override {
    ++banners;
    inner_->ShowBanner();
  }
  platform::task::Task<bool> ShowInterstitialAsync(std::string placement) override {
    interstitials.push_back(placement);
    if (!hold) return inner_->ShowInterstitialAsync(std::move(placement));
    waiting = {};
    return waiting.GetTask();
  }
  platform::task::Task<bool> ShowRewardedAsync(std::string placement) override {
    rewarded.push_back(placement);
    return inner_->ShowRewardedAsync(std::move(placement));
  }
  void CHEAT_SetAdsEnabled(bool status) override { inner_->CHEAT_SetAdsEnabled(status); }

  // Ends the interstitial that waits.
  void Release(bool shown = false) { waiting.TrySetResult(shown); }

  bool hold = false;
  int banners = 0;
  std::vector<std::string> interstitials;
  std::vector<std::string> rewarded;
  platform::task::TaskCompletionSource<bool> waiting;

 private:
  std::shared_ptr<game::services::IGameAdsService> inner_;
};
using platform::render::Pixel;
namespace look = game_screen::widgets::look;

class ShellWorld : public testing_support::EngineTest {
 protected:
  explicit ShellWorld(bool render = false) : catalog(platform::assets::FindContentFolder()) {
    if (render) OpenWindow();
    if (!window) platform::ui::Screen::SetSize(1080, 1920);
    shell::localization::VortLocalization::ForgetInstance();
    localization = shell::localization::VortLocalization::LoadFromContent();
    game_screen::widgets::RegisterPictureSprites(catalog);
    auto load = game_screen::widgets::WidgetSprites::LoadAsync();
    engine->StepUntil([&] { return load.IsCompleted(); }, 20);
    sprites = load.Result();
    game_screen::widgets::RegisterWidgetTemplates(catalog, sprites);
    shell::screens::RegisterShellTemplates(catalog, sprites);
  }
  ~ShellWorld() override {
    world.reset();
    shell::localization::VortLocalization::ForgetInstance();
    engine.reset();
    window.reset();
  }

  // Starts a run of the game's root services with the shell; customize binds
  // more before the container starts.
  void StartGame(std::function<void(testing_support::GameWorld&)> customize = nullptr) {
    testing_support::GameWorldOptions options;
    options.bindConnectionLost = false;
    options.customize = [customize, sprites = sprites](testing_support::GameWorld& game) {
      foundation::input::InputCoreInstaller().InstallBindings(*game.container);
      foundation::ui_core::UICoreInstaller().InstallBindings(*game.container);
      monetization::consent::GdprServiceInstaller::FromContent(
          shell::screens::GameGdprPopUpTemplate(sprites))
          .InstallBindings(*game.container);
      shell::screens::ShellScreensInstaller().InstallBindings(*game.container);
      if (customize) customize(game);
    };
    world = std::make_unique<testing_support::GameWorld>(options);
    uiService = world->Get<foundation::ui_core::IUiService>();
    SetBackground(false);
  }

  // The game's services set up as the entry point leaves them, at the saved
  // level.
  void InitLevel() {
    world->Get<game::user_progress::IUserProgressService>()->Init();
    world->Get<game::progress::IGameProgressService>()->Init();
    world->Get<game::keyboard_mode::IKeyboardLevelModifyService>()->Init();
    world->Get<game::progress::ILevelProgressService>()->Init();
  }
  std::shared_ptr<GatedGameAds> GatedAds() {
    return std::make_shared<GatedGameAds>(world->Get<game::services::IGameAdsService>());
  }
  // The analytics events the game sent, in order.
  std::vector<std::string> Events() const { return world->firebase->Names(); }
  // Only the level and popup events ("g_..."), which the screens send.
  std::vector<std::string> ScreenEvents() const {
    std::vector<std::string> out;
    for (const auto& name : world->firebase->Names())
      if (name.starts_with("g_")) out.push_back(name);
    return out;
  }
  // The placement parameter of each event of the name, in order.
  std::vector<std::string> Placements(const std::string& event) const {
    std::vector<std::string> out;
    for (const auto& e : world->firebase->events) {
      if (e.name != event) continue;
      const auto* placement = e.params.Find("placement");
      out.push_back(placement ? placement->Text().value_or("") : "");
    }
    return out;
  }

  // Shows the screen and runs frames until its show has run.
  template <class TScreen>
  std::shared_ptr<TScreen> Show(bool animate = false) {
    auto task = uiService->ShowScreenAsync<TScreen>(animate);
    engine->StepUntil([&] { return task.IsCompleted(); }, 60);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    Step();
    return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
  }
  template <class TScreen, class TPayload>
  std::shared_ptr<TScreen> Show(TPayload payload, bool animate = false) {
    auto task = uiService->ShowScreenAsync<TScreen, TPayload>(std::move(payload), animate);
    engine->StepUntil([&] { return task.IsCompleted(); }, 60);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    Step();
    return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
  }
  template <class TScreen>
  bool Shown() const {
    return uiService->IsScreenShown<TScreen>();
  }
  // The shown screen of exactly the type, or null.
  template <class TScreen>
  std::shared_ptr<TScreen> Current() const {
    const auto* screen = uiService->ShownScreens().Find(typeid(TScreen));
    return screen ? std::dynamic_pointer_cast<TScreen>(*screen) : nullptr;
  }
  // Runs the frames of a screen's fade and pause.
  void Settle(double seconds = 0.6) { engine->StepSeconds(seconds); }

  // The first object of the name under the root, active or not.
  static std::shared_ptr<GameObject> Find(const std::shared_ptr<GameObject>& root,
                                          const std::string& name) {
    if (!root) return nullptr;
    if (root->Name() == name) return root;
    for (const auto& child : root->Children())
      if (auto found = Find(child, name)) return found;
    return nullptr;
  }
  template <class TScreen>
  std::shared_ptr<GameObject> Part(const std::shared_ptr<TScreen>& screen,
                                   const std::string& name) {
    auto found = screen ? Find(screen->Owner(), name) : nullptr;
    EXPECT_NE(found, nullptr) << "no " << name;
    return found;
  }

  // The centre of an object's rectangle in the reference canvas (y down from
  // the top).
  platform::core::Vector2 CentreOf(const std::shared_ptr<GameObject>& object) const {
    auto corners = platform::ui::RectOf(object)->GetWorldCorners();
    float scale = 1080.0f / static_cast<float>(platform::ui::Screen::Width());
    float x = (corners[0].x + corners[2].x) / 2 * scale;
    float y = (corners[0].y + corners[2].y) / 2 * scale;
    return {x, 1920.0f - y};
  }
  // The mouse at a point of the reference canvas.
  void Pointer(float x, float top, bool down) {
    float scale = static_cast<float>(platform::ui::Screen::Width()) / 1080.0f;
    auto& pointer = engine->Pointer();
    pointer.position = {x * scale, top * scale};
    pointer.primary_down = down;
    Step();
  }
  // A press and release at the object's centre, which must be what the
  // pointer hits there.
  void Tap(const std::shared_ptr<GameObject>& object) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->ActiveInHierarchy()) << object->Name() << " is not shown";
    auto at = CentreOf(object);
    Pointer(at.x, at.y, true);
    Pointer(at.x, at.y, false);
  }
  template <class TScreen>
  void Tap(const std::shared_ptr<TScreen>& screen, const std::string& name) {
    Tap(Part(screen, name));
  }

  void SetDark(bool dark) {
    world->Get<game::dark_mode::DarkModeService>()->SetDarkModeUserToggle(dark);
    SetBackground(dark);
  }
  void SetBackground(bool dark) {
    if (auto camera = platform::ui::Camera::Main())
      camera->SetBackgroundColor(dark ? look::kDark.background : look::kLight.background);
  }
  static const look::Palette& PaletteOf(bool dark) { return dark ? look::kDark : look::kLight; }

  // A frame drawn by the software renderer, written as
  // build-folder/screenshots/shell/<name>.png.
  platform::render::Screenshot Shot(const std::string& name) {
    Step();
    auto shot = window->Renderer()->Capture();
    testing_support::SaveScreenshot(shot, "shell", name);
    return shot;
  }
  // The screenshot pixel at a point of the reference canvas.
  static Pixel At(const platform::render::Screenshot& shot, float x, float top) {
    return shot.At(static_cast<int>(x / 2), static_cast<int>(top / 2));
  }
  static Pixel ToPixel(platform::core::Color c) {
    auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
  }
  static testing::AssertionResult Near(Pixel actual, platform::core::Color expected,
                                       int tolerance = 8) {
    Pixel e = ToPixel(expected);
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, e.r) || off(actual.g, e.g) || off(actual.b, e.b))
      return testing::AssertionFailure()
             << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
             << ") instead of (" << int(e.r) << ", " << int(e.g) << ", " << int(e.b) << ")";
    return testing::AssertionSuccess();
  }
  // The colour of a translucent colour over another.
  static platform::core::Color Over(platform::core::Color top, platform::core::Color under) {
    float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
            top.b * a + under.b * (1 - a), 1};
  }
  // How many pixels of a rectangle of the reference canvas are near the
  // colour; every second pixel of the 540x960 frame is read.
  static int CountNear(const platform::render::Screenshot& shot, float left, float top, float right,
                       float bottom, platform::core::Color color, int tolerance = 12) {
    int n = 0;
    for (float y = top; y < bottom; y += 2)
      for (float x = left; x < right; x += 2)
        if (Near(At(shot, x, y), color, tolerance)) ++n;
    return n;
  }

  platform::assets::AssetCatalog catalog;
  std::unique_ptr<platform::render::Window> window;
  std::shared_ptr<shell::localization::VortLocalization> localization;
  std::shared_ptr<const game_screen::widgets::WidgetSprites> sprites;
  std::unique_ptr<testing_support::GameWorld> world;
  std::shared_ptr<foundation::ui_core::IUiService> uiService;

 private:
  void OpenWindow() {
    std::string error;
    window = testing_support::OpenOffscreenWindow(&error);
    ASSERT_NE(window, nullptr) << error;
  }
};

}  // namespace shell_testing
