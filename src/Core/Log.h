#pragma once

#include <functional>
#include <string>

// The engine's log with its two channels: "CORE" for the engine, "CLIENT" for the game.
enum class LogChannel { Core, Client };
enum class LogLevel { Trace, Info, Warn, Error, Fatal };

class Log {
 public:
  using Sink = std::function<void(LogChannel, LogLevel, const std::string&)>;

  // Writes one line to standard error (and to the installed sink, if any).
  static void Write(LogChannel channel, LogLevel level, const std::string& message);

  static void CoreTrace(const std::string& message) { Write(LogChannel::Core, LogLevel::Trace, message); }
  static void CoreInfo(const std::string& message) { Write(LogChannel::Core, LogLevel::Info, message); }
  static void CoreWarn(const std::string& message) { Write(LogChannel::Core, LogLevel::Warn, message); }
  static void CoreError(const std::string& message) { Write(LogChannel::Core, LogLevel::Error, message); }
  static void ClientInfo(const std::string& message) { Write(LogChannel::Client, LogLevel::Info, message); }
  static void ClientWarn(const std::string& message) { Write(LogChannel::Client, LogLevel::Warn, message); }
  static void ClientError(const std::string& message) { Write(LogChannel::Client, LogLevel::Error, message); }

  // Reports a broken promise of the code itself and stops the program.
  [[noreturn]] static void Fatal(const std::string& message);

  // Replaces the extra sink (tests capture lines with it); returns the previous one.
  static Sink SetSink(Sink sink);

  // Lines below this level are not written to standard error (the sink still sees them).
  static void SetConsoleLevel(LogLevel level);

  static const char* ChannelName(LogChannel channel);
};

// A check of something the code itself guarantees; on failure logs expression, file and line, then aborts.
#define ENGINE_ASSERT(expression)                                                  \
  do {                                                                             \
    if (!(expression)) Log::Fatal(std::string("assertion failed: ") + #expression + \
                                  " (" + __FILE__ + ":" + std::to_string(__LINE__) + ")"); \
  } while (false)
