// The debug console: its registry, and its overlay on a real window (SDL's
// display-less driver, the software renderer): F12 through the window's key
// hook, the frames it draws above a screen, its buttons and numbers under the
// mouse, and the touches it keeps from the screen underneath.

#include "platform/console/console_overlay.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console/debug_console.hpp"
#include "platform/render/window.hpp"
#include "platform/ui/ui.hpp"
#include "support/engine_fixture.hpp"
#include "support/screenshots.hpp"

namespace {
using namespace platform;
using console::ConsoleOverlay;
using console::DebugConsole;
using console::IntVariable;
using core::LogLevel;
using render::Pixel;

TEST(DebugConsoleRegistry, KeepsActionsAndVariablesInOrderAndContainsFailures) {
  core::Log::SetConsoleEnabled(false);
  core::ScopedLogCapture log;
  DebugConsole registry;
  int changes = 0;
  auto watch = registry.OnChanged().Subscribe([&] { ++changes; });
  std::vector<std::string> ran;
  registry.RegisterAction("First", [&] { ran.push_back("First"); });
  registry.RegisterAction("", [&] { ran.push_back("nameless"); });
  registry.RegisterAction("Empty", nullptr);
  registry.RegisterAction("Broken", [] { throw std::runtime_error("boom"); });
  registry.RegisterAction("First", [&] { ran.push_back("second First"); });
  ASSERT_EQ(registry.Actions().size(), 3u);

  EXPECT_TRUE(registry.Run("First"));
  EXPECT_FALSE(registry.Run("Missing"));
  EXPECT_TRUE(registry.Run("Broken"));
  EXPECT_EQ(ran, (std::vector<std::string>{"First"}));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Debug console action \"Broken\" failed: boom"));

  auto level = std::make_shared<IntVariable>("Level index", 0);
  registry.RegisterVariable(level);
  registry.RegisterVariable(level);
  registry.RegisterVariable(nullptr);
  EXPECT_EQ(registry.Variables().size(), 1u);
  EXPECT_EQ(changes, 4);

  // The developer's changes are told; the game's own updates only shown.
  std::vector<int> told;
  std::vector<int> shown;
  auto t = level->OnChanged().Subscribe([&](int v) { told.push_back(v); });
  auto s = level->OnShownValueChanged().Subscribe([&](int v) { shown.push_back(v); });
  level->SetValueWithoutNotify(5);
  level->SetValue(5);
  level->SetValue(9);
  EXPECT_EQ(told, (std::vector<int>{9}));
  EXPECT_EQ(shown, (std::vector<int>{5, 9}));
}

class ConsoleOverlayTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    render::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    window = render::Window::Open(options, &error);
    ASSERT_NE(window, nullptr) << error;
    window->SyncScreen();
    drawing = render::AttachToFrameLoop(*engine, window->Renderer());
    core::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();

    // A screen underneath: a light background and a button across its top.
    auto screen = ui::CreateCanvas("Screen");
    auto background = ui::CreateUiObject("Background", screen);
    ui::RectOf(background)->Stretch();
    background->AddComponent<ui::Image>()->SetColor({0.957f, 0.945f, 0.918f, 1});
    auto button = ui::CreateUiObject("ScreenButton", screen);
    ui::RectOf(button)->Place({0.5f, 0.5f}, {1080, 1920});
    button->AddComponent<ui::Image>()->SetColor({0.957f, 0.945f, 0.918f, 1});
    screen_clicks =
        button->AddComponent<ui::Button>()->OnClick().Subscribe([this] { ++screenClicks; });

    registry->RegisterAction("Next level", [this] { ran.push_back("Next level"); });
    registry->RegisterAction("Add booster", [this] { ran.push_back("Add booster"); });
    registry->RegisterAction("TimeScale x2", [this] { ran.push_back("TimeScale x2"); });
    registry->RegisterVariable(level);
    told = level->OnChanged().Subscribe([this](int value) { values.push_back(value); });
    overlay = ConsoleOverlay::Create(registry);
    hook = window->OnKeyDown().Subscribe([this](const render::KeyPress& key) {
      if (!key.repeat) overlay->HandleKey(key.name);
    });
    Step();
  }
  void TearDown() override {
    if (hook) hook->Dispose();
    if (drawing) drawing->Dispose();
    engine.reset();
    window.reset();
  }

  void Press(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    window->HandleEvent(event, *engine);
    Step();
  }
  // A mouse click at a point in window pixels, as the window receives it.
  void Click(int x, int y) {
    for (Uint32 type :
         {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
      SDL_Event event{};
      event.type = type;
      if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
      } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
      }
      window->HandleEvent(event, *engine);
      Step();
    }
  }
  // The centre of an object in window pixels (the window is the drawable).
  std::pair<int, int> CentreOf(const std::shared_ptr<core::GameObject>& object) {
    auto rect = ui::RectOf(object);
    ui::Rect local = rect->GetRect();
    core::Vector2 p = rect->TransformPoint({local.x + local.width / 2, local.y + local.height / 2});
    return {static_cast<int>(p.x), ui::Screen::Height() - 1 - static_cast<int>(p.y)};
  }
  void ClickOn(const std::shared_ptr<core::GameObject>& object) {
    auto [x, y] = CentreOf(object);
    Click(x, y);
  }
  Pixel PixelAt(const render::Screenshot& shot, const std::shared_ptr<core::GameObject>& object) {
    auto [x, y] = CentreOf(object);
    return shot.At(x, y);
  }
  // The frame of this step, also written as a PNG beside the test program in
  // the build folder.
  render::Screenshot Shot(const std::string& name) {
    Step();
    auto shot = window->Renderer()->Capture();
    testing_support::SaveScreenshot(shot, "console", name);
    return shot;
  }

  std::unique_ptr<render::Window> window;
  core::DisposablePtr drawing;
  core::DisposablePtr hook;
  core::DisposablePtr screen_clicks;
  core::DisposablePtr told;
  std::shared_ptr<DebugConsole> registry = std::make_shared<DebugConsole>();
  std::shared_ptr<IntVariable> level = std::make_shared<IntVariable>("Level index", 4);
  std::shared_ptr<ConsoleOverlay> overlay;
  std::vector<std::string> ran;
  std::vector<int> values;
  int screenClicks = 0;
};

bool Near(Pixel actual, Pixel expected, int tolerance = 6) {
  return std::abs(actual.r - expected.r) <= tolerance &&
         std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance;
}

TEST_F(ConsoleOverlayTest, F12OpensItAboveTheScreenAndItTakesEveryTouch) {
  const Pixel kScreen{244, 241, 234, 255};
  auto closed = Shot("closed");
  EXPECT_FALSE(overlay->IsOpen());
  EXPECT_TRUE(Near(closed.At(10, 10), kScreen));
  Click(270, 40);
  EXPECT_EQ(screenClicks, 1);

  Press(SDLK_F12);
  ASSERT_TRUE(overlay->IsOpen());
  auto open = Shot("open");
  // The dimmer darkens the screen's edge; the card and the accent buttons
  // sit on it.
  Pixel edge = open.At(5, 5);
  EXPECT_LT(edge.r, 90);
  EXPECT_LT(edge.g, 90);
  auto button = overlay->ActionButton("Add booster");
  ASSERT_NE(button, nullptr);
  auto corner = ui::RectOf(button)->TransformPoint({10, -10});
  EXPECT_TRUE(Near(open.AtUi(static_cast<int>(corner.x), static_cast<int>(corner.y)),
                   {0x4C, 0x8D, 0xFF, 255}));

  // The screen's button underneath gets nothing while the console is open.
  Click(5, 5);
  Click(270, 940);
  EXPECT_EQ(screenClicks, 1);
  ClickOn(button);
  ClickOn(overlay->ActionButton("Next level"));
  EXPECT_EQ(ran, (std::vector<std::string>{"Add booster", "Next level"}));

  Press(SDLK_F12);
  EXPECT_FALSE(overlay->IsOpen());
  EXPECT_TRUE(Near(Shot("closed-again").At(10, 10), kScreen));
  Click(270, 40);
  EXPECT_EQ(screenClicks, 2);
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(ConsoleOverlayTest, ANumberIsSteppedOrTypedAndSetOnReturn) {
  Press(SDLK_F12);
  auto field = overlay->VariableField("Level index");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Text(), "4");
  auto row = field->Owner()->Parent();
  ASSERT_NE(row, nullptr);
  std::shared_ptr<core::GameObject> minus;
  std::shared_ptr<core::GameObject> plus;
  for (const auto& child : row->Children()) {
    if (child->Name() == "-") minus = child;
    if (child->Name() == "+") plus = child;
  }
  ASSERT_TRUE(minus && plus);

  ClickOn(plus);
  ClickOn(plus);
  ClickOn(minus);
  EXPECT_EQ(values, (std::vector<int>{5, 6, 5}));
  EXPECT_EQ(field->Text(), "5");

  // Typed digits wait for Return.
  ClickOn(field->Owner());
  ASSERT_TRUE(field->IsFocused());
  Press(SDLK_BACKSPACE);
  Press(SDLK_1);
  Press(SDLK_KP_2);
  EXPECT_EQ(field->Text(), "12");
  EXPECT_EQ(level->Value(), 5);
  auto typed = Shot("typing");
  Press(SDLK_RETURN);
  EXPECT_EQ(level->Value(), 12);
  EXPECT_EQ(values.back(), 12);
  EXPECT_FALSE(field->IsFocused());

  // A negative number, and an edit dropped by closing.
  ClickOn(field->Owner());
  Press(SDLK_BACKSPACE);
  Press(SDLK_BACKSPACE);
  Press(SDLK_MINUS);
  Press(SDLK_3);
  Press(SDLK_RETURN);
  EXPECT_EQ(level->Value(), -3);
  ClickOn(field->Owner());
  Press(SDLK_9);
  Press(SDLK_F12);
  Press(SDLK_F12);
  EXPECT_EQ(level->Value(), -3);
  EXPECT_EQ(overlay->VariableField("Level index")->Text(), "-3");

  // The game's own update shows in the field without being told back.
  size_t told = values.size();
  level->SetValueWithoutNotify(20);
  Step();
  EXPECT_EQ(field->Text(), "20");
  EXPECT_EQ(values.size(), told);
}

TEST_F(ConsoleOverlayTest, LaterRegistrationsShowUpInTheOpenConsole) {
  Press(SDLK_F12);
  EXPECT_EQ(overlay->ActionButton("Clear data"), nullptr);
  registry->RegisterAction("Clear data", [this] { ran.push_back("Clear data"); });
  Step();
  auto button = overlay->ActionButton("Clear data");
  ASSERT_NE(button, nullptr);
  ClickOn(button);
  EXPECT_EQ(ran, (std::vector<std::string>{"Clear data"}));
  // Keys other than the console's do nothing while nothing is being typed.
  EXPECT_FALSE(overlay->HandleKey("A"));
  EXPECT_TRUE(overlay->HandleKey("Escape"));
  EXPECT_FALSE(overlay->IsOpen());
}

}  // namespace
