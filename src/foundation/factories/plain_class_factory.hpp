#pragma once
// New plain objects made by the DI container with their constructor services,
// named by their class at compile time or by a class value at run time.

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "foundation/factories/simple_component_factory.hpp"
#include "platform/core/type_name.hpp"
#include "platform/di/container.hpp"

namespace foundation::factories {

// A class as a value, seen through its base Base, for code that chooses at run
// time what to build. Only made from a class, so it always names one.
template <class Base>
class ClassType {
 public:
  template <class T>
  requires std::derived_from<T, Base>
  static ClassType Of() {
    return ClassType(typeid(T), [](platform::di::Container& container) -> std::shared_ptr<Base> {
      return container.Instantiate<T>();
    });
  }

  std::type_index Id() const { return id_; }
  std::string Name() const { return platform::core::SimpleTypeName(id_); }
  friend bool operator==(const ClassType& a, const ClassType& b) { return a.id_ == b.id_; }

 private:
  friend class PlainClassFactory;
  using Builder = std::function<std::shared_ptr<Base>(platform::di::Container&)>;

  ClassType(std::type_index id, Builder build) : id_(id), build_(std::move(build)) {}

  std::type_index id_;
  Builder build_;
};

class PlainClassFactory {
 public:
  explicit PlainClassFactory(const std::shared_ptr<platform::di::Container>& container)
      : _container(container) {}
  static std::shared_ptr<PlainClassFactory> Create(platform::di::Resolver& resolver) {
    return std::make_shared<PlainClassFactory>(resolver.GetContainer().shared_from_this());
  }

  // A new T each call.
  template <class T>
  std::shared_ptr<T> Create() {
    return detail::LockFactoryContainer(_container)->template Instantiate<T>();
  }

  // A new object of the class the value names, made the same way.
  template <class Base>
  std::shared_ptr<Base> Create(const ClassType<Base>& type) {
    return type.build_(*detail::LockFactoryContainer(_container));
  }

 private:
  std::weak_ptr<platform::di::Container> _container;
};

}  // namespace foundation::factories
