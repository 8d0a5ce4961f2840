// The colour-tagging logger.

#include "foundation/logging/colored_logger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"

namespace {

using foundation::logging::ColoredLogger;
using platform::core::LogLevel;

TEST(LoggingColoredLogger, WrapsTheMessageInAColourTagAtEachLevel) {
  platform::core::ScopedLogCapture capture;
  platform::core::Log::SetConsoleEnabled(false);
  // 0.5 of 255 is 127.5, which rounds to the even 128.
  const platform::core::Color color{1, 0.5f, 0.0f, 0.2f};
  ColoredLogger::Log("loaded", color);
  ColoredLogger::LogWarning("slow", {0, 1, 0, 1});
  ColoredLogger::LogError("failed", {2, -1, 0.2f, 1}, nullptr);
  EXPECT_EQ(capture->Messages(LogLevel::Info),
            std::vector<std::string>{"<color=#FF8000>loaded</color>"});
  EXPECT_EQ(capture->Messages(LogLevel::Warning),
            std::vector<std::string>{"<color=#00FF00>slow</color>"});
  EXPECT_EQ(capture->Messages(LogLevel::Error),
            std::vector<std::string>{"<color=#FF0033>failed</color>"});
  EXPECT_EQ(ColoredLogger::ColorizeMessage("x", {0.0f, 0.0f, 1.0f, 1}), "<color=#0000FF>x</color>");
}

}  // namespace
