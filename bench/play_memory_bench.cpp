// Peak resident memory of the whole game while a level is played: the game
// built by the composition root with the software renderer, the tutorial
// level played by pointer presses on its lit keys to the win screen. The
// figure is the process's high-water mark of resident memory (VmHWM in
// /proc/self/status), so this program holds this one benchmark only.

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/game.hpp"
#include "platform/core/log.hpp"
#include "shell/screens/win_screen.hpp"
#include "support/app/game_player.hpp"
#include "support/fake_network.hpp"
#include "support/temp_dir.hpp"

namespace {

// Kibibytes of a line of /proc/self/status ("VmHWM:   123456 kB").
double StatusKib(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
  return 0;
}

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

void BM_PlayTutorialPeakResident(benchmark::State& state) {
  platform::core::Log::SetConsoleEnabled(false);
  auto answers = testing_support::TutorialAnswers();
  double before = StatusKib("VmRSS");
  for (auto _ : state) {
    testing_support::TempDir folder("morvassel-bench");
    app::GameOptions options;
    options.display = app::Display::SoftwareWindow;
    options.manual_clock = true;
    options.data_folder = folder.Path();
    options.splash_times = shell::startup::loader::SplashTimes::Instant();
    // A closed port of this machine: the consent query fails at once, and no
    // benchmark reaches out.
    options.consent_settings = monetization::consent::GdprService::Settings(
        false, "http://127.0.0.1:9/getconfig/pubvendors", nullptr);
    // The same run on every machine, whatever its locale and network.
    options.system_language = "English";
    options.network_status = std::make_shared<testing_support::FakeNetwork>();
    auto game = app::BuildGame(options);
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

}  // namespace
