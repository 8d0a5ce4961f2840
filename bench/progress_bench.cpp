// Cost of saving the player's progress: the record turned into its JSON text,
// and a whole save as every mutator makes it, with the frame's end that hands
// it to the disk writer (text, stream, snapshot): the main thread's share.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/user_progress/user_progress_service.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/temp_dir.hpp"

namespace {
using testing_support::TempDir;
namespace fs = std::filesystem;
using game::user_progress::BoosterSettings;
using game::user_progress::IBoosterSettingsSource;
using game::user_progress::UserProgressData;
using game::user_progress::UserProgressService;

class FixedBoosters : public IBoosterSettingsSource {
 public:
  BoosterSettings GetBoosterSettings() override { return {3, 1}; }
};

void BM_ProgressRecordToJson(benchmark::State& state) {
  UserProgressData data;
  data.LevelID = 1042;
  data.LevelIndex = 317;
  data.RareLevelSave.NumberOfCompletedRareLevels = 12;
  for (auto _ : state) {
    std::string text = data.GetSerializedData();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ProgressRecordToJson);

void BM_ProgressSave(benchmark::State& state) {
  TempDir folder{"morvassel-bench"};
  platform::core::Engine engine;
  engine.App().persistent_data_path = folder.Path().string();
  platform::prefs::ScopedPlayerPrefs prefs(folder.Path());
  UserProgressService service(std::make_shared<FixedBoosters>());
  service.Init();
  int step = 0;
  for (auto _ : state) {
    service.UpdateLevelStep(++step % 8);
    engine.StepFrame();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProgressSave)->Unit(benchmark::kMicrosecond);

}  // namespace
