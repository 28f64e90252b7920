#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "Network/NetAddress.h"

// The log of dropped network input: one line a drop, thinned when drops flood in. At most kLinesPerSecond
// lines are written in any one second; the drops beyond that are counted, and the next line written says how
// many were not shown.
class NetDropLog {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kLinesPerSecond = 20;

  // Logs (or counts) one dropped datagram: where it came from and why it was dropped.
  static void Report(const NetAddress& source, const std::string& reason);
  // The same for a drop that is not a received datagram; source says what dropped it.
  static void Report(const std::string& source, const std::string& reason);
  // As Report, at a given moment (tests).
  static void Report(const std::string& source, const std::string& reason, Clock::time_point now);
  // Drops reported since the program started (shown or not).
  static std::size_t TotalDrops();
  // Forgets the current second's budget and the unshown count (tests).
  static void ResetThinning();

 private:
  // True when a line may still be written in the second that holds now.
  static bool HasRoom(Clock::time_point now);
  // Counts a drop that is not shown.
  static void Count();
};
