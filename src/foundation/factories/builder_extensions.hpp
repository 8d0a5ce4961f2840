#pragma once
// The builder helper With: sets up an object in place and hands it back, so
// that a chain of settings reads as one expression.

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace foundation::factories {

class BuilderTemplateExtensions {
 public:
  template <class T, class Set>
  requires std::invocable<Set, T&>
  static T& With(T& self, Set&& set) {
    std::forward<Set>(set)(self);
    return self;
  }

  // Applies when the condition, asked now, holds and apply is given.
  template <class T, class When>
  requires std::invocable<When>
  static T& With(T& self, const std::type_identity_t<std::function<void(T&)>>& apply, When&& when) {
    if (std::forward<When>(when)() && apply) apply(self);
    return self;
  }

  template <class T>
  static T& With(T& self, const std::type_identity_t<std::function<void(T&)>>& apply, bool when) {
    if (when && apply) apply(self);
    return self;
  }
};

}  // namespace foundation::factories
