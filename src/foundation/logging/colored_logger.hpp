#pragma once
// Log lines wrapped in a rich-text colour tag: "<color=#RRGGBB>" + message +
// "</color>", with the colour's red, green and blue as upper-case hex.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"

namespace foundation::logging {

class ColoredLogger {
 public:
  // The context names the object a line is about; the log keeps no objects,
  // so it is accepted and not written.
  using Context = std::shared_ptr<platform::core::GameObject>;

  static void Log(std::string_view message, platform::core::Color color,
                  const Context& context = nullptr);
  static void LogWarning(std::string_view message, platform::core::Color color,
                         const Context& context = nullptr);
  static void LogError(std::string_view message, platform::core::Color color,
                       const Context& context = nullptr);
  static std::string ColorizeMessage(std::string_view message, platform::core::Color color);
};

}  // namespace foundation::logging
