#include "platform/core/log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace platform::core {
namespace {

struct LogRegistry {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::atomic<bool> console{true};
  // Kept equal to !sinks.empty(), for readers that take no lock.
  std::atomic<bool> has_sinks{false};
};

LogRegistry& Registry() {
  static LogRegistry* registry = new LogRegistry();  // never destroyed: logging may happen at exit
  return *registry;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
  Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

bool Log::Listens(LogLevel) {
  auto& registry = Registry();
  return registry.console.load(std::memory_order_relaxed) ||
         registry.has_sinks.load(std::memory_order_relaxed);
}

void Log::Write(LogLevel level, std::string_view message) {
  auto& registry = Registry();
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    std::lock_guard lock(registry.mutex);
    sinks = registry.sinks;
  }
  if (registry.console.load()) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
  }
  for (auto& sink : sinks) sink->Write(level, message);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  auto& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.sinks.push_back(std::move(sink));
  registry.has_sinks = true;
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& registry = Registry();
  std::lock_guard lock(registry.mutex);
  std::erase(registry.sinks, sink);
  registry.has_sinks = !registry.sinks.empty();
}

void Log::SetConsoleEnabled(bool enabled) {
  Registry().console = enabled;
}

void CapturingLogSink::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  entries_.push_back({level, std::string(message)});
}

std::vector<CapturingLogSink::Entry> CapturingLogSink::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> CapturingLogSink::Messages(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.level == level) out.push_back(e.message);
  return out;
}

bool CapturingLogSink::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.message.find(fragment) != std::string::npos; });
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.level == level && e.message.find(fragment) != std::string::npos;
  });
}

size_t CapturingLogSink::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [&](const Entry& e) { return e.level == level; }));
}

std::string CapturingLogSink::AllText() const {
  std::lock_guard lock(mutex_);
  std::string out;
  for (auto& e : entries_) {
    out += e.message;
    out += '\n';
  }
  return out;
}

void CapturingLogSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CapturingLogSink>()) {
  Log::AddSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
  Log::RemoveSink(sink_);
}

}  // namespace platform::core
