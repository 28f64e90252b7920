/*
 * Checks the playback clock on its own, without a component or a scene. Step advances the clock by
 * dt, wraps or stops it at the interpolation time, and returns the point for the new time, or
 * nothing if there is nothing to play. The state lives in the BezierPlayback itself, so what one
 * Step leaves behind decides the next.
 */
#include "Math/BezierPlayback.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Ten units along x, so with an interpolation time of 10 the returned x equals the clock.
const std::vector<glm::vec3> kLine = {{0, 0, 0}, {10, 0, 0}};
}

// Looping takes off whole passes: 5 on a length of 2 leaves 1, halfway, so x is 5. A step of 4
// lands on the end and stays at 2 rather than 0. Without loop only going past the end stops
// playback: 9 + 1 keeps it active, 9 + 5 does not. A paused curve still returns its point.
TEST(BezierPlayback, Step) {
  struct Case {
    const char* name;
    BezierPlayback before;
    std::vector<glm::vec3> points;
    float dt;
    bool plays;
    float timeAfter;
    bool activeAfter;
    float x;  // of the returned point
  };
  auto playing = [](float interpolationTime, float currentTime, bool loop, bool paused = false) {
    BezierPlayback playback;
    playback.interpolationTime = interpolationTime;
    playback.currentTime = currentTime;
    playback.loop = loop;
    playback.paused = paused;
    playback.active = true;
    return playback;
  };
  BezierPlayback inactive = playing(10, 3, false);
  inactive.active = false;
  const Case cases[] = {
      {"advances", playing(10, 0, false), kLine, 2.5f, true, 2.5f, true, 2.5f},
      {"paused holds the clock", playing(10, 4, false, true), kLine, 2.5f, true, 4, true, 4},
      {"loop wraps whole passes", playing(2, 0, true), kLine, 5, true, 1, true, 5},
      {"loop landing on the end stays there", playing(2, 0, true), kLine, 4, true, 2, true, 10},
      {"without loop stops on the last point", playing(10, 9, false), kLine, 5, true, 10, false, 10},
      {"exactly at the end keeps playing", playing(10, 9, false), kLine, 1, true, 10, true, 10},
      {"tiny interpolation time still wraps", playing(1e-30f, 0, true), kLine, 0.1f, true, -1, true, -1},
      {"inactive does nothing", inactive, kLine, 1, false, 3, false, 0},
      {"no points does nothing", playing(10, 3, false), {}, 1, false, 3, true, 0},
      {"zero interpolation time does nothing", playing(0, 0, false), kLine, 1, false, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BezierPlayback playback = c.before;
    const auto point = playback.Step(c.points, c.dt);
    // Must stop the test on a mismatch, since the point is dereferenced below.
    ASSERT_EQ(point.has_value(), c.plays);
    EXPECT_EQ(playback.active, c.activeAfter);
    // A negative expectation means "not compared". With an interpolation time of 1e-30 the
    // remainder depends on rounding, so only the bounds below are checked.
    if (c.timeAfter >= 0) {
      EXPECT_FLOAT_EQ(playback.currentTime, c.timeAfter);
    }
    EXPECT_GE(playback.currentTime, 0.0f);
    // A step that does nothing leaves the clock alone, so the bound also admits the time it
    // started from.
    EXPECT_LE(playback.currentTime, std::max(playback.interpolationTime, c.before.currentTime));
    if (c.plays && c.x >= 0) {
      EXPECT_FLOAT_EQ(point->x, c.x);
    }
  }
}

TEST(BezierPlayback, StoppedCurveShowsTheLastPointUntilRestarted) {
  BezierPlayback playback;
  playback.interpolationTime = 2;
  playback.active = true;
  // 3 is past the end at 2: this step still returns a point, but switches playback off.
  ASSERT_TRUE(playback.Step(kLine, 3));
  EXPECT_FALSE(playback.active);
  // Switching it on again shows the end once and stops, since the clock still stands at the end.
  playback.active = true;
  const auto point = playback.Step(kLine, 0.5f);
  ASSERT_TRUE(point);
  EXPECT_EQ(point->x, 10.0f);
  EXPECT_FALSE(playback.active);
}
