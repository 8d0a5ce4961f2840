// Memory of the whole game while it is played: the game built by the
// composition root with the software renderer on the manual clock, played by
// pointer presses on the on-screen keyboard.
//
// The peak: the process's high-water mark of resident memory (VmHWM in
// /proc/self/status) over the tutorial level played to the win screen. It is
// the first benchmark of the program, so no other has raised the mark before
// it; run it alone (--benchmark_filter) for a figure of its own.

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/game.hpp"
#include "game/progress/level_progress_service.hpp"
#include "platform/core/log.hpp"
#include "process_status.hpp"
#include "shell/popups/rare_level_popup.hpp"
#include "shell/popups/rate_us_popup.hpp"
#include "shell/screens/win_screen.hpp"
#include "support/app/game_player.hpp"
#include "support/fake_network.hpp"
#include "support/temp_dir.hpp"

namespace {

using bench_support::StatusKib;

// The tutorial level, every answer typed on its lit key and sent, to the win
// screen.
bool PlayTutorial(app::Game& game, const std::vector<std::string>& answers) {
  testing_support::GamePlayer player(game);
  auto until = [&](const std::function<bool()>& condition) {
    return game.Engine().StepUntil(condition, 2000);
  };
  if (!until([&] { return player.GameScreen() && !game.Loader().overlay->IsAlive(); }))
    return false;
  for (const auto& answer : answers) {
    for (char letter : answer) {
      auto key = player.Key(letter);
      if (!key || !until([&] { return key->blueLight->ActiveSelf() && player.InputOn(); }))
        return false;
      player.Tap(key->Owner());
    }
    player.Tap(player.SendButton());
  }
  return until([&] { return player.ShownScreen<shell::screens::WinScreen>() != nullptr; });
}

app::GameOptions BenchOptions(const std::filesystem::path& folder) {
  app::GameOptions options;
  options.display = app::Display::SoftwareWindow;
  options.manual_clock = true;
  options.data_folder = folder;
  options.splash_times = shell::startup::loader::SplashTimes::Instant();
  // A closed port of this machine: the consent query fails at once, and no
  // benchmark reaches out.
  options.consent_settings = monetization::consent::GdprService::Settings(
      false, "http://127.0.0.1:9/getconfig/pubvendors", nullptr);
  // The same run on every machine, whatever its locale and network.
  options.system_language = "English";
  options.network_status = std::make_shared<testing_support::FakeNetwork>();
  return options;
}

// The first object of the name under the root.
std::shared_ptr<platform::core::GameObject> FindNamed(
    const std::shared_ptr<platform::core::GameObject>& root, const std::string& name) {
  if (!root) return nullptr;
  if (root->Name() == name) return root;
  for (const auto& child : root->Children())
    if (auto found = FindNamed(child, name)) return found;
  return nullptr;
}

// From the win screen to the next level's game screen taking touches: the
// next button, and no to a rare-level offer (confirmed) and to the rate-us
// question.
bool NextLevel(app::Game& game) {
  testing_support::GamePlayer player(game);
  auto& engine = game.Engine();
  int since_tap = 0;
  for (int frame = 0; frame < 6000; ++frame, ++since_tap) {
    auto screen = player.GameScreen();
    auto win = player.ShownScreen<shell::screens::WinScreen>();
    auto offer = player.ShownScreen<shell::popups::RareLevelPopup>();
    auto rate_us = player.ShownScreen<shell::popups::RateUsPopup>();
    auto cancel = player.ShownScreen<shell::popups::RareLevelCancelPopup>();
    if (!win && !offer && !rate_us && !cancel && screen && player.InputOn() &&
        !screen->_gameUiBlocker->Owner()->ActiveSelf())
      return true;
    // A second a tap, so that the screen has come in and answered the last.
    if (player.InputOn() && since_tap > 60) {
      if (cancel) {
        // Yes, the offer is let go.
        player.Tap(cancel->buttonYes->Owner());
        since_tap = 0;
      } else if (rate_us) {
        if (auto no = FindNamed(rate_us->Owner(), "NoButton")) player.Tap(no);
        since_tap = 0;
      } else if (offer) {
        player.Tap(offer->buttonNo->Owner());
        since_tap = 0;
      } else if (win) {
        player.Tap(win->buttonNextLevel->Owner());
        since_tap = 0;
      }
    }
    engine.StepFrame();
  }
  return false;
}

// Every play step's answer typed and sent, to the win screen.
bool PlayLevel(app::Game& game, const game::levels::RemoteLevel& level) {
  testing_support::GamePlayer player(game);
  auto& engine = game.Engine();
  // Input on and no blocker over the screen's controls.
  auto ready = [&] {
    auto screen = player.GameScreen();
    return screen && player.InputOn() && !screen->_gameUiBlocker->Owner()->ActiveSelf();
  };
  for (const auto& stage : level.stages) {
    for (const auto& step : stage.steps) {
      if (step.stepNumber <= 0) continue;
      for (char letter : step.answer) {
        auto key = player.Key(letter);
        if (!key || !engine.StepUntil(ready, 2000)) return false;
        player.Tap(key->Owner());
        engine.StepFrame();
      }
      if (!engine.StepUntil(ready, 2000)) return false;
      player.Tap(player.SendButton());
      // The next clue slides in before the next answer is typed.
      engine.StepSeconds(1);
    }
  }
  return engine.StepUntil(
      [&] { return player.ShownScreen<shell::screens::WinScreen>() != nullptr; }, 3000);
}

void BM_PlayTutorialPeakResident(benchmark::State& state) {
  platform::core::Log::SetConsoleEnabled(false);
  auto answers = testing_support::TutorialAnswers();
  double before = StatusKib("VmRSS");
  for (auto _ : state) {
    testing_support::TempDir folder("morvassel-bench");
    auto game = app::BuildGame(BenchOptions(folder.Path()));
    if (!game || !PlayTutorial(*game, answers)) {
      state.SkipWithError("the tutorial could not be played");
      return;
    }
    state.counters["resident_at_win_mib"] = StatusKib("VmRSS") / 1024;
  }
  state.counters["peak_resident_mib"] = StatusKib("VmHWM") / 1024;
  state.counters["resident_before_launch_mib"] = before / 1024;
}

BENCHMARK(BM_PlayTutorialPeakResident)->Unit(benchmark::kMillisecond)->Iterations(1);

// Private memory: the anonymous pages of the process (RssAnon), which hold
// everything the game made itself (records, pictures, glyphs, trees) and none
// of the mapped code or files.
//
// The game played for five minutes of game time from a fresh data folder: the
// tutorial on its lit keys, then level after level, each step's answer typed
// on the on-screen keyboard and sent, the win screen's next button pressed and
// a rare-level offer declined. Many of these levels are picture levels, whose
// clue cards load a picture or two at every step. Offers and questions on the
// way are declined. The figures are the private
// memory once the second level's screen is up, at the end, and its growth in
// between.
void BM_PlayFiveMinutesPrivateMemory(benchmark::State& state) {
  platform::core::Log::SetConsoleEnabled(false);
  for (auto _ : state) {
    testing_support::TempDir folder("morvassel-bench");
    auto game = app::BuildGame(BenchOptions(folder.Path()));
    if (!game || !PlayTutorial(*game, testing_support::TutorialAnswers())) {
      state.SkipWithError("the tutorial could not be played");
      return;
    }
    testing_support::GamePlayer player(*game);
    auto& engine = game->Engine();
    double start_time = engine.TimeSeconds();
    double anon_start = 0;
    int levels = 0;
    int picture_levels = 0;
    while (engine.TimeSeconds() - start_time < 300) {
      if (!NextLevel(*game)) {
        state.SkipWithError("the next level did not come");
        return;
      }
      if (levels == 0) anon_start = StatusKib("RssAnon");
      auto level =
          game->Root().Resolve<game::progress::ILevelProgressService>()->CurrentLevelData();
      if (!level || !level->RemoteLevel) {
        state.SkipWithError("no level is played");
        return;
      }
      if (level->LevelType != game::levels::LevelType::quote &&
          level->LevelType != game::levels::LevelType::decode)
        ++picture_levels;
      if (!PlayLevel(*game, *level->RemoteLevel)) {
        state.SkipWithError("a level could not be played");
        return;
      }
      ++levels;
    }
    double anon_end = StatusKib("RssAnon");
    state.counters["levels"] = levels;
    state.counters["picture_levels"] = picture_levels;
    state.counters["game_seconds"] = engine.TimeSeconds() - start_time;
    state.counters["private_at_level_2_mib"] = anon_start / 1024;
    state.counters["private_after_5_min_mib"] = anon_end / 1024;
    state.counters["private_growth_mib"] = (anon_end - anon_start) / 1024;
  }
}

BENCHMARK(BM_PlayFiveMinutesPrivateMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
