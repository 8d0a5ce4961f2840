#pragma once
// The test bed of the game screen's widgets: an engine on the manual clock, a real asset
// catalogue over the content folder with the game screen's sprites and templates, a DI
// container with the signal bus, the dark mode service, the localization and stand-ins of the
// level services, and the UI root of the UI service. Widgets are made from their templates
// through the container, under a game-screen root that fills the canvas, and driven by the
// mouse on the event system.
//
// Headless, the screen is 1080x1920 at scale 1. With a window, the software renderer draws at
// 540x960 and Shot() reads the frame back (and writes it as a PNG under the build folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/factories/template_instantiation.hpp"
#include "foundation/input/input_core_installer.hpp"
#include "foundation/input/ui_input_switch.hpp"
#include "foundation/ui_core/ui_core.hpp"
#include "game/dark_mode/dark_mode_service.hpp"
#include "game/data/data_provider.hpp"
#include "game/signals/gameplay_signals.hpp"
#include "game_screen/widgets/localized_texts.hpp"
#include "game_screen/widgets/look.hpp"
#include "game_screen/widgets/widget_sprites.hpp"
#include "game_screen/widgets/widget_templates.hpp"
#include "platform/assets/assets.hpp"
#include "platform/di/container.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/render/screenshot.hpp"
#include "platform/render/window.hpp"
#include "platform/task/task.hpp"
#include "platform/ui/ui.hpp"
#include "shell/localization/vort_localization.hpp"
#include "support/engine_fixture.hpp"
#include "support/game_screen/fakes.hpp"
#include "support/screenshots.hpp"

namespace game_screen_testing {

using platform::core::GameObject;
using platform::render::Pixel;
namespace look = game_screen::widgets::look;

// The shell's localization asset under the widgets' interface.
class ContentTexts final : public game_screen::widgets::ILocalizedTexts {
 public:
  ContentTexts() : asset_(shell::localization::VortLocalization::LoadFromContent()) {}
  std::string GetTextByPlace(std::string_view place, std::string_view id) const override {
    return asset_ ? asset_->GetTextByPlace(place, id)
                  : std::string(shell::localization::VortLocalization::NOT_FOUND);
  }

 private:
  std::shared_ptr<shell::localization::VortLocalization> asset_;
};

inline Pixel ToPixel(platform::core::Color c) {
  auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), 255};
}

inline testing::AssertionResult Near(Pixel actual, Pixel expected, int tolerance = 6) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
    return testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << ") instead of (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ")";
  return testing::AssertionSuccess();
}
inline testing::AssertionResult Near(Pixel actual, platform::core::Color expected,
                                     int tolerance = 6) {
  return Near(actual, ToPixel(expected), tolerance);
}

class WidgetWorld : public testing_support::EngineTest {
 protected:
  explicit WidgetWorld(bool render = false)
      : prefs(data_dir.Path()), catalog(platform::assets::FindContentFolder()) {
    if (render) OpenWindow();
    if (!window) platform::ui::Screen::SetSize(1080, 1920);
    game_screen::widgets::RegisterPictureSprites(catalog);
    auto load = game_screen::widgets::WidgetSprites::LoadAsync();
    engine->StepUntil([&] { return load.IsCompleted(); }, 20);
    sprites = load.Result();
    game_screen::widgets::RegisterWidgetTemplates(catalog, sprites);

    container = platform::di::Container::CreateRoot();
    platform::di::SignalBusInstaller::Install(*container);
    bus = container->Resolve<platform::di::SignalBus>();
    game::signals::DeclareGameplaySignals(*bus);
    foundation::input::InputCoreInstaller().InstallBindings(*container);
    foundation::ui_core::UICoreInstaller().InstallBindings(*container);
    container->BindInstance<game::dark_mode::DarkModeService>(darkMode);
    container->BindInstance<game_screen::widgets::ILocalizedTexts>(texts);
    container->BindInstance<game::progress::ILevelProgressService>(level);
    container->BindInstance<game::progress::IGameProgressService>(game);
    container->BindInstance<game::data::IDataProvider>(data);
  }
  ~WidgetWorld() override {
    if (root) GameObject::Destroy(root);
    if (container) container->Dispose();
    container.reset();
    engine.reset();
    window.reset();
  }

  // Starts the container (binding more first is the test's choice) and makes the game-screen
  // root that widgets go under.
  void Start() {
    container->Start();
    uiService = container->Resolve<foundation::ui_core::IUiService>();
    auto canvasObject = uiService->UIRoot()->Owner();
    if (auto camera = platform::ui::Camera::Main()) camera_ = camera;
    root = platform::ui::CreateUiObject("GameScreen", canvasObject);
    platform::ui::RectOf(root)->Stretch();
    // Below the curtain and the screens, so popups open above the widgets.
    root->SetSiblingIndex(1);
    SetBackground(false);
  }

  // The widget made from the template registered under the GUID.
  std::shared_ptr<GameObject> Make(const char* guid) {
    auto handle = catalog.LoadAssetAsync<platform::assets::Template>(guid);
    engine->StepUntil([&] { return handle.IsDone(); }, 10);
    auto made = foundation::factories::InstantiateTemplate(*container, *handle.Result(), root);
    handle.Release();
    return made;
  }
  template <class T>
  std::shared_ptr<T> MakeWith(const char* guid) {
    auto object = Make(guid);
    auto component = object->GetComponentInChildren<T>(true);
    EXPECT_NE(component, nullptr);
    return component;
  }

  // The camera's background and the dark mode, as a test of either look wants them.
  void SetDark(bool dark) {
    darkMode->SetDarkModeUserToggle(dark);
    SetBackground(dark);
  }
  void SetBackground(bool dark) {
    if (auto camera = platform::ui::Camera::Main())
      camera->SetBackgroundColor(dark ? look::kDark.background : look::kLight.background);
  }

  // The mouse at a point of the reference canvas (y down from the top, as the look measures).
  void Pointer(float x, float top, bool down) {
    float scale = static_cast<float>(platform::ui::Screen::Width()) / 1080.0f;
    auto& pointer = engine->Pointer();
    pointer.position = {x * scale, top * scale};
    pointer.primary_down = down;
    Step();
  }
  void Tap(float x, float top) {
    Pointer(x, top, true);
    Pointer(x, top, false);
  }
  // The centre of an object's rectangle in the reference canvas (y down from the top).
  platform::core::Vector2 CentreOf(const std::shared_ptr<GameObject>& object) const {
    auto corners = platform::ui::RectOf(object)->GetWorldCorners();
    float scale = 1080.0f / static_cast<float>(platform::ui::Screen::Width());
    float x = (corners[0].x + corners[2].x) / 2 * scale;
    float y = (corners[0].y + corners[2].y) / 2 * scale;
    return {x, 1920.0f - y};
  }

  // A frame drawn by the software renderer, written as build-folder/screenshots/<name>.png.
  platform::render::Screenshot Shot(const std::string& name) {
    Step();
    auto shot = window->Renderer()->Capture();
    testing_support::SaveScreenshot(shot, "game_screen", name);
    return shot;
  }
  // The screenshot pixel at a point of the reference canvas (y down from the top).
  static Pixel At(const platform::render::Screenshot& shot, float x, float top) {
    return shot.At(static_cast<int>(x / 2), static_cast<int>(top / 2));
  }

  // How many pixels of a rectangle of the reference canvas (left, top, right, bottom) are
  // within the tolerance of the colour; every second pixel of the 540x960 frame is read.
  static int CountNear(const platform::render::Screenshot& shot, float left, float top, float right,
                       float bottom, platform::core::Color color, int tolerance = 12) {
    int n = 0;
    for (float y = top; y < bottom; y += 2)
      for (float x = left; x < right; x += 2)
        if (Near(At(shot, x, y), color, tolerance)) ++n;
    return n;
  }
  static const look::Palette& PaletteOf(bool dark) { return dark ? look::kDark : look::kLight; }
  // The colour of a translucent colour over another.
  static platform::core::Color Over(platform::core::Color top, platform::core::Color under) {
    float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
            top.b * a + under.b * (1 - a), 1};
  }

  platform::prefs::ScopedPlayerPrefs prefs;
  platform::assets::AssetCatalog catalog;
  std::unique_ptr<platform::render::Window> window;
  std::shared_ptr<const game_screen::widgets::WidgetSprites> sprites;
  std::shared_ptr<platform::di::Container> container;
  std::shared_ptr<platform::di::SignalBus> bus;
  std::shared_ptr<game::dark_mode::DarkModeService> darkMode =
      std::make_shared<game::dark_mode::DarkModeService>();
  std::shared_ptr<ContentTexts> texts = std::make_shared<ContentTexts>();
  std::shared_ptr<FakeLevelProgress> level = std::make_shared<FakeLevelProgress>();
  std::shared_ptr<FakeGameProgress> game = std::make_shared<FakeGameProgress>();
  std::shared_ptr<game::data::DataProvider> data = std::make_shared<game::data::DataProvider>();
  std::shared_ptr<foundation::ui_core::IUiService> uiService;
  std::shared_ptr<GameObject> root;

 private:
  void OpenWindow() {
    std::string error;
    window = testing_support::OpenOffscreenWindow(&error);
    ASSERT_NE(window, nullptr) << error;
  }
  std::shared_ptr<platform::ui::Camera> camera_;
};

}  // namespace game_screen_testing
