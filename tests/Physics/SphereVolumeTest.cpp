/*
 * Checks the sphere volume's JSON form and its behaviour when it is called through the
 * BoundingVolume base.
 */
#include "Physics/SphereVolume.h"

#include <gtest/gtest.h>

#include "Composition/Transform.h"
#include "support/ObjectModelFixture.h"

using SphereVolumeTest = ObjectModelTest;

TEST_F(SphereVolumeTest, FileKeysRoundTripUnderItsName) {
  SphereVolume sphere({1, 2, 3}, 0.5f);
  nlohmann::json value;
  sphere.ToJsonWithType(value);
  // The whole text is compared, so a renamed key or a different type name fails here.
  EXPECT_EQ(value.dump(), R"({"Center":{"x":1.0,"y":2.0,"z":3.0},"Radius":0.5,"Rtti Type":"Sphere"})");

  SphereVolume read;
  read.FromJson(value);
  EXPECT_EQ(read.center, glm::vec3(1, 2, 3));
  EXPECT_EQ(read.radius, 0.5f);

  nlohmann::json badRadius = {{"Radius", "big"}};
  // A radius of the wrong JSON type throws, and the 0.5 read before must survive it.
  EXPECT_THROW(read.FromJson(badRadius), nlohmann::json::type_error);
  EXPECT_EQ(read.radius, 0.5f);
}

TEST_F(SphereVolumeTest, SlotsThroughTheVolumeInterface) {
  GameObject* buoy = MakeObject("buoy");
  Attach<Transform>(buoy, "Transform")->position = {0, 5, 0};
  SphereVolume sphere({1, 0, 0}, 1.0f);
  sphere.owner = buoy;
  BoundingVolume& volume = sphere;
  // Owner position (0, 5, 0) plus local centre (1, 0, 0).
  EXPECT_EQ(volume.GetWorldCenter(), glm::vec3(1, 5, 0));
  EXPECT_FLOAT_EQ(volume.GetVolume(), 4.1887903f);
  volume.Scale({0.5f, 7, 7});
  EXPECT_EQ(sphere.radius, 1.5f) << "a sphere grows by the x of the vector only";
  volume.Translate({1, 0, 0});
  EXPECT_EQ(volume.GetCenter(), glm::vec3(2, 0, 0));
}
