#pragma once
// A test fixture with a current engine on the manual clock, log capture and a
// temporary persistent data folder. The engine's disk writer is flushed at
// teardown, before the folder goes.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/disk_writer.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->StepFrame();
  }
  // Waits until every save so far is on disk, and logs the write errors; a
  // test does so before it looks at the disk itself.
  void Flush() { engine->Disk().Flush(); }

  platform::core::ScopedLogCapture log;
  TempDir data_dir;
  std::unique_ptr<platform::core::Engine> engine;
};

}  // namespace testing_support
