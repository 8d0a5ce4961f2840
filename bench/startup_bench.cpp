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
//
// A key press in the real window: the game on an X display of its own (Xvfb,
// no GPU), a key tapped by the pointer and the frames of its animation drawn
// and presented through the X server; the CPU time per press.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/game.hpp"
#include "foundation/input/ui_input_switch.hpp"
#include "foundation/state_machine/async_state_machine.hpp"
#include "foundation/ui_core/i_ui_service.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "game_screen/widgets/popups.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/redraw.hpp"
#include "shell/screens/lobby_screen.hpp"
#include "shell/screens/settings_screen.hpp"
#include "shell/startup/states/startup_states.hpp"
#include "support/app/game_player.hpp"
#include "support/fake_network.hpp"
#include "support/temp_dir.hpp"
#include "support/ui_probe.hpp"

extern char** environ;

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

// The process's CPU time per second of wall time while the loop runs paced
// on the real clock, and how many of its frames drew.
void MeasureIdle(benchmark::State& state, app::Game& game) {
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
      game.RunFrame();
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

void RunFor(app::Game& game, double seconds) {
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) game.RunFrame();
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
  RunFor(*game, 10);
  MeasureIdle(state, *game);
}

// An X server of the benchmark's own, on a virtual display without a GPU (Xvfb at
// the window's size); unset when it cannot be started.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    for (int n = 160; n < 180 && name_.empty(); ++n) {
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (std::filesystem::exists(socket)) continue;
      std::string display = ":" + std::to_string(n);
      const char* argv[] = {"Xvfb",       display.c_str(), "-screen", "0",
                            "540x960x24", "-nolisten",     "tcp",     nullptr};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      int failed = posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv),
                                environ);
      posix_spawn_file_actions_destroy(&actions);
      if (failed) return;
      auto end = Clock::now() + std::chrono::seconds(5);
      while (Clock::now() < end && !std::filesystem::exists(socket))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (std::filesystem::exists(socket)) name_ = display;
    }
  }
  ~VirtualDisplay() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  pid_t server_ = -1;
};

// A press and a release of the pointer at an object's centre, a frame each,
// through the window and the event system as the mouse gives them.
void PointerTap(app::Game& game, const std::shared_ptr<platform::core::GameObject>& object) {
  auto [x, y] = testing_support::CentreOf(object);
  auto& pointer = game.Engine().Pointer();
  pointer.position = {static_cast<float>(x), static_cast<float>(y)};
  game.RunFrame();
  pointer.primary_down = true;
  game.RunFrame();
  pointer.primary_down = false;
  game.RunFrame();
}

// A key press in the game's real window on a virtual X display without a GPU:
// the pointer pressed and released on a key of the next level's game screen,
// then the frames after it until one changes nothing on screen, drawn by the
// renderer the window chose for that display and presented through the X
// server; then the same for backspace. The frames run on the manual clock, so
// "cpu_ms_per_press" (the process's CPU time) is the work of a press with its
// whole animation, and "drawn_frames_per_press" how many frames it drew.
void BM_KeyPressInTheRealWindow(benchmark::State& state) {
  platform::core::Log::SetConsoleEnabled(false);
  VirtualDisplay display;
  if (display.Name().empty()) {
    state.SkipWithError("no X server could be started (is Xvfb installed?)");
    return;
  }
  setenv("DISPLAY", display.Name().c_str(), 1);
  // Earlier runs in this process chose SDL's display-less drivers.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_RENDER_DRIVER");
  testing_support::TempDir folder("morvassel-bench");
  auto game = app::BuildGame(Options(app::Display::Window, folder.Path(), true));
  if (!game) {
    state.SkipWithError("the game could not be built");
    return;
  }
  for (int i = 0; i < 2000 && !GameScreenInteractive(*game); ++i) game->RunFrame();
  game->Console()->Run("Next level");
  for (int i = 0; i < 2000 && !GameScreenInteractive(*game); ++i) game->RunFrame();
  for (int i = 0; i < 60; ++i) game->RunFrame();
  testing_support::GamePlayer player(*game);
  // The entry blocker goes with a tap.
  auto& pointer = game->Engine().Pointer();
  pointer.position = {270, 950};
  game->RunFrame();
  pointer.primary_down = true;
  game->RunFrame();
  pointer.primary_down = false;
  for (int i = 0; i < 120; ++i) game->RunFrame();
  auto key = player.Key('W');
  auto screen = player.GameScreen();
  if (!key || !screen) {
    state.SkipWithError("the game screen was not shown");
    return;
  }
  auto backspace = screen->_keyboard->backspaceButton->Owner();
  auto settle = [&](double& drawn) {
    for (int i = 0; i < 120; ++i) {
      auto version = platform::ui::VisualVersion();
      game->RunFrame();
      if (platform::ui::VisualVersion() == version) break;
      ++drawn;
    }
  };
  double cpu = 0;
  double drawn = 0;
  std::string field = screen->_inputField->Text();
  for (auto _ : state) {
    double start = CpuSeconds();
    PointerTap(*game, key->Owner());
    settle(drawn);
    PointerTap(*game, backspace);
    settle(drawn);
    cpu += CpuSeconds() - start;
  }
  if (screen->_inputField->Text() != field) state.SkipWithError("a key press was lost");
  double presses = 2.0 * static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_press"] = 1000 * cpu / presses;
  // The tap's own three frames count as drawn when they changed the screen.
  state.counters["drawn_frames_per_press"] = drawn / presses;
}

// A tap on an object, the loop paced on the real clock.
void TapPaced(app::Game& game, const std::shared_ptr<platform::core::GameObject>& object) {
  if (object) PointerTap(game, object);
}

// Idle CPU, as BM_IdleGameScreen measures it, on the other screens: the splash
// as authored (measured from launch, while its logos play), the lobby of a
// returning player, the settings popup over the next level's game screen, and
// the lose popup over a full answer field.
void BM_IdleScreen(benchmark::State& state) {
  platform::core::Log::SetConsoleEnabled(false);
  testing_support::TempDir folder("morvassel-bench");
  enum Screen { kSplash, kLobby, kSettings, kLosePopup };
  int screen = static_cast<int>(state.range(0));
  if (screen == kLobby) {
    auto first = app::BuildGame(Options(app::Display::Headless, folder.Path(), true));
    if (!first) {
      state.SkipWithError("the game could not be built");
      return;
    }
    while (!GameScreenInteractive(*first)) first->RunFrame();
    first->Console()->Run("Next level");
    for (int i = 0; i < 5; ++i) first->RunFrame();
    first->Engine().Quit();
  }
  auto game = app::BuildGame(
      Options(app::Display::SoftwareWindow, folder.Path(), false, screen == kSplash));
  if (!game) {
    state.SkipWithError("the game could not be built");
    return;
  }
  testing_support::GamePlayer player(*game);
  if (screen == kSplash) {
    RunFor(*game, 0.3);
    state.SetLabel("splash");
    MeasureIdle(state, *game);
    return;
  }
  if (screen == kLobby) {
    auto lobby = player.ShownScreen<shell::screens::LobbyScreen>();
    for (int i = 0; i < 100000 && !lobby; ++i) {
      game->RunFrame();
      lobby = player.ShownScreen<shell::screens::LobbyScreen>();
    }
    if (!lobby) {
      state.SkipWithError("the lobby was not shown");
      return;
    }
    RunFor(*game, 5);
    state.SetLabel("lobby");
    MeasureIdle(state, *game);
    return;
  }
  while (!GameScreenInteractive(*game)) game->RunFrame();
  game->Console()->Run("Next level");
  RunFor(*game, 3);
  // The entry blocker goes with a tap.
  auto& pointer = game->Engine().Pointer();
  pointer.position = {270, 950};
  game->RunFrame();
  pointer.primary_down = true;
  game->RunFrame();
  pointer.primary_down = false;
  RunFor(*game, 2);
  auto shown = player.GameScreen();
  if (!shown) {
    state.SkipWithError("the game screen was not shown");
    return;
  }
  if (screen == kSettings) {
    TapPaced(*game, shown->_settingsButton->Owner());
    RunFor(*game, 5);
    if (!player.ShownScreen<shell::screens::SettingsScreen>()) {
      state.SkipWithError("the settings were not shown");
      return;
    }
    state.SetLabel("settings popup");
    MeasureIdle(state, *game);
    return;
  }
  // Wrong answers that fill the field, sent until the hearts are gone.
  for (int round = 0; round < 6 && !player.ShownScreen<game_screen::widgets::LosePopup>();
       ++round) {
    for (int i = 0; i < 12; ++i)
      TapPaced(*game, player.Key('Q') ? player.Key('Q')->Owner() : nullptr);
    TapPaced(*game, player.SendButton());
    RunFor(*game, 2.5);
  }
  if (!player.ShownScreen<game_screen::widgets::LosePopup>()) {
    state.SkipWithError("the lose popup was not shown");
    return;
  }
  for (int i = 0; i < 12; ++i)
    TapPaced(*game, player.Key('Q') ? player.Key('Q')->Owner() : nullptr);
  RunFor(*game, 5);
  state.SetLabel("lose popup");
  MeasureIdle(state, *game);
}

BENCHMARK(BM_LaunchToGameScreenHeadless)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchToGameScreenSoftwareRenderer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchToGameScreenWithAuthoredSplash)->Unit(benchmark::kMillisecond)->Iterations(2);
// The argument is the level on the screen: the tutorial (1) or the next (2).
BENCHMARK(BM_IdleGameScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
// The argument is the screen: the splash (0), the lobby (1), the settings popup (2), the lose
// popup (3).
BENCHMARK(BM_IdleScreen)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeyPressInTheRealWindow)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
