/*
 * Covers the JSON form of an oriented box and its placement by an owning GameObject: keys absent
 * from the file leave the box's corner as it was, and only the corners follow the box's rotation.
 */
#include "Physics/OBBVolume.h"

#include <gtest/gtest.h>

#include "Composition/Transform.h"
#include "support/ObjectModelFixture.h"

using OBBVolumeTest = ObjectModelTest;

TEST_F(OBBVolumeTest, FileKeysRoundTripUnderItsName) {
  OBBVolume box(AABB({1, 0, 0}, {3, 2, 2}), {0, 90, 0});
  nlohmann::json value;
  box.ToJsonWithType(value);
  // The JSON library sorts object keys by character code, so capitals come before "max" and "min"
  // and the text is stable.
  EXPECT_EQ(value.dump(), R"({"Rotation":{"x":0.0,"y":90.0,"z":0.0},"Rtti Type":"OBB",)"
                          R"("max":{"x":3.0,"y":2.0,"z":2.0},"min":{"x":1.0,"y":0.0,"z":0.0}})");

  OBBVolume read(AABB({-1, -1, -1}, {1, 1, 1}), {0, 0, 0});
  nlohmann::json withoutMin = {{"max", {{"x", 3}, {"y", 2}, {"z", 2}}}, {"Rotation", {{"y", 45}}}};
  read.FromJson(withoutMin);
  EXPECT_EQ(read.box.min, glm::vec3(-1, -1, -1)) << "a missing \"min\" keeps the corner";
  EXPECT_EQ(read.box.max, glm::vec3(3, 2, 2));
  EXPECT_EQ(read.rotation, glm::vec3(0, 45, 0));
}

TEST_F(OBBVolumeTest, CornersTurnAboutTheOwnersPosition) {
  GameObject* ship = MakeObject("ship");
  Attach<Transform>(ship, "Transform")->position = {10, 0, 0};
  OBBVolume box(AABB({1, 0, 0}, {3, 2, 2}), {0, 90, 0});
  box.owner = ship;
  EXPECT_EQ(box.GetWorldCenter(), glm::vec3(12, 1, 1));
  glm::vec3 cornerCentre(0.0f);
  // The unturned centre (2, 1, 1) turns to (1, 1, -2), and the owner then adds 10 to x.
  for (const glm::vec3& corner : box.GetCorners()) cornerCentre += corner / 8.0f;
  EXPECT_NEAR(cornerCentre.x, 11.0f, 1e-5f);
  EXPECT_NEAR(cornerCentre.y, 1.0f, 1e-5f);
  EXPECT_NEAR(cornerCentre.z, -2.0f, 1e-5f);
}
