#pragma once
// The engine: the frame loop, its clocks, the scenes and the application facts.
// One engine is current at a time (the game's, or a test's); the static facades
// Time and Application read it.
//
// Frame order: pending scene load, input hooks, first-frame callbacks and
// per-frame callbacks, update hooks (tickables), scheduled callbacks (task
// continuations, delays, delayed calls), late-frame callbacks, late hooks,
// tweens, layout, drawing, end of frame (the frame's saves go to the disk
// writer), then pacing: on a clock that runs by itself the loop sleeps out
// what is left of the frame at the target frame rate, measured on that
// clock, whatever the display reports about vsync.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/event.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scheduler.hpp"

namespace platform::core {

class DiskWriter;

enum class FramePhase { Input, Update, LateUpdate, Tween, Layout, Render, EndOfFrame };

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// The game's version as the build sets it (project() in the top CMakeLists).
const char* BuildVersion();

struct ApplicationInfo {
  std::string version = BuildVersion();
  std::string identifier = "com.vortanelgames.morvassel";
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  bool is_debug_build = false;
  std::string device_unique_identifier;
  std::string system_language = "English";
  std::string region_name = "US";
  NetworkReachability internet_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string persistent_data_path;
  // Frames per second the loop is paced to; 0 or less paces to
  // kDefaultFrameRate.
  int target_frame_rate = -1;
  bool multi_touch_enabled = true;
  bool is_focused = true;
  bool quit_requested = false;
  // How "open URL" reaches the desktop; the default only logs.
  std::function<void(const std::string&)> open_url;
  // The phone activity's "move the task to the background"; none on the
  // desktop, which has no such activity.
  std::function<void()> move_task_to_back;
};

// The pointer as the input backend last saw it, in window pixels (y down).
struct PointerState {
  Vector2 position;
  bool primary_down = false;
  bool visible = true;
};

struct Scene {
  int build_index = -1;
  std::string name;
  std::vector<std::shared_ptr<GameObject>> roots;
};

struct EngineOptions {
  // Null: a ManualClock that tests advance with StepFrame.
  std::shared_ptr<Clock> clock;
  // Null: a ManualWallClock at the Unix epoch when the clock is manual, the
  // system clock otherwise.
  std::shared_ptr<WallClock> wall_clock;
  bool real_time = false;  // use the steady and system clocks
};

class Engine {
 public:
  static constexpr int kDefaultFrameRate = 60;

  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  // Frame loop.
  void RunFrame();
  // Advances the manual clock by dt seconds and runs one frame.
  void StepFrame(double dt = 1.0 / 60.0);
  // Steps frames of dt until at least the given seconds have passed.
  void StepSeconds(double seconds, double dt = 1.0 / 60.0);
  // Steps frames until the condition holds or max_frames ran; true if it held.
  bool StepUntil(const std::function<bool()>& condition, int max_frames = 100000,
                 double dt = 1.0 / 60.0);
  ManualClock* Manual() const { return manual_clock_; }
  ManualWallClock* ManualWall() const { return manual_wall_; }

  FrameScheduler& Scheduler() { return scheduler_; }
  DisposablePtr AddHook(FramePhase phase, std::function<void()> hook);

  // Time.
  int64_t FrameCount() const { return times_.frame; }
  double DeltaTime() const { return delta_; }
  double UnscaledDeltaTime() const { return unscaled_delta_; }
  double TimeSeconds() const { return times_.scaled; }
  double UnscaledTime() const { return times_.unscaled; }
  // Seconds of the clock since the engine was made, as the frame began; the
  // same all through a frame, like the other two.
  double RealtimeSinceStartup() const { return times_.realtime; }
  // The frame's reading of the time kind's clock (FrameTimes::Now).
  double Now(TimeKind kind) const { return times_.Now(kind); }
  float TimeScale() const { return time_scale_; }
  void SetTimeScale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
  // Longest frame step; a stall longer than this counts as this much.
  double MaximumDeltaTime() const { return maximum_delta_; }
  const FrameTimes& Times() const { return times_; }
  WallClock& Wall() const { return *wall_clock_; }

  // The writer of saved files. Each frame's end hands it the frame's saves;
  // losing focus and quitting wait for it once their handlers have run, and
  // so does the engine's destruction.
  DiskWriter& Disk() { return *disk_; }

  // Application facts and notifications.
  ApplicationInfo& App() { return app_; }
  Event<bool>& OnFocusChanged() { return on_focus_changed_; }
  Event<>& OnQuitting() { return on_quitting_; }
  void SetFocus(bool focused);
  void Quit();
  void OpenUrl(const std::string& url);

  PointerState& Pointer() { return pointer_; }

  // Fired with an object whose children, active flag or components (added,
  // removed, switched on or off) changed; for a destroyed root object, with
  // that object. The UI lays out and draws again from there.
  Event<const GameObject&>& OnTreeChanged() { return on_tree_changed_; }
  // Called by the scene tree after such a change.
  void NotifyTreeChanged(const GameObject& object) { on_tree_changed_.Invoke(object); }

  // Scenes by build index. A load takes effect at the start of the next frame:
  // objects of the old scene, and of every scene loaded next to it, are
  // destroyed, except those kept across loads.
  void RegisterScene(int build_index, std::string name, std::function<void()> build);
  // The build index registered under the name; -1 when there is none.
  int SceneBuildIndex(std::string_view name) const;
  void LoadScene(int build_index);
  // Loads at once; for the composition root before the first frame.
  void LoadSceneNow(int build_index);
  // Builds the scene at once next to those already loaded: the active scene
  // stays active, and the next single load unloads this one with it. The
  // objects its build makes at the root belong to it.
  void LoadSceneAdditiveNow(int build_index);
  const Scene& ActiveScene() const { return active_scene_; }
  // The scenes loaded next to the active one, oldest first.
  const std::vector<Scene>& AdditiveScenes() const { return additive_scenes_; }
  Event<const std::string&>& OnSceneLoaded() { return on_scene_loaded_; }

 private:
  friend class GameObject;
  friend class Component;

  void RegisterComponent(const std::shared_ptr<Component>& component);
  // A component enabled before its first start; it starts at the next frame.
  void QueueStart(std::weak_ptr<Component> component);
  void AddRoot(const std::shared_ptr<GameObject>& object);
  void RemoveRoot(const GameObject* object);
  void KeepAcrossLoads(const std::shared_ptr<GameObject>& object);
  void RunHooks(FramePhase phase);
  void RunStarts();
  void DestroyAllObjects();
  void PaceFrame();

  std::shared_ptr<Clock> clock_;
  std::shared_ptr<WallClock> wall_clock_;
  ManualClock* manual_clock_ = nullptr;
  ManualWallClock* manual_wall_ = nullptr;
  double start_seconds_ = 0;
  double last_seconds_ = 0;
  double delta_ = 0;
  double unscaled_delta_ = 0;
  double maximum_delta_ = 1.0 / 3.0;
  // When the frame now running was due to start, on the clock.
  double frame_due_ = 0;
  float time_scale_ = 1;
  FrameTimes times_;

  FrameScheduler scheduler_;
  std::unique_ptr<DiskWriter> disk_;
  struct Hook {
    std::function<void()> fn;
    bool alive = true;
  };
  std::map<FramePhase, std::vector<std::shared_ptr<Hook>>> hooks_;

  std::vector<std::shared_ptr<Component>> components_;
  std::vector<std::weak_ptr<Component>> pending_start_;

  ApplicationInfo app_;
  Event<bool> on_focus_changed_;
  Event<> on_quitting_;
  PointerState pointer_;
  Event<const GameObject&> on_tree_changed_;

  struct SceneEntry {
    std::string name;
    std::function<void()> build;
  };
  std::map<int, SceneEntry> scene_table_;
  Scene active_scene_;
  std::vector<Scene> additive_scenes_;
  // The additive scene whose build is running, by position; -1 for none.
  int building_additive_ = -1;
  Scene kept_scene_;
  int pending_load_ = -1;
  Event<const std::string&> on_scene_loaded_;
  bool destroying_ = false;
  Engine* previous_ = nullptr;
};

// Static views of the current engine's clocks.
class Time {
 public:
  static float deltaTime() { return static_cast<float>(Engine::Current().DeltaTime()); }
  static float unscaledDeltaTime() {
    return static_cast<float>(Engine::Current().UnscaledDeltaTime());
  }
  static float time() { return static_cast<float>(Engine::Current().TimeSeconds()); }
  static float unscaledTime() { return static_cast<float>(Engine::Current().UnscaledTime()); }
  static float realtimeSinceStartup() {
    return static_cast<float>(Engine::Current().RealtimeSinceStartup());
  }
  static float timeScale() { return Engine::Current().TimeScale(); }
  static void setTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
  static int64_t frameCount() { return Engine::Current().FrameCount(); }
};

// The wall clock's current instant, UTC: the current engine's wall clock (the
// manual one in tests), or the system clock when no engine runs (a tool, a
// fuzz target). Local dates come from it with LocalUtcOffsetSeconds.
WallTime WallNow();

// Static view of the current engine's application facts.
class Application {
 public:
  static ApplicationInfo& Info() { return Engine::Current().App(); }
  static const std::string& persistentDataPath() { return Info().persistent_data_path; }
  // Opens an http or https address in the system browser; any other address
  // is refused with a warning.
  static void OpenURL(const std::string& url) { Engine::Current().OpenUrl(url); }
  static void Quit() { Engine::Current().Quit(); }
};

// Whether the address is an http or https page with something after the
// scheme; the scheme may be in any case.
bool IsWebAddress(std::string_view url);

// The game's own folder under $XDG_DATA_HOME, or ~/.local/share when that is
// unset, empty or not an absolute path.
std::string DefaultPersistentDataPath();

}  // namespace platform::core
