#pragma once
// Factories that create objects through the DI container. Each holds the
// container it was created in; a template object is made inside a new child
// container of it, so the new components receive their injections from there.

#include <memory>
#include <stdexcept>

#include "foundation/factories/template_instantiation.hpp"
#include "platform/assets/asset_types.hpp"
#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"

namespace foundation::factories {

namespace detail {
// Weak: the container usually owns the factory.
std::shared_ptr<platform::di::Container> LockFactoryContainer(
    const std::weak_ptr<platform::di::Container>& container);
// The child container lives as long as the object made in it, so that what
// it was given is not disposed under the object's feet.
void KeepWhileAlive(const std::shared_ptr<platform::di::Container>& child,
                    const std::shared_ptr<platform::core::GameObject>& object);
}  // namespace detail

// From (template, parent) to the new object.
class SimpleComponentFactory {
 public:
  explicit SimpleComponentFactory(const std::shared_ptr<platform::di::Container>& container)
      : _container(container) {}
  static std::shared_ptr<SimpleComponentFactory> Create(platform::di::Resolver& resolver) {
    return std::make_shared<SimpleComponentFactory>(resolver.GetContainer().shared_from_this());
  }

  std::shared_ptr<platform::core::GameObject> Create(
      const platform::assets::Template& object_template,
      const std::shared_ptr<platform::core::GameObject>& parent);

 private:
  std::weak_ptr<platform::di::Container> _container;
};

template <class TTemplate, class... Rest>
class SimpleComponentFactoryOf;

// From (template, parent) to the new object's TReturn component.
template <class TTemplate, class TReturn>
class SimpleComponentFactoryOf<TTemplate, TReturn> {
 public:
  explicit SimpleComponentFactoryOf(const std::shared_ptr<platform::di::Container>& container)
      : _container(container) {}
  static std::shared_ptr<SimpleComponentFactoryOf> Create(platform::di::Resolver& resolver) {
    return std::make_shared<SimpleComponentFactoryOf>(resolver.GetContainer().shared_from_this());
  }

  std::shared_ptr<TReturn> Create(const TTemplate& object_template,
                                  const std::shared_ptr<platform::core::GameObject>& parent) {
    auto child = detail::LockFactoryContainer(_container)->CreateChild();
    auto object = InstantiateTemplate(*child, object_template, parent);
    detail::KeepWhileAlive(child, object);
    return object->template GetComponent<TReturn>();
  }

 private:
  std::weak_ptr<platform::di::Container> _container;
};

// The same, with a value that only TReturn's injection sees.
template <class TTemplate, class TParam, class TReturn>
class SimpleComponentFactoryOf<TTemplate, TParam, TReturn> {
 public:
  explicit SimpleComponentFactoryOf(const std::shared_ptr<platform::di::Container>& container)
      : _container(container) {}
  static std::shared_ptr<SimpleComponentFactoryOf> Create(platform::di::Resolver& resolver) {
    return std::make_shared<SimpleComponentFactoryOf>(resolver.GetContainer().shared_from_this());
  }

  std::shared_ptr<TReturn> Create(const TTemplate& object_template,
                                  const std::shared_ptr<platform::core::GameObject>& parent,
                                  std::shared_ptr<TParam> additional_param) {
    auto child = detail::LockFactoryContainer(_container)->CreateChild();
    child->BindInstance(std::move(additional_param)).template WhenInjectedInto<TReturn>();
    auto object = InstantiateTemplate(*child, object_template, parent);
    detail::KeepWhileAlive(child, object);
    return object->template GetComponent<TReturn>();
  }

 private:
  std::weak_ptr<platform::di::Container> _container;
};

}  // namespace foundation::factories
