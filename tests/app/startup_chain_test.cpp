// The start-up chain run by the whole game from the composition root,
// headless on the manual clock.

#include <gtest/gtest.h>

#include "app/launch_fixture.hpp"

namespace {

using app_testing::LaunchTest;

class StartupChain : public LaunchTest {};

TEST_F(StartupChain, ReachesTheGameScene) {
  Launch();
  EXPECT_TRUE(StepUntil([&] { return InGameScene(); }));
  Step(10);
}

}  // namespace
