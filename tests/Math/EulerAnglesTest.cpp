#include "Math/EulerAngles.h"

#include <gtest/gtest.h>

#include "Physics/OBB.h"
#include "support/VectorExpect.h"

namespace {
void ExpectMatrixNear(const glm::mat4& expected, const glm::mat4& actual, float tolerance) {
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row)
      EXPECT_NEAR(expected[column][row], actual[column][row], tolerance) << "column " << column << " row " << row;
}

struct Case {
  const char* name;
  glm::vec3 degrees;
};

const Case kAngles[] = {
    {"none", {0.0f, 0.0f, 0.0f}},
    {"x only", {35.0f, 0.0f, 0.0f}},
    {"y only", {0.0f, -70.0f, 0.0f}},
    {"z only", {0.0f, 0.0f, 125.0f}},
    {"all three", {30.0f, 40.0f, 50.0f}},
    {"ship lean and yaw", {10.0f, 20.0f, 30.0f}},
    {"past a half turn", {170.0f, -100.0f, 200.0f}},
    {"more than a turn", {450.0f, 0.0f, -400.0f}},
    {"near the lock", {20.0f, 89.5f, 10.0f}},
    {"lock up", {30.0f, 90.0f, 15.0f}},
    {"lock down", {-40.0f, -90.0f, 25.0f}},
    {"lock on the middle of the other order", {30.0f, 15.0f, 90.0f}},
    {"lock down on z", {-20.0f, 60.0f, -90.0f}},
};

const EulerOrder kOrders[] = {EulerOrder::RyRzRx, EulerOrder::RzRyRx};
}  // namespace

// Composing, taking apart near the same angles and composing again gives the same rotation and, for any order and
// any angle set (gimbal locks included), the same angles: a rotation the gizmo did not turn comes back unchanged.
TEST(EulerAnglesTest, RoundTripsInBothOrders) {
  for (const EulerOrder order : kOrders) {
    for (const Case& c : kAngles) {
      SCOPED_TRACE(std::string(c.name) + (order == EulerOrder::RyRzRx ? " RyRzRx" : " RzRyRx"));
      const glm::mat4 rotation = EulerRotation(c.degrees, order);
      const glm::vec3 back = EulerFromRotation(glm::mat3(rotation), order, c.degrees);
      ExpectNear(back, c.degrees, 0.05f);
      ExpectMatrixNear(rotation, EulerRotation(back, order), 1e-5f);
      // Without a hint the angles may be another set, but they make the same rotation.
      const glm::vec3 unhinted = EulerFromRotation(glm::mat3(rotation), order, glm::vec3(0.0f));
      ExpectMatrixNear(rotation, EulerRotation(unhinted, order), 1e-5f);
    }
  }
}

// Away from the lock the angles come back to float precision.
TEST(EulerAnglesTest, AnglesAwayFromTheLockAreExact) {
  for (const EulerOrder order : kOrders) {
    const glm::vec3 degrees(30.0f, 40.0f, 50.0f);
    const glm::vec3 back = EulerFromRotation(glm::mat3(EulerRotation(degrees, order)), order, degrees);
    ExpectNear(back, degrees, 1e-3f);
  }
}

// Taking a matrix apart in the other order than it was made in gives other angles: what made an oriented box turn
// by itself when the editor decomposed it as a plain Transform.
TEST(EulerAnglesTest, TheOtherOrderGivesOtherAngles) {
  const glm::vec3 degrees(30.0f, 40.0f, 50.0f);
  const glm::mat3 rotation(EulerRotation(degrees, EulerOrder::RyRzRx));
  const glm::vec3 wrong = EulerFromRotation(rotation, EulerOrder::RzRyRx, degrees);
  EXPECT_GT(glm::length(wrong - degrees), 1.0f);
}

// The hint picks the set: the other solution of the middle angle, and whole turns.
TEST(EulerAnglesTest, HintChoosesAmongEquivalentSets) {
  const glm::mat3 rotation(EulerRotation({0.0f, 120.0f, 0.0f}, EulerOrder::RzRyRx));
  ExpectNear(EulerFromRotation(rotation, EulerOrder::RzRyRx, {0.0f, 120.0f, 0.0f}), {0.0f, 120.0f, 0.0f}, 1e-3f);
  ExpectNear(EulerFromRotation(rotation, EulerOrder::RzRyRx, {170.0f, 50.0f, 170.0f}), {180.0f, 60.0f, 180.0f}, 1e-3f);
  const glm::mat3 yaw(EulerRotation({0.0f, 270.0f, 0.0f}, EulerOrder::RyRzRx));
  ExpectNear(EulerFromRotation(yaw, EulerOrder::RyRzRx, {0.0f, 260.0f, 0.0f}), {0.0f, 270.0f, 0.0f}, 1e-3f);
  ExpectNear(EulerFromRotation(yaw, EulerOrder::RyRzRx, {0.0f, 0.0f, 0.0f}), {0.0f, -90.0f, 0.0f}, 1e-3f);
}

// A whole transform comes apart into the translation, the angles and the scale it was made of, a mirroring one
// with its x scale negative.
TEST(EulerAnglesTest, TransformsComeApartIntoTheirComponents) {
  for (const EulerOrder order : kOrders) {
    for (const glm::vec3 scale : {glm::vec3(1.0f), glm::vec3(2.0f, 0.5f, 3.0f), glm::vec3(-2.0f, 1.0f, 1.0f)}) {
      const TransformComponents made{{4.0f, -5.0f, 6.0f}, {30.0f, 40.0f, 50.0f}, scale};
      const TransformComponents back = DecomposeTransform(ComposeTransform(made, order), order, made.rotation);
      ExpectNear(back.translation, made.translation, 1e-5f);
      ExpectNear(back.rotation, made.rotation, 1e-3f);
      ExpectNear(back.scale, made.scale, 1e-5f);
    }
  }
}

// Oriented boxes turn in the order the gizmo takes them apart in.
TEST(EulerAnglesTest, OrientedBoxesUseRyRzRx) {
  const glm::vec3 degrees(30.0f, 40.0f, 50.0f);
  ExpectMatrixNear(EulerRotation(degrees, EulerOrder::RyRzRx), OBB::RotationFromEuler(degrees), 0.0f);
}
