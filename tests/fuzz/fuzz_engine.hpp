#pragma once
// A current engine for fuzz targets that need the application's facts and a
// persistent data folder: one for the whole fuzzing process, over a folder of
// its own under the system temp directory, with the console log off so that
// the fuzzer's own output stays readable.

#include <filesystem>
#include <memory>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "support/temp_dir.hpp"

namespace fuzz_support {

class FuzzEngine {
 public:
  // The folder's name has the same length in every run, so that the paths
  // built from it take the same branches and a fixed run repeats.
  FuzzEngine() : engine_(std::make_unique<platform::core::Engine>()) {
    platform::core::Log::SetConsoleEnabled(false);
    std::filesystem::create_directories(DataFolder());
    engine_->App().persistent_data_path = DataFolder().string();
  }
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;

  std::filesystem::path DataFolder() const { return folder_.Path() / "data"; }

 private:
  // Made before the engine and removed after it.
  testing_support::TempDir folder_{"morvassel-fuzz"};
  std::unique_ptr<platform::core::Engine> engine_;
};

// Made at the first call and gone when the process exits.
inline FuzzEngine& Engine() {
  static FuzzEngine engine;
  return engine;
}

}  // namespace fuzz_support
