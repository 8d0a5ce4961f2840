// The game goes to the background on Android only.

#include "foundation/app_minimizer/app_minimizer.hpp"

#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace {
using foundation::app_minimizer::AppMinimizer;
using platform::core::LogLevel;
using platform::core::RuntimePlatform;

class AppMinimizerTest : public testing_support::EngineTest {
 protected:
  AppMinimizerTest() {
    engine->App().move_task_to_back = [this] { ++moves; };
  }
  int moves = 0;
};

TEST_F(AppMinimizerTest, AsksTheActivityOnAndroidOnly) {
  for (auto platform : {RuntimePlatform::LinuxPlayer, RuntimePlatform::IPhonePlayer}) {
    engine->App().platform = platform;
    AppMinimizer::Minimize();
  }
  EXPECT_EQ(moves, 0);
  engine->App().platform = RuntimePlatform::Android;
  AppMinimizer::Minimize();
  EXPECT_EQ(moves, 1);

  // Without an activity to ask, it says so and goes on.
  engine->App().move_task_to_back = nullptr;
  AppMinimizer::Minimize();
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "No activity to move to the background"));
}

}  // namespace
