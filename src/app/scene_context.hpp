#pragma once
// A scene's own container, kept by an object of the scene: the container is
// a child of the root container, and goes when the scene's objects do.

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"

namespace app {

class SceneContext final : public platform::core::Component {
 public:
  // An object at the root of the active scene holding a new child of parent.
  static std::shared_ptr<SceneContext> Create(
      const std::shared_ptr<platform::di::Container>& parent);

  const std::shared_ptr<platform::di::Container>& Container() const { return _container; }

  void OnDestroy() override;

 private:
  std::shared_ptr<platform::di::Container> _container;
};

}  // namespace app
