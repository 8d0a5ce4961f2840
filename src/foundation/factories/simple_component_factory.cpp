#include "foundation/factories/simple_component_factory.hpp"

namespace foundation::factories {

namespace detail {
std::shared_ptr<platform::di::Container> LockFactoryContainer(
    const std::weak_ptr<platform::di::Container>& container) {
  auto locked = container.lock();
  if (!locked) throw std::logic_error("The factory's container is gone");
  return locked;
}

void KeepWhileAlive(const std::shared_ptr<platform::di::Container>& child,
                    const std::shared_ptr<platform::core::GameObject>& object) {
  if (!object || !object->IsAlive()) return;
  object->OnDestroyed().Subscribe([child] {});
}
}  // namespace detail

std::shared_ptr<platform::core::GameObject> SimpleComponentFactory::Create(
    const platform::assets::Template& object_template,
    const std::shared_ptr<platform::core::GameObject>& parent) {
  auto child = detail::LockFactoryContainer(_container)->CreateChild();
  auto object = InstantiateTemplate(*child, object_template, parent);
  detail::KeepWhileAlive(child, object);
  return object;
}

}  // namespace foundation::factories
