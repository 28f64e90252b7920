/*
 * Reads a game object with one volume of each kind from JSON, checks that each entry became the
 * right class with its own settings, and writes the object back. The Rtti Type text in an entry
 * chooses the class. The polygon names a mesh file, so the importers have to be registered before
 * any object is read.
 */
#include "Physics/BoundingVolumeTypes.h"

#include <gtest/gtest.h>

#include "Physics/AABBVolume.h"
#include "Physics/ConvexPolygonVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/SphereVolume.h"
#include "Resources/ResourceMgr.h"
#include "support/ObjectModelFixture.h"
#include "support/ShippedImporters.h"

namespace {
class BoundingVolumeTypesTest : public ObjectModelTest {
 public:
  static void SetUpTestSuite() {
    // This static function hides the base one, so the base set-up has to be called by hand.
    ObjectModelTest::SetUpTestSuite();
    RegisterShippedImporters();
  }
};
}  // namespace

TEST_F(BoundingVolumeTypesTest, ObjectFilesReadAndWriteEveryVolumeKindByName) {
  nlohmann::json value = nlohmann::json::parse(R"({
    "Name": "Fort",
    "BVs": [
      {"Rtti Type": "Sphere", "Center": {"x": 1, "y": 0, "z": 0}, "Radius": 2},
      {"Rtti Type": "AABB", "min": {"x": -1, "y": 0, "z": -1}, "max": {"x": 1, "y": 2, "z": 1}, "Collision group": 1},
      {"Rtti Type": "OBB", "min": {"x": 0, "y": 0, "z": 0}, "max": {"x": 1, "y": 1, "z": 1},
       "Rotation": {"x": 0, "y": 45, "z": 0}, "Updatable": true},
      {"Rtti Type": "ConvexPolygon", "meshname": "data/meshes/cube.obj", "scale": {"x": 2, "y": 1, "z": 1}}
    ]})");
  GameObject* fort = MakeObject("Fort");
  fort->FromJson(value);
  // Asserted because the lines below index up to entry 3.
  ASSERT_EQ(fort->boundingVolumes.size(), 4u);

  // The reference cast throws if the name produced another kind, so reading the radius also proves
  // the type.
  const auto& sphere = dynamic_cast<const SphereVolume&>(*fort->boundingVolumes[0].volume);
  EXPECT_EQ(sphere.radius, 2.0f);
  EXPECT_EQ(sphere.owner, fort);
  const auto& box = dynamic_cast<const AABBVolume&>(*fort->boundingVolumes[1].volume);
  EXPECT_EQ(box.max, glm::vec3(1, 2, 1));
  // The collision group and the updatable flag belong to the list entry beside the volume, not to
  // the volume itself.
  EXPECT_EQ(fort->boundingVolumes[1].collisionGroup, GHOST);
  const auto& oriented = dynamic_cast<const OBBVolume&>(*fort->boundingVolumes[2].volume);
  EXPECT_EQ(oriented.rotation, glm::vec3(0, 45, 0));
  EXPECT_TRUE(fort->boundingVolumes[2].updatable);
  const auto& polygon = dynamic_cast<const ConvexPolygonVolume&>(*fort->boundingVolumes[3].volume);
  // 36 points are twelve triangles of three corners, two for each face of a cube, so shared
  // corners are kept and not merged.
  EXPECT_EQ(polygon.GetPoints().size(), 36u);
  EXPECT_EQ(polygon.owner, fort);

  nlohmann::json saved;
  fort->ToJson(saved);
  std::vector<std::string> names;
  for (const auto& entry : saved["BVs"]) names.push_back(entry["Rtti Type"]);
  // The saved names must come in the order of the file, as entries are found by position.
  EXPECT_EQ(names, (std::vector<std::string>{"Sphere", "AABB", "OBB", "ConvexPolygon"}));
  // Shows that the polygon's scale is written back and not lost once the mesh is loaded.
  EXPECT_EQ(saved["BVs"][3]["scale"]["x"], 2.0);
}
