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
// Many levels: the launch as above with a content folder whose level
// document holds 10,000 levels (the shipped ones repeated under new ids)
// against the shipped one: the time to the first drawn frame, and the
// resident and private memory once the game screen takes touches. Run each
// argument in a process of its own (--benchmark_filter) for memory figures
// that no earlier run has raised.
//
// Still screens on the manual clock: the frames in which something visible
// changed (so the window was drawn again) per second of game time, and the
// process's CPU time per second of game time, which is its share of a core
// when the loop runs at the frame rate. The screens: the splash (its authored
// times), the tutorial with its hand, the next level, that level with its
// answer field typed full (the send button's waves play), and the lose popup
// over that field.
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
#include <unistd.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/game.hpp"
#include "foundation/input/ui_input_switch.hpp"
#include "foundation/state_machine/async_state_machine.hpp"
#include "foundation/ui_core/i_ui_service.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "game_screen/widgets/popups.hpp"
#include "platform/assets/content_folder.hpp"
#include "platform/console/debug_console.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/redraw.hpp"
#include "process_status.hpp"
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

using bench_support::StatusKib;

// A copy of the shipped content folder whose level document holds `count`
// levels: the shipped English levels first, then repeats of them under ids
// from 100001 on. Written by a child process, so that the tree it builds
// leaves nothing in this process's memory figures.
void WriteContentWithLevels(const std::filesystem::path& folder, int count) {
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("no child process to write the levels");
  if (child > 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw std::runtime_error("the levels could not be written");
    return;
  }
  auto shipped = platform::assets::FindContentFolder();
  std::filesystem::copy(shipped, folder, std::filesystem::copy_options::recursive);
  std::ifstream in(shipped / "levels" / "level_data.json");
  std::stringstream text;
  text << in.rdbuf();
  auto document = nlohmann::json::parse(text.str());
  auto& english = document["data"]["levels"][0]["levels"];
  const nlohmann::json originals = english;
  for (int i = static_cast<int>(originals.size()); i < count; ++i) {
    nlohmann::json entry = originals[i % originals.size()];
    entry["level"]["balance"] = 100001 + i;
    entry["level"]["orderNum"] = i + 1;
    english.push_back(std::move(entry));
  }
  std::ofstream out(folder / "levels" / "level_data.json");
  out << document.dump(1);
  out.close();
  ::_exit(out ? 0 : 1);
}

void BM_LaunchWithLevels(benchmark::State& state) {
  platform::core::Log::SetConsoleEnabled(false);
  testing_support::TempDir content("morvassel-bench-content");
  WriteContentWithLevels(content.Path() / "content", static_cast<int>(state.range(0)));
  ::setenv("MORVASSEL_CONTENT_DIR", (content.Path() / "content").c_str(), 1);
  double first_frame = 0;
  double to_screen = 0;
  double resident = 0;
  double anon = 0;
  for (auto _ : state) {
    testing_support::TempDir folder("morvassel-bench");
    auto start = Clock::now();
    auto game = app::BuildGame(Options(app::Display::SoftwareWindow, folder.Path(), true));
    if (!game) {
      state.SkipWithError("the game could not be built");
      break;
    }
    // The first frame of the loop draws the splash.
    game->Engine().StepFrame();
    first_frame += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    int count = 0;
    while (!GameScreenInteractive(*game) && count++ < 1000) game->Engine().StepFrame();
    to_screen += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    resident += StatusKib("VmRSS");
    anon += StatusKib("RssAnon");
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  ::unsetenv("MORVASSEL_CONTENT_DIR");
  double n = static_cast<double>(state.iterations());
  state.counters["first_frame_ms"] = first_frame / n;
  state.counters["to_game_screen_ms"] = to_screen / n;
  state.counters["resident_at_game_screen_mib"] = resident / n / 1024;
  state.counters["private_at_game_screen_mib"] = anon / n / 1024;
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
// then half a second of frames after it, drawn by the renderer the window
// chose for that display and presented through the X server; then the same
// for backspace. The frames run on the manual clock, and the same frames are
// run again without a press, so "cpu_ms_per_press" (the process's CPU time) is
// the work a press with its whole animation adds to what the screen does
// anyway.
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
  // Frames in which something visible changed.
  auto run = [&](int frames, double& drawn) {
    for (int i = 0; i < frames; ++i) {
      auto version = platform::ui::VisualVersion();
      game->RunFrame();
      if (platform::ui::VisualVersion() != version) ++drawn;
    }
  };
  // The booster's hint waves come after a few seconds and keep playing, so a
  // press never settles into still frames: its cost is measured against the
  // same frames without a press. Half a second after each tap holds the
  // press's whole animation.
  constexpr int kAfterTap = 30;
  double pressed_cpu = 0, idle_cpu = 0;
  double pressed_drawn = 0, idle_drawn = 0;
  std::string field = screen->_inputField->Text();
  for (auto _ : state) {
    double start = CpuSeconds();
    PointerTap(*game, key->Owner());
    run(kAfterTap, pressed_drawn);
    PointerTap(*game, backspace);
    run(kAfterTap, pressed_drawn);
    pressed_cpu += CpuSeconds() - start;
    start = CpuSeconds();
    // The tap's three frames and the half second after it, twice, untouched.
    run(2 * (3 + kAfterTap), idle_drawn);
    idle_cpu += CpuSeconds() - start;
  }
  if (screen->_inputField->Text() != field) state.SkipWithError("a key press was lost");
  double presses = 2.0 * static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_press"] = 1000 * (pressed_cpu - idle_cpu) / presses;
  // What the same frames cost without a press, and how many of them were drawn with and
  // without one (the waves draw every frame once they play).
  state.counters["untouched_cpu_ms_per_press"] = 1000 * idle_cpu / presses;
  state.counters["drawn_frames_per_press"] = pressed_drawn / presses;
  state.counters["drawn_frames_untouched_per_press"] = idle_drawn / presses;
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

enum IdleScreen { kIdleSplash, kIdleTutorial, kIdleLevel, kIdleFullAnswerField, kIdleLosePopup };

// Opens the screen; false when it could not be reached.
bool OpenIdleScreen(app::Game& game, int screen) {
  auto& engine = game.Engine();
  if (screen == kIdleSplash) {
    engine.StepSeconds(1);
    return WaitingForSplash(game);
  }
  if (!engine.StepUntil([&] { return GameScreenInteractive(game); }, 3000)) return false;
  testing_support::GamePlayer player(game);
  if (screen != kIdleTutorial) {
    game.Console()->Run("Next level");
    if (!engine.StepUntil([&] { return GameScreenInteractive(game); }, 600)) return false;
    engine.StepSeconds(3);
  }
  // The level's first answer has four letters: four typed fill the field, and
  // the send button's waves play.
  if (screen == kIdleFullAnswerField || screen == kIdleLosePopup) {
    for (int i = 0; i < 4; ++i) {
      player.Tap(player.Key('Q')->Owner());
      engine.StepSeconds(0.2);
    }
  }
  // The wrong answer sent again and again, to the last heart: the attempt
  // stays in the field, so the waves go on under the popup.
  if (screen == kIdleLosePopup) {
    for (int attempt = 0; attempt < 10 && !player.ShownScreen<game_screen::widgets::LosePopup>();
         ++attempt) {
      if (!engine.StepUntil([&] { return player.InputOn(); }, 600)) return false;
      player.Tap(player.SendButton());
      engine.StepSeconds(2);
    }
    if (!player.ShownScreen<game_screen::widgets::LosePopup>()) return false;
  }
  // Fades, slides and arrivals have played out.
  engine.StepSeconds(screen == kIdleTutorial ? 10 : 5);
  return true;
}

void BM_IdleScreenDrawnFrames(benchmark::State& state) {
  platform::core::Log::SetConsoleEnabled(false);
  int screen = static_cast<int>(state.range(0));
  testing_support::TempDir folder("morvassel-bench");
  auto game = app::BuildGame(
      Options(app::Display::SoftwareWindow, folder.Path(), true, screen == kIdleSplash));
  if (!game || !OpenIdleScreen(*game, screen)) {
    state.SkipWithError("the screen could not be opened");
    return;
  }
  double cpu = 0;
  double seconds = 0;
  double drawn = 0;
  for (auto _ : state) {
    double cpu_start = CpuSeconds();
    // Two seconds of game time; the splash's whole stay is shorter than a
    // few of these.
    for (int frame = 0; frame < 120; ++frame) {
      auto version = platform::ui::VisualVersion();
      game->Engine().StepFrame();
      if (platform::ui::VisualVersion() != version) ++drawn;
    }
    seconds += 2;
    cpu += CpuSeconds() - cpu_start;
  }
  state.counters["drawn_frames_per_second"] = drawn / seconds;
  state.counters["cpu_percent_of_a_core_at_60_fps"] = 100 * cpu / seconds;
}

BENCHMARK(BM_LaunchToGameScreenHeadless)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchToGameScreenSoftwareRenderer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchToGameScreenWithAuthoredSplash)->Unit(benchmark::kMillisecond)->Iterations(2);
// The argument is the number of levels in the content.
BENCHMARK(BM_LaunchWithLevels)->Arg(33)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
// The argument is the screen (IdleScreen).
BENCHMARK(BM_IdleScreenDrawnFrames)
    ->DenseRange(kIdleSplash, kIdleLosePopup)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The argument is the level on the screen: the tutorial (1) or the next (2).
BENCHMARK(BM_IdleGameScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
// The argument is the screen: the splash (0), the lobby (1), the settings popup (2), the lose
// popup (3).
BENCHMARK(BM_IdleScreen)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeyPressInTheRealWindow)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
