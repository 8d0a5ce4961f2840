// The engine: making and ending it, the frame loop in its phases and its
// pacing, the manual steps of tests, focus and quit, and the scenes.

#include "platform/core/engine.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/core/disk_writer.hpp"
#include "platform/core/log.hpp"

namespace platform::core {
namespace {
Engine* g_current = nullptr;
}

bool IsWebAddress(std::string_view url) {
  auto starts_with_scheme = [url](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return starts_with_scheme("https://") || starts_with_scheme("http://");
}

std::string DefaultPersistentDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  // The base directory rule: a relative path is invalid and is ignored, or
  // the saves would follow whatever the working folder happens to be.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/morvassel";
}

const char* BuildVersion() {
  return MORVASSEL_VERSION;
}

Engine::Engine(EngineOptions options) : disk_(std::make_unique<DiskWriter>()) {
  if (options.clock) {
    clock_ = std::move(options.clock);
  } else if (options.real_time) {
    clock_ = std::make_shared<SteadyClock>();
  } else {
    auto manual = std::make_shared<ManualClock>();
    manual_clock_ = manual.get();
    clock_ = manual;
  }
  manual_clock_ = dynamic_cast<ManualClock*>(clock_.get());
  if (options.wall_clock) {
    wall_clock_ = std::move(options.wall_clock);
  } else if (manual_clock_) {
    wall_clock_ = std::make_shared<ManualWallClock>();
  } else {
    wall_clock_ = std::make_shared<SystemWallClock>();
  }
  manual_wall_ = dynamic_cast<ManualWallClock*>(wall_clock_.get());
  start_seconds_ = last_seconds_ = frame_due_ = clock_->Seconds();
  app_.persistent_data_path = DefaultPersistentDataPath();
  app_.open_url = [](const std::string& url) { Log::Info("Open URL: " + url); };
  active_scene_.build_index = 0;
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  destroying_ = true;
  DestroyAllObjects();
  scheduler_.Shutdown();
  hooks_.clear();
  components_.clear();
  pending_start_.clear();
  g_current = previous_;
  // What was saved up to here, destroy callbacks included, reaches the disk.
  disk_.reset();
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("No engine is running");
  return *g_current;
}

Engine* Engine::TryCurrent() {
  return g_current;
}

WallTime WallNow() {
  return g_current ? g_current->Wall().Now() : SystemWallClock().Now();
}

DisposablePtr Engine::AddHook(FramePhase phase, std::function<void()> hook) {
  auto entry = std::make_shared<Hook>(Hook{std::move(hook), true});
  hooks_[phase].push_back(entry);
  return MakeDisposable([entry] { entry->alive = false; });
}

void Engine::RunHooks(FramePhase phase) {
  auto it = hooks_.find(phase);
  if (it == hooks_.end()) return;
  auto& list = it->second;
  size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    auto hook = list[i];
    if (hook->alive) hook->fn();
  }
  std::erase_if(list, [](const auto& h) { return !h->alive; });
}

void Engine::RegisterComponent(const std::shared_ptr<Component>& component) {
  components_.push_back(component);
}

void Engine::QueueStart(std::weak_ptr<Component> component) {
  pending_start_.push_back(std::move(component));
}

void Engine::RunStarts() {
  // Components enabled while starting wait for the next frame.
  std::vector<std::weak_ptr<Component>> queued;
  queued.swap(pending_start_);
  for (auto& entry : queued) {
    auto c = entry.lock();
    if (!c) continue;
    c->start_queued_ = false;
    if (!c->alive_ || c->started_) continue;
    // Disabled again before its start: the next enable queues it anew.
    if (!c->enable_delivered_) continue;
    c->started_ = true;
    c->Start();
  }
}

void Engine::RunFrame() {
  if (pending_load_ >= 0) {
    int index = std::exchange(pending_load_, -1);
    LoadSceneNow(index);
  }

  double now = clock_->Seconds();
  double raw = std::max(0.0, now - last_seconds_);
  last_seconds_ = now;
  unscaled_delta_ = std::min(raw, maximum_delta_);
  delta_ = unscaled_delta_ * time_scale_;
  times_.frame += 1;
  times_.scaled += delta_;
  times_.unscaled += unscaled_delta_;
  times_.realtime = now - start_seconds_;

  RunHooks(FramePhase::Input);
  RunStarts();
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    auto& c = components_[i];
    if (c->alive_ && c->started_ && c->enable_delivered_) {
      auto keep = c;
      keep->Update();
    }
  }
  RunHooks(FramePhase::Update);
  scheduler_.RunUpdatePhase(times_);
  count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    auto& c = components_[i];
    if (c->alive_ && c->started_ && c->enable_delivered_) {
      auto keep = c;
      keep->LateUpdate();
    }
  }
  RunHooks(FramePhase::LateUpdate);
  RunHooks(FramePhase::Tween);
  RunHooks(FramePhase::Layout);
  RunHooks(FramePhase::Render);
  RunHooks(FramePhase::EndOfFrame);
  std::erase_if(components_, [](const auto& c) { return !c->alive_; });
  disk_->EndFrame();
  PaceFrame();
}

void Engine::PaceFrame() {
  int rate = app_.target_frame_rate > 0 ? app_.target_frame_rate : kDefaultFrameRate;
  double period = 1.0 / rate;
  double now = clock_->Seconds();
  // Frames are due one period apart, so the rate holds however long each
  // one took; a loop that fell more than a frame behind (a stall, a slow
  // frame) starts counting again from now instead of rushing to catch up.
  double next = frame_due_ + period;
  if (now > next + period) {
    frame_due_ = now;
    return;
  }
  frame_due_ = next;
  if (now < next) clock_->SleepUntil(next);
}

void Engine::StepFrame(double dt) {
  if (!manual_clock_) throw std::logic_error("StepFrame needs the manual clock");
  manual_clock_->Advance(dt);
  RunFrame();
}

void Engine::StepSeconds(double seconds, double dt) {
  double target = RealtimeSinceStartup() + seconds - 1e-9;
  while (RealtimeSinceStartup() < target) StepFrame(dt);
}

bool Engine::StepUntil(const std::function<bool()>& condition, int max_frames, double dt) {
  for (int i = 0; i < max_frames; ++i) {
    if (condition()) return true;
    StepFrame(dt);
  }
  return condition();
}

void Engine::SetFocus(bool focused) {
  if (app_.is_focused == focused) return;
  app_.is_focused = focused;
  on_focus_changed_.Invoke(focused);
  // The game may be killed in the background without another frame.
  if (!focused) disk_->Flush();
}

void Engine::Quit() {
  if (app_.quit_requested) return;
  app_.quit_requested = true;
  on_quitting_.Invoke();
  disk_->Flush();
}

void Engine::OpenUrl(const std::string& url) {
  // The address may come from settings or a remote answer; only a web page
  // goes on to the desktop's opener, never a local file or another program's
  // scheme.
  if (!IsWebAddress(url)) {
    Log::Warning("Not opening an address that is not an http or https page: " + url);
    return;
  }
  if (app_.open_url) app_.open_url(url);
}

void Engine::AddRoot(const std::shared_ptr<GameObject>& object) {
  Scene& scene = building_additive_ >= 0 ? additive_scenes_[building_additive_] : active_scene_;
  object->scene_ = scene.build_index;
  scene.roots.push_back(object);
}

void Engine::RemoveRoot(const GameObject* object) {
  auto pred = [object](const auto& o) { return o.get() == object; };
  std::erase_if(active_scene_.roots, pred);
  for (auto& scene : additive_scenes_) std::erase_if(scene.roots, pred);
  std::erase_if(kept_scene_.roots, pred);
}

void Engine::KeepAcrossLoads(const std::shared_ptr<GameObject>& object) {
  RemoveRoot(object.get());
  object->SetSceneRecursive(-1);
  kept_scene_.roots.push_back(object);
}

void Engine::RegisterScene(int build_index, std::string name, std::function<void()> build) {
  scene_table_[build_index] = SceneEntry{std::move(name), std::move(build)};
}

int Engine::SceneBuildIndex(std::string_view name) const {
  for (const auto& [index, entry] : scene_table_)
    if (entry.name == name) return index;
  return -1;
}

void Engine::LoadScene(int build_index) {
  pending_load_ = build_index;
}

void Engine::LoadSceneNow(int build_index) {
  auto it = scene_table_.find(build_index);
  if (it == scene_table_.end()) {
    Log::Error("Scene with build index " + std::to_string(build_index) + " is not registered");
    return;
  }
  auto roots = std::move(active_scene_.roots);
  active_scene_.roots.clear();
  auto additive = std::move(additive_scenes_);
  additive_scenes_.clear();
  building_additive_ = -1;
  for (auto& scene : additive) roots.insert(roots.end(), scene.roots.begin(), scene.roots.end());
  for (auto& root : roots) GameObject::Destroy(root);
  active_scene_.build_index = build_index;
  active_scene_.name = it->second.name;
  auto build = it->second.build;
  if (build) build();
  on_scene_loaded_.Invoke(active_scene_.name);
}

void Engine::LoadSceneAdditiveNow(int build_index) {
  auto it = scene_table_.find(build_index);
  if (it == scene_table_.end()) {
    Log::Error("Scene with build index " + std::to_string(build_index) + " is not registered");
    return;
  }
  additive_scenes_.push_back(Scene{build_index, it->second.name, {}});
  std::string name = it->second.name;
  auto build = it->second.build;
  // A build may load further scenes next to this one; each gets back the
  // scene that was being built before it.
  int outer = std::exchange(building_additive_, static_cast<int>(additive_scenes_.size()) - 1);
  if (build) build();
  // A single load inside the build has unloaded every additive scene.
  building_additive_ = outer < static_cast<int>(additive_scenes_.size()) ? outer : -1;
  on_scene_loaded_.Invoke(name);
}

void Engine::DestroyAllObjects() {
  auto roots = std::move(active_scene_.roots);
  active_scene_.roots.clear();
  auto additive = std::move(additive_scenes_);
  additive_scenes_.clear();
  building_additive_ = -1;
  for (auto& scene : additive) roots.insert(roots.end(), scene.roots.begin(), scene.roots.end());
  for (auto& root : roots) GameObject::Destroy(root);
  auto kept = std::move(kept_scene_.roots);
  kept_scene_.roots.clear();
  for (auto& root : kept) GameObject::Destroy(root);
}

}  // namespace platform::core
