#pragma once
// The game's log: three levels, any number of sinks. Writing is thread-safe
// because SDK callbacks may log from their own threads.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Whether a line written at the level reaches anyone: the console while it
  // is on, or any sink. No lock is taken, so a caller can skip building a line
  // that nobody would see.
  static bool Listens(LogLevel level);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // The console sink writes to stderr; on by default.
  static void SetConsoleEnabled(bool enabled);
};

// Keeps every line written while it is installed; tests read it back.
class CapturingLogSink : public LogSink {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };

  void Write(LogLevel level, std::string_view message) override;

  std::vector<Entry> Entries() const;
  std::vector<std::string> Messages(LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  // Everything captured, one line per entry, for "never logs X" checks.
  std::string AllText() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

// Installs a capturing sink for the lifetime of the object.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  CapturingLogSink& Sink() { return *sink_; }
  CapturingLogSink* operator->() { return sink_.get(); }

 private:
  std::shared_ptr<CapturingLogSink> sink_;
};

}  // namespace platform::core
