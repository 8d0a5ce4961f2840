#pragma once
// A scene loaded through the asset catalogue: a scene registered with the
// engine, found by its name, loaded alone (single) or next to those already
// loaded (additive), and activated at once or when its holder says so. A
// scene's objects exist only once it is activated: activation runs its build.

#include <memory>
#include <string>

#include "platform/task/task.hpp"

namespace platform::assets {

enum class LoadSceneMode { Single, Additive };

class SceneInstance : public std::enable_shared_from_this<SceneInstance> {
 public:
  SceneInstance(std::string name, int build_index, LoadSceneMode mode);

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return build_index_; }
  LoadSceneMode Mode() const { return mode_; }
  bool IsActivated() const { return activated_; }

  // Activates the scene on the next frame, if it is not active yet; the task
  // ends once it is. Needs a current engine.
  task::Task<void> ActivateAsync();
  // Activates the scene at once on the current engine; does nothing the
  // second time.
  void Activate();

 private:
  static task::Task<void> ActivateOnNextFrame(std::shared_ptr<SceneInstance> self);

  std::string name_;
  int build_index_;
  LoadSceneMode mode_;
  bool activated_ = false;
};

}  // namespace platform::assets
