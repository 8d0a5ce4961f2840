// The frame loop paces itself to the target frame rate by the time its clock
// measures, whatever the display does; the manual clock never sleeps.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/engine.hpp"

namespace {
using namespace platform::core;

// A clock that runs by itself as far as the engine can tell: each frame's
// work takes `work` seconds of it, and a sleep jumps it to the wake-up time.
class SimulatedClock final : public Clock {
 public:
  double Seconds() const override { return now; }
  void SleepUntil(double seconds) override {
    sleeps.push_back(seconds);
    if (seconds > now) now = seconds;
  }
  double now = 100;
  std::vector<double> sleeps;
};

struct PacedEngine {
  PacedEngine() {
    EngineOptions options;
    options.clock = clock;
    engine = std::make_unique<Engine>(options);
    hook = engine->AddHook(FramePhase::Update, [this] { clock->now += work; });
  }
  std::shared_ptr<SimulatedClock> clock = std::make_shared<SimulatedClock>();
  std::unique_ptr<Engine> engine;
  DisposablePtr hook;
  double work = 0.004;
};

TEST(CoreFramePacing, ShortFramesSleepUntilTheNextFrameIsDueWithoutDrift) {
  PacedEngine paced;
  double start = paced.clock->now;
  for (int i = 0; i < 120; ++i) paced.engine->RunFrame();
  // The default rate: every frame ends at its due time, one 60th apart.
  ASSERT_EQ(paced.clock->sleeps.size(), 120u);
  for (int i = 0; i < 120; ++i)
    EXPECT_NEAR(paced.clock->sleeps[i], start + (i + 1) / 60.0, 1e-9) << i;
  // Frame time is taken as each frame starts.
  EXPECT_NEAR(paced.engine->UnscaledTime(), 119 / 60.0, 1e-6);

  // A target rate of 30 halves the frames.
  paced.engine->App().target_frame_rate = 30;
  paced.clock->sleeps.clear();
  double from = paced.clock->now;
  for (int i = 0; i < 3; ++i) paced.engine->RunFrame();
  ASSERT_EQ(paced.clock->sleeps.size(), 3u);
  EXPECT_NEAR(paced.clock->sleeps[2] - from, 3 / 30.0, 1e-9);
}

TEST(CoreFramePacing, ALateFrameDoesNotSleepAndAStallIsNotMadeUpFor) {
  PacedEngine paced;
  // Slower than a 60th: no sleeping at all.
  paced.work = 0.02;
  for (int i = 0; i < 3; ++i) paced.engine->RunFrame();
  EXPECT_TRUE(paced.clock->sleeps.empty());

  // A stall of a second, then short frames again: the loop paces from the
  // end of the stall instead of running frames back to back to catch up.
  paced.work = 0.004;
  paced.clock->now += 1;
  paced.engine->RunFrame();
  double after_stall = paced.clock->now;
  for (int i = 0; i < 3; ++i) paced.engine->RunFrame();
  ASSERT_EQ(paced.clock->sleeps.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(paced.clock->sleeps[i], after_stall + (i + 1) / 60.0, 1e-9) << i;
}

TEST(CoreFramePacing, TheManualClockNeverSleeps) {
  Engine engine;
  for (int i = 0; i < 10; ++i) engine.StepFrame(1.0 / 240);
  // Only the steps moved it: no pacing to 60 frames a second.
  EXPECT_NEAR(engine.RealtimeSinceStartup(), 10 / 240.0, 1e-9);
}

}  // namespace
