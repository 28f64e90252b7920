/*
 * Checks how trigger axes 4 and 5 are mapped so that each pad reads -1 at rest. The first reading
 * of a pad fixes its rest value, and later readings of that pad are converted with it until Forget
 * drops it. The order of Apply calls therefore matters in each test.
 */
#include "Core/TriggerCalibration.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A reading of six axes with the two triggers at the values given.
std::vector<float> Reading(float left, float right) { return {0.3f, -0.2f, 0.0f, 0.0f, left, right}; }

TEST(TriggerCalibrationTest, TriggersReadMinusOneAtRestWhateverThePadReportsThere) {
  struct Case {
    const char* name;
    float firstReading;
    float later;
    float expected;
  };
  // For a pad resting at 0 the range 0 to 1 is stretched to -1 to 1: 0.5 becomes 2 * 0.5 - 1 = 0,
  // and anything below rest is held at -1.
  const Case cases[] = {
      {"a pad resting at -1 is left alone", -1.0f, 0.0f, 0.0f},
      {"a pad resting at 0 reads -1 at rest", 0.0f, 0.0f, -1.0f},
      {"its half pull", 0.0f, 0.5f, 0.0f},
      {"its full pull", 0.0f, 1.0f, 1.0f},
      {"below its rest", 0.0f, -0.5f, -1.0f},
      {"held at the first reading: the usual rest is assumed", 0.9f, 0.2f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TriggerCalibration calibration;
    std::vector<float> first = Reading(c.firstReading, c.firstReading);
    calibration.Apply(1, first);
    std::vector<float> axes = Reading(c.later, -1.0f);
    calibration.Apply(1, axes);
    EXPECT_FLOAT_EQ(axes[4], c.expected);
    EXPECT_FLOAT_EQ(axes[0], 0.3f) << "sticks are not touched";
  }
}

TEST(TriggerCalibrationTest, AResting0TriggerDoesNotReadAsPulledByTheGame) {
  TriggerCalibration calibration;
  std::vector<float> axes = Reading(0.0f, 0.0f);
  calibration.Apply(0, axes);
  // The game counts a trigger as pulled when its value * 0.5 > -0.3.
  EXPECT_FALSE(axes[4] * 0.5f > -0.3f);
  EXPECT_FALSE(axes[5] * 0.5f > -0.3f);
}

TEST(TriggerCalibrationTest, EachPadIsMeasuredAtItsFirstReadingAndAgainAfterItLeaves) {
  TriggerCalibration calibration;
  std::vector<float> resting = Reading(0.0f, 0.0f);
  calibration.Apply(0, resting);
  std::vector<float> other = Reading(-1.0f, -1.0f);
  calibration.Apply(2, other);
  std::vector<float> pulled = Reading(0.0f, 0.0f);
  calibration.Apply(2, pulled);
  EXPECT_FLOAT_EQ(pulled[4], 0.0f) << "pad 2 rests at -1, so 0 is half pulled there";

  // Without forgetting, the new pad would inherit a rest of 0 and the half pull below would read
  // -1.
  calibration.Forget(0);
  std::vector<float> replugged = Reading(-1.0f, -1.0f);
  calibration.Apply(0, replugged);
  std::vector<float> half = Reading(0.0f, 0.0f);
  calibration.Apply(0, half);
  EXPECT_FLOAT_EQ(half[4], 0.0f);

  // Two axes include no triggers, so the reading must keep its size.
  std::vector<float> shortReading = {0.0f, 0.0f};
  calibration.Apply(3, shortReading);
  EXPECT_EQ(shortReading.size(), 2u);
  std::vector<float> outside = Reading(0.0f, 0.0f);
  // An index outside the pads that are tracked leaves the reading as it was.
  calibration.Apply(7, outside);
  EXPECT_FLOAT_EQ(outside[4], 0.0f);
}
}  // namespace
