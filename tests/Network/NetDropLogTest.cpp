/*
 * Gives the log thinning its times by hand, so a flood and the second after it are checked without
 * sleeping.
 */
#include "Network/NetDropLog.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace {
TEST(NetDropLogTest, AFloodIsThinnedAndTheNextLineCountsWhatWasNotShown) {
  // The thinning state outlives a test, so it is cleared here and again at the end.
  NetDropLog::ResetThinning();
  LogCapture log;
  const auto start = NetDropLog::Clock::now();
  for (int i = 0; i < 1000; ++i) NetDropLog::Report("a datagram from 10.0.0.9:1", "unknown kind 77", start);
  EXPECT_EQ(log.Count(LogLevel::Warn), NetDropLog::kLinesPerSecond);
  EXPECT_TRUE(log.Contains("dropped a datagram from 10.0.0.9:1: unknown kind 77"));

  // One millisecond past the full second, so a line may show again.
  NetDropLog::Report("a datagram from 10.0.0.9:1", "empty record", start + std::chrono::milliseconds(1001));
  EXPECT_EQ(log.Count(LogLevel::Warn), NetDropLog::kLinesPerSecond + 1);
  const std::size_t unshown = 1000 - NetDropLog::kLinesPerSecond;
  EXPECT_TRUE(log.Contains("empty record (" + std::to_string(unshown) + " more drops not shown)"));
  NetDropLog::ResetThinning();
}
}  // namespace
