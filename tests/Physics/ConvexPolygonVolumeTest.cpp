/*
 * Covers a convex polygon whose vertices come from a mesh file and which can belong to a
 * GameObject. The fixture registers the importers first, then tests build polygons from the cube
 * mesh, save and reload them through JSON, and place them in the world through the owner's
 * Transform. The mesh name is what gets saved, so it has to survive both a round trip and a failed
 * load.
 */
#include "Physics/ConvexPolygonVolume.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Composition/Transform.h"
#include "Resources/ResourceMgr.h"
#include "PhysicsTestSupport.h"
#include "support/LogCapture.h"
#include "support/ObjectModelFixture.h"
#include "support/ShippedImporters.h"

namespace {
constexpr const char* kCube = "data/meshes/cube.obj";

class ConvexPolygonVolumeTest : public ObjectModelTest {
 public:
  static void SetUpTestSuite() {
    // This static method hides the base one of the same name, so the base setup has to be called
    // explicitly.
    ObjectModelTest::SetUpTestSuite();
    RegisterShippedImporters();
  }

  // An object "reef" whose Transform stands it at (10, 0, 0), turned a quarter about y.
  GameObject* MakeTurnedReef() {
    GameObject* reef = MakeObject("reef");
    auto* transform = Attach<Transform>(reef, "Transform");
    transform->position = {10, 0, 0};
    transform->rotation = {0, 90, 0};
    return reef;
  }
};
}  // namespace

TEST_F(ConvexPolygonVolumeTest, BuiltFromAMeshFile) {
  ConvexPolygonVolume polygon(kCube, {2, 1, 1}, {0, 0, 0}, nullptr);
  ASSERT_EQ(polygon.GetPoints().size(), 36u);
  for (const glm::vec3& point : polygon.GetPoints()) EXPECT_FLOAT_EQ(std::abs(point.x), 2.0f);
  const BoundingVolume& volume = polygon;
  EXPECT_EQ(volume.GetHalfExtents(), glm::vec3(2, 1, 1));
  EXPECT_EQ(volume.GetVolume(), 0.0f);
  EXPECT_EQ(volume.volumeKind, VolumeKind::ConvexPolygon);
  EXPECT_EQ(polygon.kind, ShapeKind::ConvexPolygon);
}

TEST_F(ConvexPolygonVolumeTest, FileKeysRoundTripUnderItsName) {
  ConvexPolygonVolume polygon(kCube, {2, 1, 1}, {0, 1, 0}, nullptr);
  polygon.SetRotation({0, 30, 0});
  nlohmann::json value;
  polygon.ToJsonWithType(value);
  EXPECT_EQ(value["Rtti Type"], "ConvexPolygon");
  EXPECT_EQ(value["meshname"], kCube);
  EXPECT_EQ(value["rotation"]["y"], 30.0);

  // Starts without a mesh, so equal points at the end show that FromJson loaded the named mesh and
  // applied the scale, rotation and position again.
  ConvexPolygonVolume read;
  read.FromJson(value);
  EXPECT_EQ(read.GetMeshName(), kCube);
  EXPECT_EQ(read.GetPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(read.GetScale(), glm::vec3(2, 1, 1));
  EXPECT_EQ(read.GetRotation(), glm::vec3(0, 30, 0));
  EXPECT_EQ(read.GetPoints(), polygon.GetPoints());
}

TEST_F(ConvexPolygonVolumeTest, AMissingMeshKeepsItsNameAndHasNoPoints) {
  // The capture has to exist before the polygon, because the error is logged while the constructor
  // tries to load the mesh.
  LogCapture log;
  ConvexPolygonVolume polygon("data/meshes/no_such_polygon_mesh.obj", {1, 1, 1}, {0, 0, 0}, nullptr);
  EXPECT_TRUE(polygon.GetPoints().empty());
  EXPECT_TRUE(log.Contains("no_such_polygon_mesh.obj", LogLevel::Error));
  nlohmann::json value;
  polygon.ToJson(value);
  EXPECT_EQ(value["meshname"], "data/meshes/no_such_polygon_mesh.obj") << "saving must not lose the file's reference";
}

TEST_F(ConvexPolygonVolumeTest, OwnerRotationIsAppliedOnceInTheWorld) {
  GameObject* reef = MakeTurnedReef();
  ConvexPolygonVolume unowned(kCube, {2, 1, 1}, {0, 0, 0}, nullptr);
  std::shared_ptr<BoundingVolume> owned = unowned.CopyFor(reef);
  // CopyFor returns a base pointer; casting to a reference throws std::bad_cast if the copy lost
  // its derived type, instead of yielding null.
  const auto& polygon = dynamic_cast<const ConvexPolygonVolume&>(*owned);
  EXPECT_EQ(polygon.owner, reef);

  // The point (2, y, z) of the stretched cube turns a quarter about y once: (z, y, -2), then moves to the owner.
  const std::vector<glm::vec3> world = polygon.GetWorldPoints();
  ASSERT_EQ(world.size(), unowned.GetPoints().size());
  for (size_t i = 0; i < world.size(); ++i) {
    const glm::vec3& local = unowned.GetPoints()[i];
    // For example, the local point (2, 1, 1) turns to (1, 1, -2) and ends at (11, 1, -2). A
    // rotation applied twice would give (8, 1, -1).
    ExpectNear(world[i], glm::vec3(10 + local.z, local.y, -local.x));
  }
  ExpectNear(polygon.GetWorldBoundingSphere().center, {10, 0, 0});
}

TEST_F(ConvexPolygonVolumeTest, WorldCentreIgnoresTheOwnersRotation) {
  GameObject* reef = MakeTurnedReef();
  ConvexPolygonVolume polygon(kCube, {1, 1, 1}, {0, 1, 0}, reef);
  EXPECT_EQ(polygon.GetWorldCenter(), glm::vec3(10, 1, 0));
}
