#include "platform/rx/timer.hpp"

#include <memory>
#include <utility>

#include "platform/core/engine.hpp"

namespace platform::rx {
namespace {

// Owned by the pending scheduler callback alone; the subscription only points
// at it, so a timer whose engine goes away frees its handler with it.
struct TimerState {
  core::Engine* engine = nullptr;
  core::TimeKind kind = core::TimeKind::Scaled;
  double period = 0;
  // When the next tick is due on the timer's clock.
  double next_due = 0;
  int64_t count = 0;
  std::shared_ptr<Observable<int64_t>::Handler> handler;
  core::FrameScheduler::Id pending = 0;
  bool disposed = false;
};

void Tick(const std::shared_ptr<TimerState>& state);

void Schedule(const std::shared_ptr<TimerState>& state, double delay) {
  state->pending =
      state->engine->Scheduler().PostDelay(delay, state->kind, [state] { Tick(state); });
}

void Tick(const std::shared_ptr<TimerState>& state) {
  if (state->disposed) return;
  // Kept alive here: the handler may dispose its own subscription.
  auto handler = state->handler;
  (*handler)(state->count++);
  if (state->disposed) return;
  state->next_due += state->period;
  Schedule(state, state->next_due - state->engine->Now(state->kind));
}

class TimerSubscription final : public core::IDisposable {
 public:
  explicit TimerSubscription(std::weak_ptr<TimerState> state) : state_(std::move(state)) {}

  void Dispose() override {
    auto state = std::exchange(state_, {}).lock();
    if (!state || state->disposed) return;
    state->disposed = true;
    state->handler.reset();
    // The state lives only inside the pending callback, so the scheduler that
    // holds it is still there.
    state->engine->Scheduler().Cancel(state->pending);
  }

 private:
  std::weak_ptr<TimerState> state_;
};

}  // namespace

Observable<int64_t> Timer(double due_seconds, double period_seconds, core::TimeKind kind) {
  return Observable<int64_t>([due_seconds, period_seconds,
                              kind](Observable<int64_t>::Handler on_next) -> core::DisposablePtr {
    auto& engine = core::Engine::Current();
    auto state = std::make_shared<TimerState>();
    state->engine = &engine;
    state->kind = kind;
    state->period = period_seconds > 0 ? period_seconds : 0;
    double due = due_seconds > 0 ? due_seconds : 0;
    state->next_due = engine.Now(kind) + due;
    state->handler = std::make_shared<Observable<int64_t>::Handler>(std::move(on_next));
    Schedule(state, due);
    return std::make_shared<TimerSubscription>(state);
  });
}

Observable<int64_t> Interval(double period_seconds, core::TimeKind kind) {
  return Timer(period_seconds, period_seconds, kind);
}

}  // namespace platform::rx
