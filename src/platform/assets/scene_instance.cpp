#include "platform/assets/scene_instance.hpp"

#include <utility>

#include "platform/core/engine.hpp"
#include "platform/task/awaiters.hpp"

namespace platform::assets {

SceneInstance::SceneInstance(std::string name, int build_index, LoadSceneMode mode)
    : name_(std::move(name)), build_index_(build_index), mode_(mode) {}

void SceneInstance::Activate() {
  if (activated_) return;
  activated_ = true;
  auto& engine = core::Engine::Current();
  if (mode_ == LoadSceneMode::Single)
    engine.LoadSceneNow(build_index_);
  else
    engine.LoadSceneAdditiveNow(build_index_);
}

task::Task<void> SceneInstance::ActivateAsync() {
  return ActivateOnNextFrame(shared_from_this());
}

task::Task<void> SceneInstance::ActivateOnNextFrame(std::shared_ptr<SceneInstance> self) {
  if (self->activated_) co_return;
  auto next_frame = task::NextFrame();
  co_await next_frame;
  self->Activate();
}

}  // namespace platform::assets
