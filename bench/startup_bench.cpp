// The whole game built by the composition root.
//
// Launch: from the call that builds the game to the first frame in which the
// tutorial's game screen takes touches (shown, the loader gone, input on),
// headless and through the software renderer, with the splash's times set to
// 0. The loop runs on the manual clock, so no pacing is in the figures: they
// are the work done, and "frames" says how many paced frames it spans.
// "without_splash_ms" leaves out the frames in which the chain only waited
// for the splash to finish. The authored-splash run paces the loop on the
// real clock instead, so its time is what a player waits from launch.
//
// Idle: the process's CPU time per second of wall time with the game screen
// open and untouched, the frame loop paced on the real clock and drawn by the
// software renderer: on the tutorial, whose hand keeps moving, and on the
// next level.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/game.hpp"
#include "foundation/input/ui_input_switch.hpp"
#include "foundation/state_machine/async_state_machine.hpp"
#include "foundation/ui_core/i_ui_service.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/redraw.hpp"
#include "shell/startup/states/startup_states.hpp"
#include "support/fake_network.hpp"
#include "support/temp_dir.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// The chain is in its splash step.
bool WaitingForSplash(app::Game& game) {
  auto container = game.SceneContainer();
  if (!container || game.Engine().ActiveScene().name == app::Game::kGameSceneName) return false;
  auto machine = std::dynamic_pointer_cast<foundation::state_machine::AsyncStateMachine>(
      container->Resolve<foundation::state_machine::IAsyncStateMachine>());
  auto state = machine ? machine->CurrentTransitionState() : nullptr;
  return std::dynamic_pointer_cast<shell::startup::states::AppSplashLoadingState>(state) != nullptr;
}

// The game screen is shown, the loader gone and input on, so a touch reaches
// the screen.
bool GameScreenInteractive(app::Game& game) {
  if (game.Engine().ActiveScene().name != app::Game::kGameSceneName) return false;
  auto overlay = game.Loader().overlay;
  if (overlay && overlay->IsAlive()) return false;
  auto ui = game.Root().Resolve<foundation::ui_core::IUiService>();
  if (!ui->IsScreenShown<game_screen::screen::GameScreenKeyboardInput>()) return false;
  auto input = std::dynamic_pointer_cast<foundation::input::UiInputSwitch>(
      game.Root().Resolve<foundation::input::IUiInputSwitch>());
  return input && input->Owner()->GetComponent<platform::ui::EventSystem>()->Enabled();
}

// The consent-region query goes to a closed port of this machine: it fails at
// once and settles consent without asking, so no benchmark reaches out.
monetization::consent::GdprService::Settings ClosedConsentRegion() {
  return monetization::consent::GdprService::Settings(
      false, "http://127.0.0.1:9/getconfig/pubvendors", nullptr);
}

app::GameOptions Options(app::Display display, const std::filesystem::path& folder,
                         bool manual_clock, bool authored_splash = false) {
  app::GameOptions options;
  options.display = display;
  options.manual_clock = manual_clock;
  options.data_folder = folder;
  if (!authored_splash) options.splash_times = shell::startup::loader::SplashTimes::Instant();
  options.consent_settings = ClosedConsentRegion();
  // The same run on every machine, whatever its locale and network.
  options.system_language = "English";
  options.network_status = std::make_shared<testing_support::FakeNetwork>();
  return options;
}

void Launch(benchmark::State& state, app::Display display, bool authored_splash = false) {
  platform::core::Log::SetConsoleEnabled(false);
  double frames = 0;
  double without_splash = 0;
  double total = 0;
  for (auto _ : state) {
    testing_support::TempDir folder("morvassel-bench");
    auto start = Clock::now();
    auto game = app::BuildGame(Options(display, folder.Path(), !authored_splash, authored_splash));
    if (!game) {
      state.SkipWithError("the game could not be built");
      return;
    }
    Clock::duration splash_wait{};
    int count = 0;
    while (!GameScreenInteractive(*game) && count < (authored_splash ? 100000 : 1000)) {
      bool waiting = WaitingForSplash(*game);
      auto before = Clock::now();
      if (authored_splash)
        game->RunFrame();
      else
        game->Engine().StepFrame();
      if (waiting) splash_wait += Clock::now() - before;
      ++count;
    }
    auto elapsed = Clock::now() - start;
    frames += count;
    total += std::chrono::duration<double, std::milli>(elapsed).count();
    without_splash += std::chrono::duration<double, std::milli>(elapsed - splash_wait).count();
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["frames"] = frames / n;
  state.counters["total_ms"] = total / n;
  state.counters["without_splash_ms"] = without_splash / n;
}

void BM_LaunchToGameScreenHeadless(benchmark::State& state) {
  Launch(state, app::Display::Headless);
}
void BM_LaunchToGameScreenSoftwareRenderer(benchmark::State& state) {
  Launch(state, app::Display::SoftwareWindow);
}
void BM_LaunchToGameScreenWithAuthoredSplash(benchmark::State& state) {
  Launch(state, app::Display::SoftwareWindow, true);
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleGameScreen(benchmark::State& state) {
  platform::core::Log::SetConsoleEnabled(false);
  testing_support::TempDir folder("morvassel-bench");
  auto game = app::BuildGame(Options(app::Display::SoftwareWindow, folder.Path(), false));
  if (!game) {
    state.SkipWithError("the game could not be built");
    return;
  }
  while (!GameScreenInteractive(*game)) game->RunFrame();
  // Level 2 has no tutorial hand moving over the keys.
  if (state.range(0) == 2) game->Console()->Run("Next level");
  // The screen's entry, its fades and the booster's arrival have played out.
  auto settle = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < settle) game->RunFrame();
  double cpu = 0;
  double wall = 0;
  double frames = 0;
  double changed = 0;
  for (auto _ : state) {
    double cpu_start = CpuSeconds();
    auto start = Clock::now();
    auto end = start + std::chrono::seconds(2);
    while (Clock::now() < end) {
      auto version = platform::ui::VisualVersion();
      game->RunFrame();
      ++frames;
      if (platform::ui::VisualVersion() != version) ++changed;
    }
    cpu += CpuSeconds() - cpu_start;
    wall += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["cpu_percent_of_a_core"] = 100 * cpu / wall;
  // Frames in which something visible changed, so the window was drawn again.
  state.counters["drawn_frames_per_second"] = changed / wall;
  state.counters["frames_per_second"] = frames / wall;
}

BENCHMARK(BM_LaunchToGameScreenHeadless)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchToGameScreenSoftwareRenderer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchToGameScreenWithAuthoredSplash)->Unit(benchmark::kMillisecond)->Iterations(2);
// The argument is the level on the screen: the tutorial (1) or the next (2).
BENCHMARK(BM_IdleGameScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
