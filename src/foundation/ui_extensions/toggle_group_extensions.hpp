#pragma once
// The toggles of a UI toggle group.

#include <memory>
#include <vector>

#include "platform/ui/toggle_group.hpp"

namespace foundation::ui_extensions {

class ToggleGroupExtensions {
 public:
  // The toggles registered with the group, in the order they joined.
  static std::vector<std::shared_ptr<platform::ui::Toggle>> GetToggles(
      const platform::ui::ToggleGroup& group) {
    return group.RegisteredToggles();
  }
};

}  // namespace foundation::ui_extensions
