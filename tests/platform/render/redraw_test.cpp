// Frames are drawn only when something visible changed: a still frame draws
// nothing, each kind of change draws one frame, the window's exposure draws
// one, and a blinking caret draws at its blinks only.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/redraw.hpp"
#include "platform/ui/ui.hpp"
#include "render_fixture.hpp"
#include "support/engine_fixture.hpp"

namespace {
using namespace platform;
using namespace platform::ui;

// Counts how many frames a headless renderer draws while the engine is stepped. The fixture builds
// a small scene once and hooks the renderer into the engine's frame loop; a test then makes a
// change and asks DrawsIn how far the renderer's running total moved. The first frame is drawn in
// any case, so tests let it pass before they expect silence. The last test leaves the fixture
// aside and feeds SDL events to a hidden window with its own engine.
class RenderRedraw : public testing_support::EngineTest {
 protected:
  RenderRedraw() {
    Screen::SetSize(540, 960);
    canvas = CreateCanvas("Canvas");
    // The background change below goes through Camera::Main(), so the scene needs a camera.
    core::GameObject::Create("Camera")->AddComponent<Camera>();
    panel = CreateUiObject("Panel", canvas);
    RectOf(panel)->Place({0.5f, 0.5f}, {600, 400});
    group = panel->AddComponent<CanvasGroup>();
    image = panel->AddComponent<Image>();
    auto text = CreateUiObject("Text", panel);
    RectOf(text)->Stretch();
    label = text->AddComponent<Label>();
    label->SetText("Still");
    hook = render::AttachToFrameLoop(*engine, renderer);
  }
  // Runs before the members and the base class are destroyed, so the hook is let go while the
  // renderer still exists.
  ~RenderRedraw() override { hook->Dispose(); }

  // Frames drawn in the next few steps.
  long DrawsIn(int frames) {
    // The total is never reset, so the draws of these steps are a difference.
    long before = renderer->FramesDrawn();
    Step(frames);
    return renderer->FramesDrawn() - before;
  }

  std::shared_ptr<core::GameObject> canvas, panel;
  std::shared_ptr<CanvasGroup> group;
  std::shared_ptr<Image> image;
  std::shared_ptr<Label> label;
  std::shared_ptr<render::HeadlessRenderer> renderer = std::make_shared<render::HeadlessRenderer>();
  core::DisposablePtr hook;
};

TEST_F(RenderRedraw, AStillFrameDrawsNothingAndEachVisibleChangeDrawsOne) {
  EXPECT_EQ(DrawsIn(1), 1);
  EXPECT_EQ(DrawsIn(5), 0);

  auto sprite = Sprite::Create(Texture::Solid(4, 4, {1, 1, 1, 1}));
  std::shared_ptr<core::GameObject> more;
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The order matters, as the changes add up: the border is set on a sprite already shown sliced,
  // switching on follows switching off, and the added object is reordered before it is destroyed.
  const std::vector<Change> changes = {
      {"text", [&] { label->SetText("Moved"); }},
      {"text colour",
       [&] {
         label->SetColor({1, 0, 0, 1});
       }},
      {"letter spacing", [&] { label->SetCharacterSpacing(4); }},
      {"image colour",
       [&] {
         image->SetColor({0, 0, 1, 1});
       }},
      {"sprite", [&] { image->SetSprite(sprite); }},
      {"sliced", [&] { image->SetType(ImageType::Sliced); }},
      {"sprite border", [&] { sprite->SetBorder(1, 1, 1, 1); }},
      {"group opacity", [&] { group->SetAlpha(0.5f); }},
      {"position",
       [&] {
         RectOf(panel)->SetAnchoredPosition({10, 0});
       }},
      {"size",
       [&] {
         RectOf(panel)->SetSizeDelta({500, 400});
       }},
      {"graphic switched off", [&] { image->SetEnabled(false); }},
      {"graphic switched on", [&] { image->SetEnabled(true); }},
      {"object hidden", [&] { label->Owner()->SetActive(false); }},
      {"object shown", [&] { label->Owner()->SetActive(true); }},
      {"object added", [&] { more = CreateUiObject("More", panel); }},
      {"object reordered", [&] { more->SetSiblingIndex(0); }},
      {"object destroyed", [&] { core::GameObject::Destroy(more); }},
      {"background",
       [&] {
         Camera::Main()->SetBackgroundColor({0, 0, 0, 1});
       }},
      {"screen size", [&] { Screen::SetSize(600, 960); }},
      {"asked for", [&] { RequestRedraw(); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    // The change is drawn by the very next step, and the three after it show that it does not keep
    // the loop drawing.
    EXPECT_EQ(DrawsIn(1), 1);
    EXPECT_EQ(DrawsIn(3), 0);
  }

  // Setting what is already there changes nothing.
  label->SetText("Moved");
  // These values repeat what the list above left behind, so they must follow if an entry there
  // changes.
  label->SetColor({1, 0, 0, 1});
  image->SetColor({0, 0, 1, 1});
  group->SetAlpha(0.5f);
  RectOf(panel)->SetAnchoredPosition({10, 0});
  image->SetEnabled(true);
  label->Owner()->SetActive(true);
  EXPECT_EQ(DrawsIn(3), 0);
}

TEST_F(RenderRedraw, ARunningTweenDrawsEveryFrameAndStopsWhenItEnds) {
  Step();
  tween::To([this] { return image->GetColor(); }, [this](Color c) { image->SetColor(c); },
            Color{0, 0, 0, 1}, 0.5);
  // At 60 steps a second the half-second tween lasts 30 steps: these 20 fall inside it, and the 30
  // that follow carry it past its end.
  EXPECT_EQ(DrawsIn(20), 20);
  Step(30);
  EXPECT_EQ(DrawsIn(10), 0);
}

TEST_F(RenderRedraw, ABlinkingCaretDrawsOnlyWhenItShowsOrHides) {
  auto field_object = CreateUiObject("Field", canvas);
  RectOf(field_object)->Place({0.5f, 0.2f}, {600, 100});
  field_object->AddComponent<Image>();
  auto field = field_object->AddComponent<InputField>();
  auto text = CreateUiObject("Text", field_object);
  RectOf(text)->Stretch();
  field->SetTextComponent(text->AddComponent<Label>());
  field->SetCaretBlinkRate(1);
  field->SetText("abc");
  Step(2);
  // An input field that is not active has no caret to blink, so it stays still.
  EXPECT_EQ(DrawsIn(10), 0);
  field->ActivateInputField();
  // On for half a second, off for the next half: in the next 80 frames it
  // hides at half a second and shows again at one.
  EXPECT_EQ(DrawsIn(1), 1);
  // At 60 steps a second the caret has been active for 81 steps, or 1.35 seconds, by the end: past
  // the changes at 0.5 and 1.0, short of the one at 1.5.
  EXPECT_EQ(DrawsIn(80), 2);
  field->DeactivateInputField();
  // The caret is in its shown half here, so taking it away is a visible change.
  EXPECT_EQ(DrawsIn(1), 1);
  EXPECT_EQ(DrawsIn(60), 0);
}

TEST(RenderWindowRedraw, AnUncoveredWindowDrawsAgainAndKeysReachListeners) {
  // SDL reads these when its video and renderer start, so they must be set before the window
  // opens.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  core::Engine engine;
  render::WindowOptions options;
  options.hidden = true;
  std::string error;
  auto window = render::Window::Open(options, &error);
  ASSERT_NE(window, nullptr) << error;
  window->SyncScreen();
  CreateCanvas("Canvas");
  auto renderer = std::make_shared<render::HeadlessRenderer>();
  auto hook = render::AttachToFrameLoop(engine, renderer);
  engine.StepFrame();
  engine.StepFrame();
  EXPECT_EQ(renderer->FramesDrawn(), 1);
  // One draw for each of the two events takes the total from 1 to 3; the second step after each
  // would reveal a repeated draw.
  for (Uint8 kind : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_RESTORED}) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    window->HandleEvent(event, engine);
    engine.StepFrame();
    engine.StepFrame();
  }
  EXPECT_EQ(renderer->FramesDrawn(), 3);

  std::vector<render::KeyPress> keys;
  auto sub =
      window->OnKeyDown().Subscribe([&](const render::KeyPress& key) { keys.push_back(key); });
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.keysym.sym = SDLK_F12;
  window->HandleEvent(press, engine);
  // The same press again, marked as SDL marks a key held down: listeners get it too, with the
  // repeat flag set.
  press.key.repeat = 1;
  window->HandleEvent(press, engine);
  // A release is no press.
  press.type = SDL_KEYUP;
  window->HandleEvent(press, engine);
  // Stops the test on a wrong count, since the lines below index both entries.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].name, "F12");
  EXPECT_FALSE(keys[0].repeat);
  EXPECT_TRUE(keys[1].repeat);
  sub->Dispose();
  hook->Dispose();
}

}  // namespace
