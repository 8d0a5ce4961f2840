#include "app/scene_context.hpp"

namespace app {

std::shared_ptr<SceneContext> SceneContext::Create(
    const std::shared_ptr<platform::di::Container>& parent) {
  auto object = platform::core::GameObject::Create("SceneContext");
  auto context = object->AddComponent<SceneContext>();
  context->_container = parent->CreateChild();
  return context;
}

void SceneContext::OnDestroy() {
  if (auto container = std::exchange(_container, nullptr)) container->Dispose();
}

}  // namespace app
