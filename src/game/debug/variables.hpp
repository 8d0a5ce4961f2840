#pragma once
// The debug console's variables: the level number, which the developer sets
// to jump to a level.

#include <memory>

#include "platform/console/debug_console.hpp"

namespace game::debug {

struct Variables {
  std::shared_ptr<platform::console::IntVariable> LevelIndex =
      std::make_shared<platform::console::IntVariable>("Level index", 0,
                                                       platform::console::VariableFlags::None);
};

}  // namespace game::debug
