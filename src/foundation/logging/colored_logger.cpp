#include "foundation/logging/colored_logger.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/log.hpp"

namespace foundation::logging {

namespace {

// A colour channel as a byte: clamped, scaled to 255, halves to even.
int ChannelByte(float value) {
  if (std::isnan(value)) value = 0;
  return static_cast<int>(std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::string ColoredLogger::ColorizeMessage(std::string_view message, platform::core::Color color) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", ChannelByte(color.r), ChannelByte(color.g),
                ChannelByte(color.b));
  return "<color=#" + std::string(hex) + ">" + std::string(message) + "</color>";
}

void ColoredLogger::Log(std::string_view message, platform::core::Color color, const Context&) {
  platform::core::Log::Info(ColorizeMessage(message, color));
}

void ColoredLogger::LogWarning(std::string_view message, platform::core::Color color,
                               const Context&) {
  platform::core::Log::Warning(ColorizeMessage(message, color));
}

void ColoredLogger::LogError(std::string_view message, platform::core::Color color,
                             const Context&) {
  platform::core::Log::Error(ColorizeMessage(message, color));
}

}  // namespace foundation::logging
