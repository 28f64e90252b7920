#pragma once

#include <string>
#include <vector>

#include "Core/Log.h"

// Collects every log line written while it lives, for tests that check what was reported.
class LogCapture {
 public:
  LogCapture() {
    m_previous = Log::SetSink([this](LogChannel, LogLevel level, const std::string& line) {
      m_lines.push_back({level, line});
    });
  }
  ~LogCapture() { Log::SetSink(std::move(m_previous)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // True when some line at or above minLevel contains text.
  bool Contains(const std::string& text, LogLevel minLevel = LogLevel::Trace) const {
    for (const auto& entry : m_lines)
      if (entry.level >= minLevel && entry.text.find(text) != std::string::npos) return true;
    return false;
  }
  // The number of lines that contain text.
  size_t Count(const std::string& text) const {
    size_t count = 0;
    for (const auto& entry : m_lines) count += entry.text.find(text) != std::string::npos;
    return count;
  }
  size_t Count(LogLevel minLevel) const {
    size_t count = 0;
    for (const auto& entry : m_lines) count += entry.level >= minLevel;
    return count;
  }

  struct Entry {
    LogLevel level;
    std::string text;
  };
  const std::vector<Entry>& Lines() const { return m_lines; }

 private:
  std::vector<Entry> m_lines;
  Log::Sink m_previous;
};
