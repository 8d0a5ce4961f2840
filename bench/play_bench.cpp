// Cost of playing in logic: one whole level from its start to its win, driven by keyboard
// signals as the game screen drives it (every step typed and sent, each advance saved, one
// frame per send), and a single key on its own and with its send judged, so the per-key cost
// is visible. The figures are the main thread's: the frame's end hands the saves on.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/local_data_manger.hpp"
#include "game/dark_mode/dark_mode_service.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/settings_records.hpp"
#include "game/keyboard_mode/keyboard_level_modify_service.hpp"
#include "game/level_choice/level_data_provider.hpp"
#include "game/levels/remote_level.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "game/signals/gameplay_signals.hpp"
#include "game/user_progress/user_progress_data.hpp"
#include "game/user_progress/user_progress_service.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/di/signal_bus.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/rx/composite_disposable.hpp"
#include "support/temp_dir.hpp"

namespace {
using testing_support::TempDir;
namespace fs = std::filesystem;
using game::signals::GameplaySignals;

// Two levels: the tutorial, and a quote level of three play stages with three steps each.
constexpr const char* kDocument = R"({"data": {"levels": [{"locale": "EN", "levels": [
  {"level": {"balance": 1, "stages": [
    {"stage": [{"clueType": "quote", "answer": "cat", "text": "<s0>a</s0> <s1>b</s1>"}]},
    {"stage": [{"answer": "cot"}, {"answer": "dot"}]}]}},
  {"level": {"balance": 2, "stages": [
    {"stage": [{"clueType": "quote", "answer": "rain",
                "text": "<s0>Rain</s0> <s1>falls</s1> <s2>on</s2> <s3>roofs</s3>"}]},
    {"stage": [{"answer": "main"}, {"answer": "mail"}, {"answer": "tail"}]},
    {"stage": [{"answer": "tall"}, {"answer": "ball"}, {"answer": "bell"}]},
    {"stage": [{"answer": "belt"}, {"answer": "bolt"}, {"answer": "boat"}]}]}}
]}]}})";

class FixedBoosters : public game::user_progress::IBoosterSettingsSource {
 public:
  game::user_progress::BoosterSettings GetBoosterSettings() override { return {3, 2}; }
};

// The play services of one run, wired by hand in the entry point's order, with the answer
// field of the game screen reduced to inserting letters and emptying itself after a right
// answer.
class Game {
 public:
  explicit Game(int levelIndex) {
    platform::core::Log::SetConsoleEnabled(false);
    engine_.App().persistent_data_path = folder_.Path().string();
    prefs_ = std::make_unique<platform::prefs::ScopedPlayerPrefs>(folder_.Path());
    game::user_progress::UserProgressData saved;
    saved.LevelIndex = levelIndex;
    foundation::data::LocalDataManger::Save(game::user_progress::UserProgressService::kFileName,
                                            saved.GetSerializedData());

    auto data = std::make_shared<game::data::DataProvider>();
    data->BindData(std::make_shared<game::data::InitialPlayerStateData>(
        game::data::InitialPlayerStateData{3, 3}));
    data->BindData(
        std::make_shared<game::data::InitialLevelMapData>(game::data::InitialLevelMapData{{1, 2}}));
    data->BindData(std::make_shared<game::data::InitialGameModeSettings>(
        game::data::InitialGameModeSettings{"keyboard"}));
    data->BindData(std::make_shared<game::levels::RemoteLevelDataObject>(
        *game::levels::ParseLevelDocument(kDocument)));

    bus = std::make_shared<platform::di::SignalBus>();
    game::signals::DeclareGameplaySignals(*bus);
    user = std::make_shared<game::user_progress::UserProgressService>(
        std::make_shared<FixedBoosters>());
    auto dark = std::make_shared<game::dark_mode::DarkModeService>();
    auto rare = std::make_shared<game::rare_levels::RareLevelService>(user);
    auto levels = std::make_shared<game::level_choice::LevelDataProvider>(data, user, rare, dark);
    sequence = std::make_shared<game::progress::GameProgressService>(levels, user, rare);
    level = std::make_shared<game::progress::LevelProgressService>(data, sequence, user);
    keyboard = std::make_shared<game::keyboard_mode::KeyboardLevelModifyService>(level, data, bus);

    levels->Init();
    user->Init();
    sequence->Init();
    keyboard->Init();
    level->Init();

    auto& field = level->LevelField();
    bag_.Add(keyboard->OnLetterAdded().Subscribe([this, &field](const char& letter) {
      field.CurrentFieldValue.push_back(letter);
      keyboard->UpdateDataAfterAddedLetter();
    }));
    bag_.Add(level->OnValidateLevelField().Subscribe([&field] {
      if (field.IsCorrect()) field.CurrentFieldValue.clear();
    }));
  }
  ~Game() { bag_.Dispose(); }

  void Type(const std::string& letters) {
    for (char letter : letters) bus->Fire(GameplaySignals::KeyboardCharButtonPressed(letter));
  }
  void Send() { bus->Fire(GameplaySignals::AttemptValidationRequested{}); }
  void Revert() { bus->Fire(GameplaySignals::RevertCommand{}); }
  void EndFrame() { engine_.StepFrame(); }

 private:
  // Declared first, so that they outlive the services.
  TempDir folder_{"morvassel-bench"};
  platform::core::Engine engine_;
  std::unique_ptr<platform::prefs::ScopedPlayerPrefs> prefs_;

 public:
  std::shared_ptr<platform::di::SignalBus> bus;
  std::shared_ptr<game::user_progress::UserProgressService> user;
  std::shared_ptr<game::progress::GameProgressService> sequence;
  std::shared_ptr<game::progress::LevelProgressService> level;
  std::shared_ptr<game::keyboard_mode::KeyboardLevelModifyService> keyboard;

 private:
  platform::rx::CompositeDisposable bag_;
};

// Level 2 from its set-up to its win: nine steps typed and sent, then the win screen's
// restart sets it up afresh.
void BM_PlayLevelThrough(benchmark::State& state) {
  Game game(2);
  std::vector<std::string> answers = {"main", "mail", "tail", "tall", "ball",
                                      "bell", "belt", "bolt", "boat"};
  for (auto _ : state) {
    for (const auto& answer : answers) {
      game.Type(answer);
      game.Send();
      game.EndFrame();
    }
    if (game.user->LevelIndex() != 3) state.SkipWithError("the level was not won");
    game.sequence->StartPreviousLevel();
  }
}
BENCHMARK(BM_PlayLevelThrough)->Unit(benchmark::kMillisecond);

// One key into the field (signal, insertion, revert record, change event) and its revert.
void BM_LetterTypedAndReverted(benchmark::State& state) {
  Game game(2);
  for (auto _ : state) {
    game.Type("m");
    game.Revert();
  }
}
BENCHMARK(BM_LetterTypedAndReverted);

// One key and its send, judged wrong on the tutorial level, where it costs no health, so the
// step stays the same; the health is still saved, as on every judged wrong answer.
void BM_LetterTypedAndJudged(benchmark::State& state) {
  Game game(1);
  for (auto _ : state) {
    game.Type("x");
    game.Send();
    game.EndFrame();
    // The screen would keep the attempt; the field starts empty again here.
    game.level->LevelField().CurrentFieldValue.clear();
  }
  if (game.level->PlayerHealth().Value() != 3) state.SkipWithError("health was charged");
}
BENCHMARK(BM_LetterTypedAndJudged)->Unit(benchmark::kMicrosecond);

}  // namespace
