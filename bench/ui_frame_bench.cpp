// Cost of one UI frame (update, layout, draw) of a busy screen, headless and
// through the software renderer: a frame with tweens running, the first frame
// of a new window, and a frame where nothing changes; and of laying out one
// long rich-text label.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/render/window.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/ui.hpp"

namespace {
using namespace platform;
using namespace platform::ui;

constexpr const char* kRowText =
    "Row <color=#E13939FF>7</color> of <u>many</u> <mspace=30>ABC</mspace> <alpha=#80>end";

// Ten columns of six rows; each row holds five buttons and a rich-text label:
// 300 buttons with their images, 60 labels, all under layout groups. With
// tweens, the first 100 images pulse their colour endlessly.
void BuildScreen(bool tweens = true) {
  int tweened = 0;
  core::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto canvas = CreateCanvas("Canvas");
  for (int c = 0; c < 10; ++c) {
    auto column = CreateUiObject("Column", canvas);
    RectOf(column)->SetAnchors({0, c / 10.0f}, {1, (c + 1) / 10.0f});
    RectOf(column)->SetSizeDelta({});
    auto v = column->AddComponent<VerticalLayoutGroup>();
    v->SetChildControlSize(true, true);
    v->SetChildForceExpand(true, true);
    for (int r = 0; r < 6; ++r) {
      auto row = CreateUiObject("Row", column);
      auto h = row->AddComponent<HorizontalLayoutGroup>();
      h->SetSpacing(4);
      h->SetChildControlSize(true, true);
      h->SetChildForceExpand(true, true);
      for (int k = 0; k < 5; ++k) {
        auto key = CreateUiObject("Key", row);
        auto image = key->AddComponent<Image>();
        image->SetColor({0.9f, 0.5f, 0.2f, 1});
        key->AddComponent<Button>();
        if (tweens && tweened++ < 100) {
          tween::To([image] { return image->GetColor(); },
                    [image](core::Color c) { image->SetColor(c); },
                    core::Color{0.2f, 0.5f, 0.9f, 1}, 0.8)
              ->SetLoops(tween::kEndlessLoops, tween::LoopType::Yoyo)
              .SetLink(key);
        }
      }
      auto text = CreateUiObject("Text", row);
      auto label = text->AddComponent<Label>();
      label->SetFontSize(28);
      label->SetText(kRowText);
    }
  }
}

void PointAtAButton(core::Engine& engine) {
  engine.Pointer().position = {100, static_cast<float>(Screen::Height()) - 100};
}

void BM_UiFrameHeadless(benchmark::State& state) {
  core::Engine engine;
  Screen::SetSize(540, 960);
  BuildScreen();
  auto renderer = std::make_shared<render::HeadlessRenderer>();
  auto hook = render::AttachToFrameLoop(engine, renderer);
  PointAtAButton(engine);
  engine.StepFrame();
  for (auto _ : state) engine.StepFrame();
}
BENCHMARK(BM_UiFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_UiFrameSoftwareRenderer(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  core::Engine engine;
  render::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  std::string error;
  auto window = render::Window::Open(options, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  window->SyncScreen();
  BuildScreen();
  auto hook = render::AttachToFrameLoop(engine, window->Renderer());
  PointAtAButton(engine);
  engine.StepFrame();
  for (auto _ : state) engine.StepFrame();
  state.counters["glyphs"] = window->Renderer()->LastFrame().glyphs;
  state.counters["batches"] = window->Renderer()->LastFrame().batches;
  hook->Dispose();
}
BENCHMARK(BM_UiFrameSoftwareRenderer)->Unit(benchmark::kMicrosecond);

struct SoftwareWindow {
  std::unique_ptr<render::Window> window;
  core::DisposablePtr hook;
};

SoftwareWindow OpenSoftwareWindow(core::Engine& engine, std::string& error) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  render::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  SoftwareWindow out;
  out.window = render::Window::Open(options, &error);
  if (!out.window) return out;
  out.window->SyncScreen();
  out.hook = render::AttachToFrameLoop(engine, out.window->Renderer());
  return out;
}

// Everything a new screen costs in its first frame: layout from scratch,
// every glyph rendered and uploaded, every label drawn.
void BM_UiFirstFrameSoftwareRenderer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      core::Engine engine;
      std::string error;
      auto window = OpenSoftwareWindow(engine, error);
      if (!window.window) {
        state.SkipWithError(error.c_str());
        return;
      }
      BuildScreen(false);
      PointAtAButton(engine);
      state.ResumeTiming();
      engine.StepFrame();
      state.PauseTiming();
      window.hook->Dispose();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UiFirstFrameSoftwareRenderer)->Unit(benchmark::kMicrosecond);

// Drawing alone: the busy screen drawn again as it stands, every time.
void BM_UiDrawSoftwareRenderer(benchmark::State& state) {
  core::Engine engine;
  std::string error;
  auto window = OpenSoftwareWindow(engine, error);
  if (!window.window) {
    state.SkipWithError(error.c_str());
    return;
  }
  BuildScreen(false);
  PointAtAButton(engine);
  engine.StepFrame();
  for (auto _ : state) window.window->Renderer()->DrawFrame();
  state.counters["glyphs"] = window.window->Renderer()->LastFrame().glyphs;
  state.counters["batches"] = window.window->Renderer()->LastFrame().batches;
  window.hook->Dispose();
}
BENCHMARK(BM_UiDrawSoftwareRenderer)->Unit(benchmark::kMicrosecond);

// A frame of the same screen standing still: no tween, the pointer resting.
void BM_UiStillFrameSoftwareRenderer(benchmark::State& state) {
  core::Engine engine;
  std::string error;
  auto window = OpenSoftwareWindow(engine, error);
  if (!window.window) {
    state.SkipWithError(error.c_str());
    return;
  }
  BuildScreen(false);
  PointAtAButton(engine);
  engine.StepFrame();
  engine.StepFrame();
  for (auto _ : state) engine.StepFrame();
  window.hook->Dispose();
}
BENCHMARK(BM_UiStillFrameSoftwareRenderer)->Unit(benchmark::kMicrosecond);

void BM_LayOutARichLabelOf200Characters(benchmark::State& state) {
  std::string text;
  while (ui::Utf8Length(text) < 200)
    text += "Слово <color=#1C73FFFF>w</color><u>or</u>d <mspace=48>AB</mspace> ";
  text = text.substr(0, ui::Utf8Offset(text, 200));
  TextSettings settings;
  settings.font_size = 40;
  Rect rect{0, 0, 900, 600};
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(text, settings, rect));
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_LayOutARichLabelOf200Characters);

}  // namespace
