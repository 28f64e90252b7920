/*
 * Drives the frame timer with a hand-set clock and checks the clamped step, the raw step and the
 * frame count per second. Start comes first, then one Tick per frame, each reading whatever time
 * the test has set.
 */
#include "Core/FrameTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class FrameTimerTest : public ::testing::Test {
 protected:
  double m_now = 0.0;
  // The clock reads m_now, which is declared first so that it is initialized before the timer can
  // ask for it.
  FrameTimer m_timer{[this] { return m_now; }};

  void TickAt(double time) {
    m_now = time;
    m_timer.Tick();
  }
};

TEST_F(FrameTimerTest, EverythingIsZeroUntilTheFirstFrame) {
  m_now = 2.0;
  m_timer.Start();
  EXPECT_EQ(m_timer.dt(), 0.0f);
  EXPECT_EQ(m_timer.rawDt(), 0.0f);
  EXPECT_EQ(m_timer.fps(), 0);
}

TEST_F(FrameTimerTest, FrameLengths) {
  struct Case {
    const char* name;
    double previousFrame;
    double thisFrame;
    float dt;
    float rawDt;
  };
  const Case cases[] = {
      {"a 5 ms frame is not stretched", 2.0, 2.005, 0.005f, 0.005f},
      {"a 60 Hz frame", 2.0, 2.0 + 1.0 / 60.0, 1.0f / 60.0f, 1.0f / 60.0f},
      {"a frame of exactly the cap", 2.0, 2.1, 0.1f, 0.1f},
      {"a long frame is clamped for logic only", 2.0, 2.4, 0.1f, 0.4f},
      {"a clock set back gives no negative step", 2.0, 1.5, 0.0f, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double now = 1.0;
    FrameTimer timer([&now] { return now; });
    timer.Start();
    // The first Tick only sets the reference point; the second one measures the case, such as 2.4
    // - 2.0 = 0.4 raw and 0.1 clamped.
    now = c.previousFrame;
    timer.Tick();
    now = c.thisFrame;
    timer.Tick();
    EXPECT_FLOAT_EQ(timer.dt(), c.dt);
    EXPECT_FLOAT_EQ(timer.rawDt(), c.rawDt);
  }
}

TEST_F(FrameTimerTest, FirstFrameMeasuresTheWholeStartUp) {
  m_now = 3.0;
  m_timer.Start();
  TickAt(7.5);  // start-up and preloading took until 7.5 s on the window library's clock
  // Measured from clock zero, not from Start at 3.0, which would give 4.5.
  EXPECT_FLOAT_EQ(m_timer.rawDt(), 7.5f);
  EXPECT_FLOAT_EQ(m_timer.dt(), FrameTimer::kMaxDt);
  TickAt(7.51);
  EXPECT_NEAR(m_timer.dt(), 0.01f, 1e-5f);
}

TEST_F(FrameTimerTest, FpsChangesOncePerSecondCountingTheCurrentFrame) {
  m_now = 10.0;
  m_timer.Start();
  std::vector<int> seen;
  for (int frame = 1; frame <= 8; ++frame) {  // eight frames in the first second
    TickAt(10.0 + 0.125 * frame);
    seen.push_back(m_timer.fps());
  }
  for (int frame = 1; frame <= 4; ++frame) {  // four in the next
    TickAt(11.0 + 0.25 * frame);
    seen.push_back(m_timer.fps());
  }
  TickAt(14.5);  // one frame longer than a second
  seen.push_back(m_timer.fps());
  // The eighth frame, at 11.0, completes the second and counts itself. The value 8 then stands
  // until 12.0 gives 4, and the lone frame at 14.5 gives 1.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 4, 1}));
}

TEST_F(FrameTimerTest, OnlyTheFirstStartSetsTheFpsClock) {
  m_now = 10.0;
  m_timer.Start();
  m_now = 10.5;
  // If this call moved the fps clock to 10.5, only half a second would have passed at 11.0 and fps
  // would still be 0.
  m_timer.Start();
  TickAt(11.0);
  EXPECT_EQ(m_timer.fps(), 1);
}
}  // namespace
