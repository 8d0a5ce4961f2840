// Cost of persisting: a 64 KiB data file saved and loaded, and a preferences
// store of 200 keys saved. A data file's save is the main thread's share (the
// stream, the hand-over to the disk writer at the frame's end); the atomic
// write with fsync that the writer's thread then makes is timed on its own.
// The preferences are saved with no engine running, so at once to the disk.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "foundation/data/data_file_stream.hpp"
#include "foundation/data/local_data_manger.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/file_io.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "support/temp_dir.hpp"

namespace {
using testing_support::TempDir;
namespace fs = std::filesystem;

std::string ProgressLikeText(size_t size) {
  std::string text = "{\"levels\":[";
  for (int i = 0; text.size() + 16 < size; ++i) text += std::to_string(i * 7919 % 100000) + ",";
  text += "0]}";
  text.resize(size, ' ');
  return text;
}

void BM_DataFileSave64KiB(benchmark::State& state) {
  TempDir folder{"morvassel-bench"};
  platform::core::Engine engine;
  engine.App().persistent_data_path = folder.Path().string();
  std::string text = ProgressLikeText(64 * 1024);
  for (auto _ : state) {
    foundation::data::LocalDataManger::Save("user_progress", text);
    engine.StepFrame();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DataFileSave64KiB)->Unit(benchmark::kMicrosecond);

void BM_DataFileAtomicWrite64KiB(benchmark::State& state) {
  TempDir folder{"morvassel-bench"};
  std::string bytes = foundation::data::EncodeDataFileStream(ProgressLikeText(64 * 1024));
  for (auto _ : state) platform::core::WriteFileAtomic(folder.Path() / "user_progress.dat", bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DataFileAtomicWrite64KiB)->Unit(benchmark::kMicrosecond);

void BM_DataFileLoad64KiB(benchmark::State& state) {
  TempDir folder{"morvassel-bench"};
  platform::core::Engine engine;
  engine.App().persistent_data_path = folder.Path().string();
  std::string text = ProgressLikeText(64 * 1024);
  foundation::data::LocalDataManger::Save("user_progress", text);
  for (auto _ : state) {
    auto loaded = foundation::data::LocalDataManger::Load("user_progress");
    benchmark::DoNotOptimize(loaded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DataFileLoad64KiB)->Unit(benchmark::kMicrosecond);

void BM_PrefsSave200Keys(benchmark::State& state) {
  TempDir folder{"morvassel-bench"};
  auto store = platform::prefs::PreferencesStore::Open(folder.Path());
  for (int i = 0; i < 200; ++i) {
    std::string key = "key_" + std::to_string(i);
    switch (i % 3) {
      case 0:
        store->SetInt(key, i * 31);
        break;
      case 1:
        store->SetFloat(key, static_cast<float>(i) / 7.0f);
        break;
      default:
        store->SetString(key, "-858" + std::to_string(i) + "7788854775808");
    }
  }
  for (auto _ : state) store->Save();
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_PrefsSave200Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
