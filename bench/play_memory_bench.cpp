// Peak resident memory of the whole game while a level is played: the game
// built by the composition root with the software renderer, the tutorial
// level played by pointer presses on its lit keys to the win screen. The
// figure is the process's high-water mark of resident memory (VmHWM in
// /proc/self/status), so this program holds this one benchmark only.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game.hpp"
#include "foundation/input/ui_input_switch.hpp"
#include "foundation/ui_core/i_ui_service.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "platform/core/content_folder.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "shell/screens/win_screen.hpp"
#include "support/temp_dir.hpp"

namespace {

using game_screen::screen::GameScreenKeyboardInput;

// Kibibytes of a line of /proc/self/status ("VmHWM:   123456 kB").
double StatusKib(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
  return 0;
}

std::vector<std::string> TutorialAnswers() {
  std::ifstream in(platform::core::ContentFolder() / "levels" / "level_data.json");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> answers;
  auto document = nlohmann::json::parse(text.str());
  for (const auto& entry : document["data"]["levels"][0]["levels"]) {
    if (entry["level"]["orderNum"] != 1) continue;
    for (const auto& stage : entry["level"]["stages"])
      for (const auto& step : stage["stage"])
        if (step["clueNumber"].get<int>() > 0) answers.push_back(step["answer"]);
  }
  return answers;
}

class Player {
 public:
  explicit Player(app::Game& game) : game_(game) {}

  std::shared_ptr<GameScreenKeyboardInput> Screen() const {
    auto ui = game_.Root().Resolve<foundation::ui_core::IUiService>();
    auto* shown = ui->ShownScreens().Find(typeid(GameScreenKeyboardInput));
    return shown ? std::dynamic_pointer_cast<GameScreenKeyboardInput>(*shown) : nullptr;
  }
  bool InputOn() const {
    auto input = std::dynamic_pointer_cast<foundation::input::UiInputSwitch>(
        game_.Root().Resolve<foundation::input::IUiInputSwitch>());
    return input->Owner()->GetComponent<platform::ui::EventSystem>()->Enabled();
  }
  bool StepUntil(const std::function<bool()>& condition, int frames = 2000) {
    return game_.Engine().StepUntil(condition, frames);
  }
  void Tap(const std::shared_ptr<platform::core::GameObject>& object) {
    auto rect = platform::ui::RectOf(object);
    auto local = rect->GetRect();
    auto p = rect->TransformPoint({local.x + local.width / 2, local.y + local.height / 2});
    auto& pointer = game_.Engine().Pointer();
    pointer.position = {p.x, static_cast<float>(platform::ui::Screen::Height()) - p.y};
    game_.Engine().StepFrame();
    pointer.primary_down = true;
    game_.Engine().StepFrame();
    pointer.primary_down = false;
    game_.Engine().StepFrame();
  }
  // The tutorial level, every answer typed on its lit key and sent.
  bool PlayTutorial(const std::vector<std::string>& answers) {
    if (!StepUntil([&] { return Screen() && !game_.Loader().overlay->IsAlive(); })) return false;
    for (const auto& answer : answers) {
      for (char letter : answer) {
        std::shared_ptr<game_screen::keyboard::KeyboardCharButton> key;
        for (const auto& k : Screen()->_keyboard->keyboardButtons)
          if (k->Character() == letter) key = k;
        if (!key || !StepUntil([&] { return key->blueLight->ActiveSelf() && InputOn(); }))
          return false;
        Tap(key->Owner());
      }
      Tap(Screen()->_inputPanel->Owner()->Find("SendButton"));
    }
    auto ui = game_.Root().Resolve<foundation::ui_core::IUiService>();
    return StepUntil([&] { return ui->IsScreenShown<shell::screens::WinScreen>(); });
  }

 private:
  app::Game& game_;
};

void BM_PlayTutorialPeakResident(benchmark::State& state) {
  platform::core::Log::SetConsoleEnabled(false);
  auto answers = TutorialAnswers();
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
    auto game = app::BuildGame(options);
    if (!game || !Player(*game).PlayTutorial(answers)) {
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
