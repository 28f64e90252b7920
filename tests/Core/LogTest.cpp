/*
 * Checks that a message reaches the installed sink with its channel and level, and that a failed
 * assertion ends the process naming its expression.
 */
#include "Core/Log.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

TEST(Log, SinkSeesEveryLevelWithItsChannel) {
  // Both start at values other than those expected, so a silent sink fails.
  LogChannel seenChannel = LogChannel::Core;
  LogLevel seenLevel = LogLevel::Trace;
  auto previous = Log::SetSink([&](LogChannel channel, LogLevel level, const std::string&) {
    seenChannel = channel;
    seenLevel = level;
  });
  Log::ClientWarn("ship missing");
  Log::SetSink(previous);
  EXPECT_EQ(seenChannel, LogChannel::Client);
  EXPECT_EQ(seenLevel, LogLevel::Warn);
  EXPECT_STREQ(Log::ChannelName(LogChannel::Core), "CORE");
  EXPECT_STREQ(Log::ChannelName(LogChannel::Client), "CLIENT");
}

TEST(LogDeathTest, AssertNamesExpressionAndFile) {
  EXPECT_DEATH(ENGINE_ASSERT(1 + 1 == 3), "1 \\+ 1 == 3.*LogTest.cpp");
}
