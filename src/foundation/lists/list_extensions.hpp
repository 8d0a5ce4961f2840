#pragma once
// Random picks from lists, uniform or by weight, and an in-place shuffle.

#include <concepts>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/random.hpp"

namespace foundation::lists {

// An element that RandomObjectWithWeight can pick.
class IWeightRandomInfo {
 public:
  virtual ~IWeightRandomInfo() = default;
  virtual float Weight() const = 0;
};

namespace detail {
inline float WeightOf(const IWeightRandomInfo& element) {
  return element.Weight();
}
template <class P>
requires requires(const P& p) {
  { p->Weight() } -> std::convertible_to<float>;
}
float WeightOf(const P& element) {
  return element ? element->Weight() : 0.0f;
}
}  // namespace detail

class ListExtensions {
 public:
  // An element at a uniformly random index; null for an empty list.
  template <class T>
  static T* RandomObject(std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[Index(list.size())];
  }
  template <class T>
  static const T* RandomObject(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[Index(list.size())];
  }

  // Shuffles in place: the elements move one by one, each drawn uniformly
  // from those left, to the end of the list.
  template <class T>
  static void Mix(std::vector<T>& list) {
    std::vector<T> left = std::move(list);
    list.clear();
    while (!left.empty()) {
      size_t index = Index(left.size());
      list.push_back(std::move(left[index]));
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }

  // Draws r in [0, total weight] and returns the first element whose running
  // sum of weights exceeds it; null when none does.
  template <class T>
  static const T* RandomObjectWithWeight(const std::vector<T>& list) {
    std::vector<float> sums;
    sums.reserve(list.size());
    float total = 0;
    for (const auto& element : list) {
      total += detail::WeightOf(element);
      sums.push_back(total);
    }
    float r = platform::core::Random::Range(0.0f, total);
    for (size_t i = 0; i < sums.size(); ++i)
      if (sums[i] > r) return &list[i];
    return nullptr;
  }

 private:
  static size_t Index(size_t count) {
    return static_cast<size_t>(platform::core::Random::Range(0, static_cast<int>(count)));
  }
};

}  // namespace foundation::lists
