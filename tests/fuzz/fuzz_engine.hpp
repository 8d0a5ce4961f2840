#pragma once
// A current engine for fuzz targets that need the application's facts and a
// persistent data folder: one for the whole fuzzing process, over a folder of
// its own under the system temp directory, with the console log off so that
// the fuzzer's own output stays readable.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace fuzz_support {

class FuzzEngine {
 public:
  // The folder's name has the same length in every run, so that the paths
  // built from it take the same branches and a fixed run repeats.
  FuzzEngine() : folder_(MakeFolder()), engine_(std::make_unique<platform::core::Engine>()) {
    platform::core::Log::SetConsoleEnabled(false);
    std::filesystem::create_directories(folder_ / "data");
    engine_->App().persistent_data_path = (folder_ / "data").string();
  }
  ~FuzzEngine() {
    engine_.reset();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;

  std::filesystem::path DataFolder() const { return folder_ / "data"; }

 private:
  static std::filesystem::path MakeFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "morvassel-fuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) throw std::runtime_error("No temporary folder for fuzzing");
    return name;
  }

  std::filesystem::path folder_;
  std::unique_ptr<platform::core::Engine> engine_;
};

// Made at the first call and gone when the process exits.
inline FuzzEngine& Engine() {
  static FuzzEngine engine;
  return engine;
}

}  // namespace fuzz_support
