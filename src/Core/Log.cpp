/*
 * Formats log lines for standard error and passes them to one optional sink. The sink and the
 * console level live in function-local statics, so logging already works while other static
 * objects are being constructed.
 */
#include "Core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace {
Log::Sink& ExtraSink() {
  static Log::Sink sink;
  return sink;
}

LogLevel& ConsoleLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Trace: return "trace";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
    case LogLevel::Fatal: return "fatal";
  }
  return "?";
}
}  // namespace

const char* Log::ChannelName(LogChannel channel) { return channel == LogChannel::Core ? "CORE" : "CLIENT"; }

void Log::Write(LogChannel channel, LogLevel level, const std::string& message) {
  if (level >= ConsoleLevel()) {
    std::fprintf(stderr, "[%s] %s: %s\n", ChannelName(channel), LevelName(level), message.c_str());
  }
  // An empty std::function throws when called, hence the test.
  if (ExtraSink()) ExtraSink()(channel, level, message);
}

void Log::Fatal(const std::string& message) {
  Write(LogChannel::Core, LogLevel::Fatal, message);
  // abort need not flush open streams, so the last message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

Log::Sink Log::SetSink(Sink sink) {
  // The old sink is moved out before the slot is overwritten, so a caller can put it back later.
  Sink previous = std::move(ExtraSink());
  ExtraSink() = std::move(sink);
  return previous;
}

void Log::SetConsoleLevel(LogLevel level) { ConsoleLevel() = level; }
