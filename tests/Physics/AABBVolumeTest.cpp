/*
 * Checks the box as a bounding volume attached to a game object: its file form, its placement
 * through the owner's Transform and its copying. The box keeps an owner pointer and looks the
 * position up there, falling back to the origin when the owner or its Transform is absent. Several
 * calls go through the BoundingVolume base, the way code that does not know the kind would make
 * them.
 */
#include "Physics/AABBVolume.h"

#include <gtest/gtest.h>

#include "Composition/Transform.h"
#include "support/ObjectModelFixture.h"

using AABBVolumeTest = ObjectModelTest;

TEST_F(AABBVolumeTest, FileKeysRoundTripUnderItsName) {
  AABBVolume box({-1, 0, -1}, {1, 2, 1});
  nlohmann::json value;
  box.ToJsonWithType(value);
  // The whole text is compared, so a renamed key or a changed number format fails here. The JSON
  // library sorts keys by character code, which puts the capital R first.
  EXPECT_EQ(value.dump(), R"({"Rtti Type":"AABB","max":{"x":1.0,"y":2.0,"z":1.0},"min":{"x":-1.0,"y":0.0,"z":-1.0}})");

  AABBVolume read;
  read.FromJson(value);
  EXPECT_EQ(read.min, glm::vec3(-1, 0, -1));
  EXPECT_EQ(read.max, glm::vec3(1, 2, 1));

  // Only max.x is given. The other five numbers keep what the previous read left in the object, so
  // a partial file changes just what it names.
  nlohmann::json onlyMax = {{"max", {{"x", 5}}}};
  read.FromJson(onlyMax);
  EXPECT_EQ(read.min, glm::vec3(-1, 0, -1));
  EXPECT_EQ(read.max, glm::vec3(5, 2, 1));
}

TEST_F(AABBVolumeTest, OwnerPositionIsAddedThroughTheTransform) {
  GameObject* rock = MakeObject("rock");
  Attach<Transform>(rock, "Transform")->position = {10, 0, 0};
  AABBVolume box({-1, 0, -1}, {1, 2, 1});
  box.owner = rock;
  BoundingVolume& volume = box;
  EXPECT_EQ(volume.GetCenter(), glm::vec3(0, 1, 0));
  EXPECT_EQ(volume.GetWorldCenter(), glm::vec3(10, 1, 0));
  EXPECT_EQ(volume.GetHalfExtents(), glm::vec3(1, 1, 1));
  EXPECT_EQ(volume.GetVolume(), 8.0f);
  EXPECT_EQ(box.GetWorldMin(), glm::vec3(9, 0, -1));
  // The editor's gizmo relies on this growing around the world centre.
  volume.SetHalfExtents({2, 2, 2});
  // The world centre (10, 1, 0) less and plus 2 on each axis; the owner's position is now part of
  // the stored bounds.
  EXPECT_EQ(box.min, glm::vec3(8, -1, -2));
  EXPECT_EQ(box.max, glm::vec3(12, 3, 2));

  AABBVolume ownerless({-1, 0, -1}, {1, 2, 1});
  ownerless.SetHalfExtents({2, 2, 2});
  // With no owner the world centre is the local one, (0, 1, 0), so min becomes (-2, -1, -2).
  EXPECT_EQ(ownerless.min, glm::vec3(-2, -1, -2));

  GameObject* bare = MakeObject("bare");
  AABBVolume withoutTransform({0, 0, 0}, {2, 2, 2});
  withoutTransform.owner = bare;
  EXPECT_EQ(withoutTransform.GetWorldCenter(), glm::vec3(1, 1, 1)) << "an owner without Transform is at the origin";
}

TEST_F(AABBVolumeTest, CopyForAnOwnerKeepsTheBoxAndResetsTheColour) {
  GameObject* rock = MakeObject("rock");
  AABBVolume box({0, 0, 0}, {1, 2, 3});
  // Set to something other than the default, so that the reset in the copy can be seen.
  box.debugColour = {1, 0, 0, 1};
  std::shared_ptr<BoundingVolume> copy = box.CopyFor(rock);
  // A cast to a reference throws if the copy is of another kind, which fails the test.
  auto& copied = dynamic_cast<AABBVolume&>(*copy);
  EXPECT_EQ(copied.owner, rock);
  EXPECT_EQ(copied.min, box.min);
  EXPECT_EQ(copied.max, box.max);
  EXPECT_EQ(copied.volumeKind, VolumeKind::AABB);
  EXPECT_EQ(copied.kind, ShapeKind::AABB);
  EXPECT_EQ(copied.debugColour, kDefaultVolumeColour);
}
