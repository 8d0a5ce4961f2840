// Real time on a clock that moves while a frame runs, as the steady clock
// does: every reader of real time since start-up sees the frame's one
// reading, so delays on it end on the same frame however they were started.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/task/awaiters.hpp"
#include "platform/task/cancellation.hpp"
#include "platform/task/task.hpp"

namespace {
using namespace platform::core;
using platform::task::CancellationToken;
using platform::task::CancellationTokenSource;
using platform::task::Task;

// Runs by itself as far as the engine can tell: a hook's work moves it, and a
// sleep jumps it to the wake-up time.
class WorkingClock final : public Clock {
 public:
  double Seconds() const override { return now; }
  void SleepUntil(double seconds) override {
    if (seconds > now) now = seconds;
  }
  double now = 50;
};

Task<void> WaitRealtime(double seconds, CancellationToken token, int64_t* ended_on) {
  auto delay = platform::task::Delay(seconds, TimeKind::Realtime, std::move(token));
  co_await delay;
  *ended_on = Engine::Current().FrameCount();
}

class TaskRealTime : public ::testing::Test {
 protected:
  TaskRealTime() {
    EngineOptions options;
    options.clock = clock;
    engine = std::make_unique<Engine>(options);
    // Some work before the update phase runs the delays, more late in the
    // frame, where the delays below start.
    early = engine->AddHook(FramePhase::Update, [this] { clock->now += 0.002; });
    late = engine->AddHook(FramePhase::LateUpdate, [this] { clock->now += 0.010; });
  }

  std::shared_ptr<WorkingClock> clock = std::make_shared<WorkingClock>();
  std::unique_ptr<Engine> engine;
  DisposablePtr early;
  DisposablePtr late;
};

TEST_F(TaskRealTime, DelaysWithAndWithoutATokenEndOnTheSameFrame) {
  std::vector<int64_t> ended(3, -1);
  CancellationTokenSource source;
  bool started = false;
  auto start = engine->AddHook(FramePhase::LateUpdate, [&] {
    if (std::exchange(started, true)) return;
    WaitRealtime(0.095, {}, &ended[0]).Forget();
    WaitRealtime(0.095, source.Token(), &ended[1]).Forget();
  });
  for (int i = 0; i < 20; ++i) engine->RunFrame();
  ASSERT_NE(ended[0], -1);
  EXPECT_EQ(ended[1], ended[0]);
}

TEST_F(TaskRealTime, RealTimeSinceStartUpIsTheFramesOneReading) {
  std::vector<double> seen;
  auto read_late = engine->AddHook(FramePhase::EndOfFrame, [&] {
    seen.push_back(engine->RealtimeSinceStartup());
    seen.push_back(Time::realtimeSinceStartup());
  });
  for (int i = 0; i < 3; ++i) {
    engine->RunFrame();
    EXPECT_DOUBLE_EQ(seen.at(2 * i), engine->Times().realtime);
    EXPECT_FLOAT_EQ(static_cast<float>(seen.at(2 * i + 1)),
                    static_cast<float>(engine->Times().realtime));
    EXPECT_DOUBLE_EQ(engine->Now(TimeKind::Realtime), engine->Times().realtime);
    EXPECT_DOUBLE_EQ(engine->Now(TimeKind::Unscaled), engine->UnscaledTime());
    EXPECT_DOUBLE_EQ(engine->Now(TimeKind::Scaled), engine->TimeSeconds());
  }
}

}  // namespace
