// The whole game screen over the game's root services and the shipped levels: a key press
// judged, laid out, drawn and presented through the software renderer (and the same without the
// present; its first frame, and the press with its whole animation), an idle frame headless and
// through the software renderer, and a whole level played by pointer events on the manual clock.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/window.hpp"
#include "support/game_screen/screen_world.hpp"
#include "support/temp_dir.hpp"

namespace {

using screen_testing::ScreenWorld;
using screen_testing::ScreenWorldOptions;

// Draws through the window's renderer and presents only when asked to.
class Presenting final : public platform::render::IRenderer {
 public:
  Presenting(std::shared_ptr<platform::render::IRenderer> renderer, bool present)
      : renderer_(std::move(renderer)), present_(present) {}
  void DrawFrame() override {
    renderer_->DrawFrame();
    ++drawn;
  }
  void Present() override {
    if (present_) renderer_->Present();
  }
  long drawn = 0;

 private:
  std::shared_ptr<platform::render::IRenderer> renderer_;
  bool present_;
};

std::unique_ptr<platform::render::Window> OffscreenWindow(std::string* error) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  platform::render::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  return platform::render::Window::Open(options, error);
}

// One run of the game with the game screen on level 2, play begun and the booster in place.
class Run {
 public:
  explicit Run(bool window) {
    platform::core::Log::SetConsoleEnabled(false);
    engine_.App().persistent_data_path = folder_.Path().string();
    ScreenWorldOptions options;
    options.levelIndex = 2;
    if (window) {
      options.window = OffscreenWindow(&error);
      if (!options.window) return;
    }
    world = std::make_unique<ScreenWorld>(engine_, std::move(options));
    world->PlayFromLobby();
    if (!world->WaitForScreen()) {
      error = "the game screen was not shown";
      return;
    }
    world->Seconds(0.3);
    world->TapBlocker();
    world->Seconds(2);
  }
  ~Run() { world.reset(); }

  platform::core::Engine& Engine() { return engine_; }

  std::unique_ptr<ScreenWorld> world;
  std::string error;

 private:
  testing_support::TempDir folder_{"morvassel-bench"};
  platform::core::Engine engine_;
};

// A press and a release, as the event system hands them to the key under the finger: down, up
// and, for a button, its click.
void Press(const std::shared_ptr<platform::core::GameObject>& key) {
  platform::ui::PointerEventData data;
  data.click_count = 1;
  data.pointer_current_raycast.game_object = key;
  auto components = key->Components();
  for (const auto& component : components)
    if (auto* down = dynamic_cast<platform::ui::IPointerDownHandler*>(component.get()))
      down->OnPointerDown(data);
  for (const auto& component : components)
    if (auto* up = dynamic_cast<platform::ui::IPointerUpHandler*>(component.get()))
      up->OnPointerUp(data);
  for (const auto& component : components)
    if (auto* click = dynamic_cast<platform::ui::IPointerClickHandler*>(component.get()))
      click->OnPointerClick(data);
}

enum class Drawing { Headless, SoftwareWithoutPresent, SoftwareAndPresent };

// Each iteration types a letter and takes it back with backspace, one frame after each, so the
// field neither fills nor empties: two key presses, each judged by the level logic, shown in the
// field, laid out and drawn.
void KeyPresses(benchmark::State& state, Drawing drawing) {
  Run run(drawing != Drawing::Headless);
  if (!run.world) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  auto& world = *run.world;
  std::shared_ptr<platform::render::IRenderer> backend =
      world.window ? std::static_pointer_cast<platform::render::IRenderer>(world.window->Renderer())
                   : std::make_shared<platform::render::HeadlessRenderer>();
  auto renderer = std::make_shared<Presenting>(backend, drawing == Drawing::SoftwareAndPresent);
  auto hook = platform::render::AttachToFrameLoop(run.Engine(), renderer);
  auto letter = world.Key('W')->Owner();
  auto backspace = world.screen->_keyboard->backspaceButton->Owner();
  world.TypeWord("WA");
  run.Engine().StepFrame();
  long drawnBefore = renderer->drawn;
  for (auto _ : state) {
    Press(letter);
    run.Engine().StepFrame();
    Press(backspace);
    run.Engine().StepFrame();
  }
  if (world.FieldText() != "WA") state.SkipWithError("a key press was lost");
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["drawn per press"] = benchmark::Counter(
      static_cast<double>(renderer->drawn - drawnBefore) / (2.0 * state.iterations()));
  hook->Dispose();
}

// A key press as far as the game takes it before the frame's layout and drawing: the key's
// signal, the keyboard mode, the screen's insertion or deletion and the field shown.
void BM_GameScreenKeyPressJudged(benchmark::State& state) {
  Run run(false);
  if (!run.world) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  auto& world = *run.world;
  auto letter = world.Key('W')->Owner();
  auto backspace = world.screen->_keyboard->backspaceButton->Owner();
  world.TypeWord("WA");
  for (auto _ : state) {
    Press(letter);
    Press(backspace);
  }
  if (world.FieldText() != "WA") state.SkipWithError("a key press was lost");
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_GameScreenKeyPressJudged);

// The game's own work for a key press: judging, the field, the frame's layout and the draw list;
// the renderer draws nothing.
void BM_GameScreenKeyPressHeadless(benchmark::State& state) {
  KeyPresses(state, Drawing::Headless);
}
BENCHMARK(BM_GameScreenKeyPressHeadless)->Unit(benchmark::kMicrosecond);

void BM_GameScreenKeyPressDrawnBySoftwareRenderer(benchmark::State& state) {
  KeyPresses(state, Drawing::SoftwareWithoutPresent);
}
BENCHMARK(BM_GameScreenKeyPressDrawnBySoftwareRenderer)->Unit(benchmark::kMicrosecond);

void BM_GameScreenKeyPressDrawnAndPresented(benchmark::State& state) {
  KeyPresses(state, Drawing::SoftwareAndPresent);
}
BENCHMARK(BM_GameScreenKeyPressDrawnAndPresented)->Unit(benchmark::kMicrosecond);

// A key press with its whole press animation, drawn and presented by the software renderer:
// the press and half a second of frames after it (the key back at rest), then the same for
// backspace. The booster's hint waves come after a few seconds and keep drawing every frame, so
// the same frames are run again without a press and the time per iteration is what the presses
// added to them.
void BM_GameScreenKeyPressWholeAnimationDrawnAndPresented(benchmark::State& state) {
  Run run(true);
  if (!run.world) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  auto& world = *run.world;
  auto renderer = std::make_shared<Presenting>(world.window->Renderer(), true);
  auto hook = platform::render::AttachToFrameLoop(run.Engine(), renderer);
  auto letter = world.Key('W')->Owner();
  auto backspace = world.screen->_keyboard->backspaceButton->Owner();
  world.TypeWord("WA");
  run.Engine().StepFrame();
  constexpr int kAfterPress = 30;
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) run.Engine().StepFrame();
  };
  using Clock = std::chrono::steady_clock;
  long pressed_drawn = 0;
  long untouched_drawn = 0;
  for (auto _ : state) {
    long drawn = renderer->drawn;
    auto start = Clock::now();
    Press(letter);
    frames(kAfterPress);
    Press(backspace);
    frames(kAfterPress);
    auto pressed = Clock::now() - start;
    pressed_drawn += renderer->drawn - drawn;
    drawn = renderer->drawn;
    start = Clock::now();
    frames(2 * kAfterPress);
    auto untouched = Clock::now() - start;
    untouched_drawn += renderer->drawn - drawn;
    state.SetIterationTime(
        std::max(0.0, std::chrono::duration<double>(pressed - untouched).count()) / 2);
  }
  if (world.FieldText() != "WA") state.SkipWithError("a key press was lost");
  state.SetItemsProcessed(state.iterations() * 2);
  double presses = 2.0 * static_cast<double>(state.iterations());
  state.counters["drawn per press"] = benchmark::Counter(pressed_drawn / presses);
  state.counters["drawn untouched"] = benchmark::Counter(untouched_drawn / presses);
  hook->Dispose();
}
// A fixed count: the time measured is a small part of the time the iterations take.
BENCHMARK(BM_GameScreenKeyPressWholeAnimationDrawnAndPresented)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50);

void BM_GameScreenIdleFrameHeadless(benchmark::State& state) {
  Run run(false);
  if (!run.world) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  auto renderer = std::make_shared<platform::render::HeadlessRenderer>();
  auto hook = platform::render::AttachToFrameLoop(run.Engine(), renderer);
  for (auto _ : state) run.Engine().StepFrame();
  hook->Dispose();
}
BENCHMARK(BM_GameScreenIdleFrameHeadless)->Unit(benchmark::kMicrosecond);

// A frame of the still screen as the loop runs it: drawn only when something visible changed,
// which on a resting game screen is the caret's blink.
void BM_GameScreenIdleFrameSoftwareRenderer(benchmark::State& state) {
  Run run(true);
  if (!run.world) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  auto renderer = std::make_shared<Presenting>(run.world->window->Renderer(), true);
  auto hook = platform::render::AttachToFrameLoop(run.Engine(), renderer);
  for (auto _ : state) run.Engine().StepFrame();
  state.counters["drawn per frame"] =
      benchmark::Counter(static_cast<double>(renderer->drawn) / state.iterations());
  hook->Dispose();
}
BENCHMARK(BM_GameScreenIdleFrameSoftwareRenderer)->Unit(benchmark::kMicrosecond);

// The whole screen drawn by the software renderer, without the present.
void BM_GameScreenDrawSoftwareRenderer(benchmark::State& state) {
  Run run(true);
  if (!run.world) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  auto renderer = run.world->window->Renderer();
  run.Engine().StepFrame();
  for (auto _ : state) {
    // Whole, as if the window had been uncovered: the cost of a full redraw.
    renderer->ForgetFrame();
    renderer->DrawFrame();
  }
  state.counters["glyphs"] = renderer->LastFrame().glyphs;
  state.counters["quads"] = renderer->LastFrame().quads;
}
BENCHMARK(BM_GameScreenDrawSoftwareRenderer)->Unit(benchmark::kMicrosecond);

// Level 2 of the shipped levels from its start to its win, headless: the blocker tapped away,
// every answer typed key by key and sent with the send button, through the step and stage
// pauses and the win's wait for the win screen, frame by frame on the manual clock.
void BM_GameScreenLevelPlayedByPointer(benchmark::State& state) {
  Run run(false);
  if (!run.world) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  auto& world = *run.world;
  auto renderer = std::make_shared<platform::render::HeadlessRenderer>();
  auto hook = platform::render::AttachToFrameLoop(run.Engine(), renderer);
  int64_t frames = 0;
  for (auto _ : state) {
    world.user->SetLevelIndex(2);
    world.game->StartActualLevel();
    int64_t start = run.Engine().FrameCount();
    // Input is back 0.8 s after the level's first step is announced.
    world.Seconds(1);
    world.TapBlocker();
    world.Seconds(0.7);
    for (const char* answer : {"WALL", "WAIL", "SAIL", "SAID"}) {
      world.TypeWord(answer);
      world.TapSend();
      world.Seconds(std::string(answer) == "WAIL" ? 3.6 : 0.9);
    }
    world.Seconds(2.7);
    frames += run.Engine().FrameCount() - start;
    if (world.user->LevelIndex() != 3) {
      state.SkipWithError("the level was not won");
      break;
    }
  }
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames) / std::max<int64_t>(1, state.iterations()));
  hook->Dispose();
}
BENCHMARK(BM_GameScreenLevelPlayedByPointer)->Unit(benchmark::kMillisecond);

}  // namespace
