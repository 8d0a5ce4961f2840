// Value tweens on the frame loop: timing, start values, pausing, time scales,
// loops, restart and rewind, kill versus complete, links, awaiting.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/task/task.hpp"
#include "platform/tween/tween.hpp"
#include "support/engine_fixture.hpp"

namespace {
using namespace platform::tween;
using platform::core::Color;
using platform::core::Engine;
using platform::core::GameObject;
using platform::core::Vector2;
using platform::core::Vector3;
using platform::task::Task;
using testing_support::EngineTest;

// A float property with the getter and setter a widget would hand out.
struct Prop {
  float value = 0;
  std::function<float()> Get() {
    return [this] { return value; };
  }
  std::function<void(float)> Set() {
    return [this](float v) { value = v; };
  }
};

using Trace = std::vector<std::string>;

Task<void> AwaitInto(TweenPtr tween, Trace* trace, std::string label) {
  co_await tween->AwaitCompletion();
  trace->push_back(label);
}

class TweenValueTest : public EngineTest {
 protected:
  std::shared_ptr<ValueTween<float>> Linear(float end, double seconds) {
    auto tween = To(prop.Get(), prop.Set(), end, seconds);
    tween->SetEase(Ease::Linear);
    return tween;
  }
  Prop prop;
};

TEST_F(TweenValueTest, AdvancesEveryFrameIncludingTheFrameItWasMadeBefore) {
  auto tween = Linear(1, 0.25);
  for (int frame = 1; frame <= 14; ++frame) {
    Step();
    ASSERT_NEAR(prop.value, frame / 15.0f, 1e-4) << frame;
  }
  EXPECT_TRUE(tween->IsActive());
  Step();
  EXPECT_FLOAT_EQ(prop.value, 1);
  EXPECT_TRUE(tween->IsComplete());
  // Auto-kill is the default.
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenValueTest, ReadsItsStartValueWhenItFirstRuns) {
  auto tween = Linear(10, 1);
  prop.value = 4;
  engine->StepFrame(0.25);
  EXPECT_FLOAT_EQ(prop.value, 5.5f);
  EXPECT_FLOAT_EQ(tween->StartValue(), 4);
}

TEST_F(TweenValueTest, FromAppliesItsStartValueAtOnceUnlessAskedNotTo) {
  prop.value = 0.7f;
  auto applied = Linear(1, 1);
  applied->From(0);
  EXPECT_FLOAT_EQ(prop.value, 0);

  Prop other{0.7f};
  auto deferred = To(other.Get(), other.Set(), 1.0f, 1);
  deferred->From(0, false).SetEase(Ease::Linear);
  EXPECT_FLOAT_EQ(other.value, 0.7f);
  engine->StepFrame(0.25);
  EXPECT_FLOAT_EQ(other.value, 0.25f);
}

TEST_F(TweenValueTest, APropertyTweenHoldsItsObjectWeaklyAndStopsTouchingItOnceGone) {
  struct Dial {
    float value = 2;
    float Value() const { return value; }
    void SetValue(float v) { value = v; }
  };
  auto dial = std::make_shared<Dial>();
  std::weak_ptr<Dial> watched = dial;
  auto tween = ToProperty(dial, &Dial::Value, &Dial::SetValue, -1.0f, 4.0f, 1);
  tween->SetEase(Ease::Linear);
  engine->StepFrame(0.25);
  EXPECT_FLOAT_EQ(dial->value, 2.5f);
  dial.reset();
  EXPECT_TRUE(watched.expired()) << "the tween keeps its object alive";
  engine->StepFrame(0.25);
  EXPECT_TRUE(tween->IsActive());
}

TEST_F(TweenValueTest, PausedAtCreationWaitsForPlayAndStartsThen) {
  int starts = 0;
  auto tween = Linear(1, 0.5);
  tween->OnStart([&] { ++starts; }).Pause();
  Step(10);
  EXPECT_FLOAT_EQ(prop.value, 0);
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(tween->IsPlaying());
  tween->Play();
  Step();
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(prop.value, 1 / 30.0f, 1e-4);
  Step(40);
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(prop.value, 1);
}

TEST_F(TweenValueTest, PerTweenTimeScaleStretchesItsDuration) {
  // The curtain runs a one-second tween at 1/d to make it last d seconds.
  auto tween = Linear(1, 1);
  tween->SetTimeScale(1 / 0.5f);
  Step(29);
  EXPECT_TRUE(tween->IsActive());
  Step();
  EXPECT_FALSE(tween->IsActive());
  EXPECT_FLOAT_EQ(prop.value, 1);
}

TEST_F(TweenValueTest, EngineTimeScaleHoldsScaledTweensButNotUnscaledOnes) {
  Prop unscaled;
  Linear(1, 1);
  To(unscaled.Get(), unscaled.Set(), 1.0f, 1)->SetEase(Ease::Linear).SetUnscaledTime(true);
  engine->SetTimeScale(0);
  Step(30);
  EXPECT_FLOAT_EQ(prop.value, 0);
  EXPECT_NEAR(unscaled.value, 0.5f, 1e-4);
}

TEST_F(TweenValueTest, InfiniteTimeScaleFinishesAtTheNextUpdateAndBadScalesStop) {
  int completed = 0;
  auto quick = Linear(1, 0.55);
  quick->SetTimeScale(std::numeric_limits<float>::infinity()).OnComplete([&] { ++completed; });
  Prop stuck;
  auto negative = To(stuck.Get(), stuck.Set(), 1.0f, 1);
  negative->SetTimeScale(-1);
  auto nan = To(stuck.Get(), stuck.Set(), 1.0f, 1);
  nan->SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  Step();
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(prop.value, 1);
  EXPECT_FLOAT_EQ(negative->TimeScale(), 0);
  EXPECT_FLOAT_EQ(nan->TimeScale(), 0);
  Step(100);
  EXPECT_FLOAT_EQ(stuck.value, 0);
}

TEST_F(TweenValueTest, RestartLoopsBeginAgainFromTheStartValue) {
  int completed = 0;
  auto tween = Linear(1, 0.25);
  tween->SetLoops(2).OnComplete([&] { ++completed; });
  Step(15);
  EXPECT_EQ(tween->CompletedLoops(), 1);
  Step();
  EXPECT_NEAR(prop.value, 1 / 15.0f, 1e-4);
  Step(14);
  EXPECT_FLOAT_EQ(prop.value, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenValueTest, YoyoLoopsRunEveryOtherLoopBackwards) {
  auto tween = Linear(1, 0.25);
  tween->SetLoops(2, LoopType::Yoyo);
  Step(15);
  EXPECT_FLOAT_EQ(prop.value, 1);
  Step(5);
  EXPECT_NEAR(prop.value, 10 / 15.0f, 1e-4);
  Step(10);
  EXPECT_NEAR(prop.value, 0, 1e-5);
  EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenValueTest, EndlessLoopsRunUntilCompletedWhichEndsTheCurrentLoop) {
  // The rays: -360 degrees every 20 s, for ever.
  int completed = 0;
  auto tween = Linear(-360, 20);
  tween->SetLoops(kEndlessLoops).OnComplete([&] { ++completed; });
  engine->StepSeconds(50);
  EXPECT_TRUE(tween->IsPlaying());
  EXPECT_EQ(tween->CompletedLoops(), 2);
  EXPECT_NEAR(prop.value, -180, 0.1);
  tween->Complete();
  EXPECT_FLOAT_EQ(prop.value, -360);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenValueTest, ALongStallRunsManyLoopsWithoutWalkingEachOne) {
  auto tween = Linear(1, 0.001);
  tween->SetLoops(kEndlessLoops).SetTimeScale(1e7f);
  Step();
  EXPECT_TRUE(tween->IsPlaying());
  EXPECT_GT(tween->CompletedLoops(), 1000000);
}

TEST_F(TweenValueTest, AKeptTweenIsRestartedAndRewoundAfterCompleting) {
  int starts = 0;
  int completions = 0;
  auto tween = Linear(1, 0.25);
  tween->SetAutoKill(false).OnStart([&] { ++starts; }).OnComplete([&] { ++completions; });
  prop.value = 0.2f;
  Step(20);
  EXPECT_TRUE(tween->IsActive());
  EXPECT_TRUE(tween->IsComplete());
  tween->Play();
  EXPECT_FALSE(tween->IsPlaying());

  tween->Restart();
  EXPECT_FLOAT_EQ(prop.value, 0.2f);
  Step(15);
  EXPECT_FLOAT_EQ(prop.value, 1);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(completions, 2);

  tween->Rewind();
  EXPECT_FLOAT_EQ(prop.value, 0.2f);
  EXPECT_FALSE(tween->IsPlaying());
  Step(5);
  EXPECT_FLOAT_EQ(prop.value, 0.2f);
  tween->Play();
  Step();
  EXPECT_EQ(starts, 3);
  EXPECT_GT(prop.value, 0.2f);
}

TEST_F(TweenValueTest, KillStopsWhereItIsWhileKillWithCompleteJumpsToTheEnd) {
  struct Case {
    bool complete;
    float value;
    Trace trace;
  };
  const Case cases[] = {
      {false, 0.4f, {"kill"}},
      {true, 1.0f, {"complete", "kill"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.complete);
    Prop p;
    Trace trace;
    auto tween = To(p.Get(), p.Set(), 1.0f, 0.25);
    tween->SetEase(Ease::Linear).OnComplete([&] { trace.push_back("complete"); }).OnKill([&] {
      trace.push_back("kill");
    });
    Step(6);
    tween->Kill(c.complete);
    EXPECT_NEAR(p.value, c.value, 1e-4);
    EXPECT_FALSE(tween->IsActive());
    Step(20);
    EXPECT_NEAR(p.value, c.value, 1e-4);
    EXPECT_EQ(trace, c.trace);
  }
}

TEST_F(TweenValueTest, LinksKillTheTweenAtOnceWhenTheirObjectGoes) {
  enum class Change { Destroy, DeactivateParent };
  struct Case {
    LinkBehaviour behaviour;
    Change change;
    bool killed;
  };
  const Case cases[] = {
      {LinkBehaviour::KillOnDestroy, Change::Destroy, true},
      {LinkBehaviour::KillOnDestroy, Change::DeactivateParent, false},
      {LinkBehaviour::KillOnDisable, Change::Destroy, true},
      {LinkBehaviour::KillOnDisable, Change::DeactivateParent, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.behaviour) * 10 + static_cast<int>(c.change));
    auto parent = GameObject::Create("screen");
    auto object = GameObject::Create("label", parent);
    Prop p;
    bool kill_seen = false;
    auto tween = To(p.Get(), p.Set(), 1.0f, 1);
    tween->SetLink(object, c.behaviour).OnKill([&] { kill_seen = true; });
    Step();
    if (c.change == Change::Destroy)
      GameObject::Destroy(object);
    else
      parent->SetActive(false);
    EXPECT_EQ(!tween->IsActive(), c.killed);
    EXPECT_EQ(kill_seen, c.killed);
    float frozen = p.value;
    Step();
    EXPECT_EQ(p.value == frozen, c.killed);
    GameObject::Destroy(parent);
  }
}

TEST_F(TweenValueTest, ALinkToAnObjectAlreadyGoneKillsTheTweenBeforeItMoves) {
  auto object = GameObject::Create("gone");
  GameObject::Destroy(object);
  auto tween = Linear(1, 1);
  tween->SetLink(object);
  auto inactive = GameObject::Create("hidden", nullptr, false);
  Prop other;
  auto hidden = To(other.Get(), other.Set(), 1.0f, 1);
  hidden->SetLink(inactive, LinkBehaviour::KillOnDisable);
  Step();
  EXPECT_FALSE(tween->IsActive());
  EXPECT_FALSE(hidden->IsActive());
  EXPECT_FLOAT_EQ(prop.value, 0);
  EXPECT_FLOAT_EQ(other.value, 0);
}

TEST_F(TweenValueTest, KillTweensOfStopsEveryTweenOfItsTargetOnly) {
  int rect = 0;
  int other = 0;
  Prop a, b, c;
  auto own = To(a.Get(), a.Set(), 1.0f, 1);
  own->SetTarget(&rect);
  auto nested = To(b.Get(), b.Set(), 1.0f, 1);
  nested->SetTarget(&rect);
  auto sequence = MakeSequence();
  sequence->Append(nested);
  auto unrelated = To(c.Get(), c.Set(), 1.0f, 1);
  unrelated->SetTarget(&other);
  EXPECT_TRUE(IsTweening(&rect));
  EXPECT_EQ(KillTweensOf(&rect), 2);
  EXPECT_FALSE(own->IsActive());
  EXPECT_FALSE(sequence->IsActive());
  EXPECT_FALSE(nested->IsActive());
  EXPECT_TRUE(unrelated->IsActive());
  EXPECT_FALSE(IsTweening(&rect));
  EXPECT_EQ(KillTweensOf(&rect), 0);
}

TEST_F(TweenValueTest, VectorAndColourTweensInterpolateEveryComponent) {
  Vector2 anchored{0, 10};
  Vector3 scale{1, 1, 1};
  Color colour{1, 0, 0, 0};
  To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2{100, -10}, 1)
      ->SetEase(Ease::Linear);
  To([&] { return scale; }, [&](Vector3 v) { scale = v; }, Vector3{0.3f, 0.3f, 1}, 1)
      ->SetEase(Ease::Linear);
  To([&] { return colour; }, [&](Color v) { colour = v; }, Color{0, 0, 1, 1}, 1)
      ->SetEase(Ease::Linear);
  engine->StepFrame(0.25);
  EXPECT_FLOAT_EQ(anchored.x, 25);
  EXPECT_FLOAT_EQ(anchored.y, 5);
  EXPECT_FLOAT_EQ(scale.x, 0.825f);
  EXPECT_FLOAT_EQ(scale.z, 1);
  EXPECT_FLOAT_EQ(colour.r, 0.75f);
  EXPECT_FLOAT_EQ(colour.b, 0.25f);
  EXPECT_FLOAT_EQ(colour.a, 0.25f);
}

TEST_F(TweenValueTest, ACurveEasesOverTheElapsedFraction) {
  // The shake: out to the full offset at half time and home again at the end.
  AnimationCurve shake({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  prop.value = 40;
  auto tween = To(prop.Get(), prop.Set(), 50.0f, 0.5);
  tween->SetEase(shake);
  engine->StepFrame(0.25);
  EXPECT_FLOAT_EQ(prop.value, 50);
  engine->StepFrame(0.25);
  EXPECT_FLOAT_EQ(prop.value, 40);
  EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenValueTest, AwaitedCompletionResumesOnCompleteAndOnKill) {
  Trace trace;
  auto finishing = Linear(1, 0.25);
  finishing->OnComplete([&] { trace.push_back("complete"); });
  Prop other;
  auto killed = To(other.Get(), other.Set(), 1.0f, 10);
  auto a = AwaitInto(finishing, &trace, "finished resumed");
  auto b = AwaitInto(killed, &trace, "killed resumed");
  Step(14);
  EXPECT_TRUE(trace.empty());
  Step();
  EXPECT_EQ(trace, (Trace{"complete", "finished resumed"}));
  EXPECT_TRUE(a.IsCompletedSuccessfully());
  killed->Kill();
  EXPECT_TRUE(b.IsCompletedSuccessfully());
  EXPECT_EQ(trace.back(), "killed resumed");
  // A finished tween is awaited at once.
  EXPECT_TRUE(killed->AwaitCompletion().IsCompleted());
  EXPECT_TRUE(finishing->AwaitCompletion().IsCompleted());
}

TEST_F(TweenValueTest, AKeptTweenIsAwaitedAgainAfterARestart) {
  Trace trace;
  auto tween = Linear(1, 0.25);
  tween->SetAutoKill(false);
  Step(15);
  EXPECT_TRUE(tween->AwaitCompletion().IsCompleted());
  tween->Restart();
  auto waiting = AwaitInto(tween, &trace, "again");
  Step(14);
  EXPECT_FALSE(waiting.IsCompleted());
  Step();
  EXPECT_EQ(trace, (Trace{"again"}));
}

TEST_F(TweenValueTest, AnAwaiterOfAPausedTweenGoesAwayWithTheEngine) {
  struct Witness {
    bool* gone;
    ~Witness() { *gone = true; }
  };
  bool frame_gone = false;
  auto paused = Linear(1, 1);
  paused->Pause();
  auto waiting = [](TweenPtr tween, bool* gone) -> Task<void> {
    Witness witness{gone};
    co_await tween->AwaitCompletion();
  }(paused, &frame_gone);
  (void)waiting;
  EXPECT_FALSE(frame_gone);
  engine.reset();
  EXPECT_TRUE(frame_gone);
}

TEST_F(TweenValueTest, CallbacksMayKillAndMakeTweensWhileTheManagerRuns) {
  Prop b, c;
  std::shared_ptr<ValueTween<float>> made;
  std::shared_ptr<ValueTween<float>> victim;
  auto first = Linear(1, 1 / 60.0);
  victim = To(c.Get(), c.Set(), 1.0f, 1);
  victim->SetEase(Ease::Linear);
  first->OnComplete([&] {
    victim->Kill();
    made = To(b.Get(), b.Set(), 1.0f, 1);
    made->SetEase(Ease::Linear);
    // Killing the tween that is completing is harmless.
    first->Kill();
  });
  // The victim was made after first, so it is killed before it moves.
  Step();
  EXPECT_FLOAT_EQ(c.value, 0);
  EXPECT_FALSE(victim->IsActive());
  ASSERT_TRUE(made);
  // A tween made by a callback first moves on the next frame.
  EXPECT_FLOAT_EQ(b.value, 0);
  Step();
  EXPECT_NEAR(b.value, 1 / 60.0f, 1e-4);
  EXPECT_EQ(ActiveTweenCount(), 1);
}

TEST_F(TweenValueTest, EachEngineHasItsOwnTweens) {
  Linear(1, 1);
  Prop inner_prop;
  {
    Engine inner;
    auto tween = To(inner_prop.Get(), inner_prop.Set(), 1.0f, 1);
    tween->SetEase(Ease::Linear);
    inner.StepFrame(0.25);
    EXPECT_FLOAT_EQ(inner_prop.value, 0.25f);
    EXPECT_FLOAT_EQ(prop.value, 0);
    EXPECT_EQ(ActiveTweenCount(), 1);
  }
  engine->StepFrame(0.25);
  EXPECT_FLOAT_EQ(prop.value, 0.25f);
  EXPECT_FLOAT_EQ(inner_prop.value, 0.25f);
}

}  // namespace
