#include "support/engine_fixture.hpp"

#include <unistd.h>
#include <atomic>
#include <random>

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("morvassel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

EngineTest::EngineTest() : engine(std::make_unique<platform::core::Engine>()) {
  platform::core::Log::SetConsoleEnabled(false);
  engine->App().persistent_data_path = (data_dir.Path() / "data").string();
  std::filesystem::create_directories(engine->App().persistent_data_path);
}

EngineTest::~EngineTest() {
  // Write errors are logged while the test's capture still listens.
  if (engine) engine->Disk().Flush();
  engine.reset();
}

}  // namespace testing_support
