#include "support/engine_fixture.hpp"

#include <filesystem>

namespace testing_support {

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
