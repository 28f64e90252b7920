/*
 * Writes one warning per drop until the current window is full, then only counts. The Report
 * overloads share one static state, and HasRoom opens a new window while Count records the silent
 * drops. The next line written carries the unshown count and clears it.
 */
#include "Network/NetDropLog.h"

#include "Core/Log.h"

namespace {
struct DropLogState {
  NetDropLog::Clock::time_point windowStart{};
  std::size_t linesInWindow = 0;
  std::size_t unshown = 0;
  std::size_t total = 0;
};

DropLogState& State() {
  static DropLogState state;
  return state;
}
}  // namespace

void NetDropLog::Report(const NetAddress& source, const std::string& reason) {
  const Clock::time_point now = Clock::now();
  // A flood is counted without spelling out each source.
  if (!HasRoom(now)) {
    Count();
    return;
  }
  // The same now is passed on, so the second HasRoom check gives the same answer as the first.
  Report("a datagram from " + source.ToString(), reason, now);
}

void NetDropLog::Report(const std::string& source, const std::string& reason) { Report(source, reason, Clock::now()); }

bool NetDropLog::HasRoom(Clock::time_point now) {
  DropLogState& state = State();
  // A window starts with its first line, not on a clock second; zero lines therefore always
  // restarts it at now.
  if (state.linesInWindow == 0 || now - state.windowStart >= std::chrono::seconds(1)) {
    state.windowStart = now;
    state.linesInWindow = 0;
  }
  return state.linesInWindow < kLinesPerSecond;
}

void NetDropLog::Count() {
  DropLogState& state = State();
  ++state.total;
  ++state.unshown;
}

void NetDropLog::Report(const std::string& source, const std::string& reason, Clock::time_point now) {
  if (!HasRoom(now)) {
    Count();
    return;
  }
  DropLogState& state = State();
  ++state.total;
  ++state.linesInWindow;
  std::string line = "Network: dropped " + source + ": " + reason;
  if (state.unshown > 0) line += " (" + std::to_string(state.unshown) + " more drops not shown)";
  state.unshown = 0;
  Log::CoreWarn(line);
}

std::size_t NetDropLog::TotalDrops() { return State().total; }

void NetDropLog::ResetThinning() {
  DropLogState& state = State();
  // Zero lines makes the next HasRoom open a fresh window; total is left alone.
  state.linesInWindow = 0;
  state.unshown = 0;
}
