// The log's cheap test of whether anyone would read a line.

#include "platform/core/log.hpp"

#include <gtest/gtest.h>

namespace {
using platform::core::Log;
using platform::core::LogLevel;
using platform::core::ScopedLogCapture;

TEST(CoreLog, ListensOnlyWhileTheConsoleOrASinkHears) {
  Log::SetConsoleEnabled(false);
  for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    SCOPED_TRACE(platform::core::LogLevelName(level));
    EXPECT_FALSE(Log::Listens(level));
    {
      ScopedLogCapture outer;
      EXPECT_TRUE(Log::Listens(level));
      {
        ScopedLogCapture inner;
        EXPECT_TRUE(Log::Listens(level));
      }
      // One sink still hears.
      EXPECT_TRUE(Log::Listens(level));
      Log::Write(level, "heard");
      EXPECT_TRUE(outer->Contains(level, "heard"));
    }
    EXPECT_FALSE(Log::Listens(level));
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(Log::Listens(level));
    Log::SetConsoleEnabled(false);
  }
}

}  // namespace
