#pragma once
// A configuration lookup that holds no configuration: every lookup yields
// none. Nothing in the game makes one; settings records come from the data
// cache.

#include <memory>

namespace game::data {

class ConfigsService {
 public:
  template <class T>
  std::shared_ptr<T> TryGetConfig() const {
    return nullptr;
  }
};

}  // namespace game::data
