#pragma once
// Tweens: values driven from a start to an end over time through a getter and
// a setter, so any module can animate its own properties (opacity, positions,
// scale, rotation, colours) without this one knowing it.
//
// A tween is shared-owned: the handle stays valid after the tween is killed,
// and only answers that it is no longer active. Tweens start playing when they
// are made unless paused in the same frame, read their start value when they
// first run, and advance in the engine's tween phase (after the late-frame
// callbacks) on the current engine. A tween made inside a tween callback first
// advances on the next frame. Callbacks may make, kill or restart tweens.
//
// Sequences place tweens, pauses and callbacks on one timeline. A tween put in
// a sequence belongs to it: it is driven only by the sequence, and its own
// play controls, link and time scale do nothing. A sequence is locked once it
// has run: later additions are ignored.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/disposable.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/task/task.hpp"
#include "platform/tween/ease.hpp"

namespace platform::tween {

enum class LoopType {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every other loop runs backwards
};

enum class LinkBehaviour {
  KillOnDestroy,  // killed when the object is destroyed
  KillOnDisable,  // killed when the object goes inactive or is destroyed
};

inline constexpr int kEndlessLoops = -1;

class Sequence;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings, chainable. Ease, loops and auto-kill are read while the tween
  // runs; set them before it first plays.
  Tween& SetEase(Ease ease);
  // Eases by a curve over the elapsed fraction; the curve's keys from 0 to its
  // last key time cover the whole tween.
  Tween& SetEase(AnimationCurve curve);
  // loops < 0 runs for ever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Multiplies the frame time. Negative or NaN counts as 0; infinity makes
  // the tween finish on its next update.
  Tween& SetTimeScale(float scale);
  // Advance on unscaled frame time, ignoring the engine's time scale.
  Tween& SetUnscaledTime(bool unscaled);
  // With auto-kill (the default) a tween is killed when it completes; without
  // it the tween is kept, complete, and can be restarted or rewound.
  Tween& SetAutoKill(bool auto_kill);
  // Any pointer identifying what the tween animates, for KillTweensOf.
  Tween& SetTarget(const void* target);
  // Kills the tween when the object is destroyed (or disabled).
  Tween& SetLink(const std::shared_ptr<core::GameObject>& object,
                 LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);

  // Callbacks; setting one replaces the previous. OnStart runs when a run
  // begins (first play, and after each restart or rewind); OnComplete when the
  // last loop ends; OnKill when the tween is killed, also by auto-kill.
  Tween& OnStart(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // Controls. Play does nothing on a complete or killed tween.
  void Play();
  void Pause();
  // Back to the start (applying the start values) and paused.
  void Rewind();
  // Back to the start and playing.
  void Restart();
  // Jumps to the end, running the callbacks it passes and OnComplete; an
  // endless tween ends with its current loop.
  void Complete();
  // Removes the tween from play; with complete it first jumps to the end.
  void Kill(bool complete = false);

  // State.
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return playing_ && !killed_ && !complete_; }
  bool IsComplete() const { return complete_; }
  bool IsInSequence() const { return parent_ != nullptr; }
  // Seconds of one loop, and the position in the current loop.
  double Duration() const { return duration_; }
  double Elapsed() const { return pos_; }
  int64_t CompletedLoops() const { return loop_; }
  float TimeScale() const { return time_scale_; }
  const void* Target() const { return target_; }
  // Whether the tween, or a tween inside this sequence, has the target.
  virtual bool Animates(const void* target) const { return target_ == target; }

  // Resumes when the tween completes or is killed, whichever comes first;
  // already finished when it is killed or complete.
  task::Task<void> AwaitCompletion();

 protected:
  explicit Tween(double duration);

  // The eased fraction of one loop for an elapsed fraction.
  float EaseProgress(float fraction) const;
  // Reads the start values; called once, when the tween first runs.
  virtual void Startup() {}
  // Shows the tween at a position within one loop, already mirrored for a
  // backward yoyo loop. Callbacks fire only when asked and moving forward.
  virtual void Render(double local, bool callbacks) = 0;
  virtual void OnKilled() {}
  // Drops every callback and captured value, breaking reference cycles.
  virtual void Release();

  double duration_;
  // Bumped by every jump back to the start; a pass that sees it change after a
  // callback stops, because the callback restarted the tween.
  uint64_t run_id_ = 0;
  bool killed_ = false;
  bool complete_ = false;

 private:
  friend class Sequence;
  friend class TweenManager;

  int LoopCount() const;
  double FullLength() const;
  double Mirror(double pos, int64_t loop) const;
  bool Interrupted(uint64_t run_id) const { return killed_ || complete_ || run_id != run_id_; }
  void EnsureStarted(bool callbacks);
  // Moves forward by dt seconds of tween time, loop by loop.
  void Advance(double dt);
  void Finish();
  void KillNow();
  void ResolveWaiters();
  bool LinkBroken() const;
  // Sequence support: a child goes to a position of its whole run.
  void GotoNested(double position, bool callbacks);

  Ease ease_ = kDefaultEase;
  std::shared_ptr<const AnimationCurve> curve_;
  int loops_ = 1;
  LoopType loop_type_ = LoopType::Restart;
  float time_scale_ = 1;
  bool unscaled_ = false;
  bool auto_kill_ = true;
  const void* target_ = nullptr;

  std::weak_ptr<core::GameObject> link_;
  bool has_link_ = false;
  LinkBehaviour link_behaviour_ = LinkBehaviour::KillOnDestroy;
  std::vector<core::DisposablePtr> link_subscriptions_;

  std::function<void()> on_start_;
  std::function<void()> on_complete_;
  std::function<void()> on_kill_;
  std::vector<task::TaskCompletionSource<void>> waiters_;

  double pos_ = 0;
  int64_t loop_ = 0;
  bool initialized_ = false;
  bool started_ = false;
  bool playing_ = true;
  bool finishing_ = false;
  Sequence* parent_ = nullptr;
};

using TweenPtr = std::shared_ptr<Tween>;

namespace detail {
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline core::Vector2 Lerp(core::Vector2 a, core::Vector2 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline core::Vector3 Lerp(core::Vector3 a, core::Vector3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline core::Color Lerp(core::Color a, core::Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// Registers a new tween with the current engine's tween manager.
void Register(const TweenPtr& tween);
}  // namespace detail

// A tween of one value type: float, Vector2, Vector3 or Color. Made through
// To, which hands it to the engine's tween manager; one made otherwise never
// runs.
template <class T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter getter, Setter setter, T end, double duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  // Runs from this value instead of the one read at the start; applied to the
  // property at once unless apply_now is false.
  ValueTween& From(T start, bool apply_now = true) {
    start_ = start;
    has_from_ = true;
    if (apply_now && setter_) setter_(start);
    return *this;
  }
  T StartValue() const { return start_; }
  T EndValue() const { return end_; }

 private:
  void Startup() override {
    if (!has_from_ && getter_) start_ = getter_();
  }
  void Render(double local, bool) override {
    if (!setter_) return;
    float fraction = duration_ > 0 ? static_cast<float>(local / duration_) : 1.0f;
    setter_(detail::Lerp(start_, end_, EaseProgress(fraction)));
  }
  void Release() override {
    Tween::Release();
    getter_ = nullptr;
    setter_ = nullptr;
  }

  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
  bool has_from_ = false;
};

// The sequence of tweens, pauses and callbacks on one timeline. Items at the
// same time run in the order they were added. Made through MakeSequence.
class Sequence final : public Tween {
 public:
  Sequence() : Tween(0) {}

  // At the end of the timeline.
  Sequence& Append(const TweenPtr& tween);
  // At the start time of the item appended or inserted last.
  Sequence& Join(const TweenPtr& tween);
  Sequence& Insert(double at, const TweenPtr& tween);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(double at, std::function<void()> callback);

  // Whether the sequence has run and takes no more items.
  bool IsLocked() const;
  bool Animates(const void* target) const override;

 private:
  struct Item {
    double time = 0;
    double length = 0;
    TweenPtr tween;
    std::function<void()> callback;
    bool fired = false;
  };

  bool Accepts(const TweenPtr& tween) const;
  void Place(double at, const TweenPtr& tween);
  void Render(double local, bool callbacks) override;
  void OnKilled() override;
  void Release() override;

  std::vector<Item> items_;
  double last_start_ = 0;
  double at_ = 0;
};

using SequencePtr = std::shared_ptr<Sequence>;

// Tweens of a property from its current value to end over duration seconds.
std::shared_ptr<ValueTween<float>> To(std::function<float()> getter,
                                      std::function<void(float)> setter, float end,
                                      double duration);
std::shared_ptr<ValueTween<core::Vector2>> To(std::function<core::Vector2()> getter,
                                              std::function<void(core::Vector2)> setter,
                                              core::Vector2 end, double duration);
std::shared_ptr<ValueTween<core::Vector3>> To(std::function<core::Vector3()> getter,
                                              std::function<void(core::Vector3)> setter,
                                              core::Vector3 end, double duration);
std::shared_ptr<ValueTween<core::Color>> To(std::function<core::Color()> getter,
                                            std::function<void(core::Color)> setter,
                                            core::Color end, double duration);

// Tweens a property of an object that the tween holds weakly: get and set
// (member functions or callables taking the object) reach it while it lives;
// once it is gone the tween reads `gone` and writes nothing.
template <class T, class Object, class Get, class Set>
std::shared_ptr<ValueTween<T>> ToProperty(const std::shared_ptr<Object>& object, Get get, Set set,
                                          T gone, T end, double duration) {
  std::weak_ptr<Object> weak = object;
  return To(std::function<T()>([weak, get, gone]() -> T {
              auto target = weak.lock();
              return target ? static_cast<T>(std::invoke(get, *target)) : gone;
            }),
            std::function<void(T)>([weak, set](T value) {
              if (auto target = weak.lock()) std::invoke(set, *target, value);
            }),
            end, duration);
}

// An empty sequence, playing unless paused in the same frame.
SequencePtr MakeSequence();

// Kills the running tweens that animate the target (their own target, or a
// tween inside a sequence); returns how many were killed.
int KillTweensOf(const void* target, bool complete = false);
// Whether a tween that animates the target is active and not complete.
bool IsTweening(const void* target);
int KillAll(bool complete = false);
// Tweens the current engine's manager holds (active, outside sequences).
int ActiveTweenCount();

}  // namespace platform::tween
