/*
 * Pins down how a FogSystem builds camera-facing planes from its owner's Transform and bounding
 * volume, how the planes age, and how fog systems are ordered for a view. Count, size, alpha and
 * facing are static functions tested on plain values, while spawning, aging and sorting run on
 * components attached to game objects. SpawnPlanes builds only while rebuild is set, so a volume
 * has to be added before the first call. Sorting and the per-frame update go through the
 * EffectsManager singleton and its fogSystems list.
 */
#include "Graphics/FogSystem.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "Composition/Transform.h"
#include "Graphics/EffectsManager.h"
#include "Physics/AABB.h"
#include "Physics/Sphere.h"
#include "Resources/ResourceMgr.h"
#include "Physics/AABBVolume.h"
#include "Physics/SphereVolume.h"
#include "support/LogCapture.h"
#include "support/ObjectModelFixture.h"
#include "support/ShippedImporters.h"

namespace {
class FogSystemTest : public ObjectModelTest {
 protected:
  void SetUp() override {
    RegisterShippedImporters();
  }

  // Adds no bounding volume, so a test that wants planes spawned must add one to the owner first.
  FogSystem* MakeFog(const glm::vec3& position, const glm::vec3& scale, bool withTransform = true) {
    GameObject* object = MakeObject("FogBank");
    if (withTransform) {
      auto* transform = Attach<Transform>(object, "Transform");
      transform->position = position;
      transform->scale = scale;
    }
    return Attach<FogSystem>(object, "FogSystem");
  }

  // Life counts down from maxLife: 20 is a new plane and 0 one at its end. The alive flag is not
  // set here, so the aging test sets it itself.
  static FogPlane PlaneAt(float life) {
    FogPlane plane;
    plane.maxLife = 20.0f;
    plane.life = life;
    return plane;
  }
};
}  // namespace

TEST_F(FogSystemTest, PlaneCountIsTheLargestHalfExtentTruncatedAndBounded) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    glm::vec3 halfExtents;
    int planes;
  };
  // The largest component decides and its fraction is cut off: 12.7 gives 12, 0.9 gives 0.
  // Converting infinity or NaN to int is undefined in C++, so those extents must be caught before
  // the cast.
  const Case cases[] = {
      {"box", {12.7f, 3.0f, 8.0f}, 12},
      {"sphere radius 5", {5.0f, 5.0f, 5.0f}, 5},
      {"smaller than one", {0.9f, 0.2f, 0.1f}, 0},
      {"box fitted to no points", {-inf, -inf, -inf}, 0},
      {"not a number", {std::nanf(""), std::nanf(""), std::nanf("")}, 0},
      {"huge", {1e9f, 1.0f, 1.0f}, FogSystem::kMaxPlanes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FogSystem::PlaneCountFor(c.halfExtents), c.planes);
  }
}

TEST_F(FogSystemTest, PlanesAreSpawnedOnceInTheTransformBoxAtFullLife) {
  FogSystem* fog = MakeFog({100.0f, 5.0f, -50.0f}, {20.0f, 2.0f, 10.0f});
  // The volume sets only the number of planes, 12 from the half extent 12.7. Their places come
  // from the Transform, whose scale acts as a half extent: x is 100 plus or minus 20, y is 5 plus
  // or minus 2, z is -50 plus or minus 10.
  fog->owner->AddBoundingVolume(std::make_shared<AABBVolume>(glm::vec3(-12.7f, -3.0f, -8.0f), glm::vec3(12.7f, 3.0f, 8.0f)),
                                GHOST, false);
  fog->SpawnPlanes();
  ASSERT_EQ(fog->planes.size(), 12u);
  EXPECT_EQ(fog->planeCount, 12);
  EXPECT_FALSE(fog->rebuild);
  EXPECT_EQ(fog->planeVertices.size(), 6u);  // plane.obj's two triangles
  for (const FogPlane& plane : fog->planes) {
    EXPECT_TRUE(plane.alive);
    EXPECT_EQ(plane.life, 20.0f);
    EXPECT_EQ(plane.maxLife, 20.0f);
    EXPECT_TRUE(plane.position.x >= 80.0f && plane.position.x < 120.0f);
    EXPECT_TRUE(plane.position.y >= 3.0f && plane.position.y < 7.0f);
    EXPECT_TRUE(plane.position.z >= -60.0f && plane.position.z < -40.0f);
  }
  const glm::vec3 first = fog->planes.front().position;
  fog->SpawnPlanes();  // no rebuild pending: nothing moves
  EXPECT_EQ(fog->planes.front().position, first);
}

TEST_F(FogSystemTest, ASphereVolumeGivesItsRadiusAndNoVolumeGivesNoPlanes) {
  FogSystem* withSphere = MakeFog({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  withSphere->owner->AddBoundingVolume(std::make_shared<SphereVolume>(glm::vec3(0.0f), 5.0f), GHOST,
                                       false);
  withSphere->SpawnPlanes();
  EXPECT_EQ(withSphere->planes.size(), 5u);
  FogSystem* bare = MakeFog({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  // Having no volume still counts as a finished build: rebuild is cleared with zero planes. A
  // missing Transform, in contrast, leaves rebuild set.
  bare->SpawnPlanes();
  EXPECT_TRUE(bare->planes.empty());
  EXPECT_FALSE(bare->rebuild);
}

TEST_F(FogSystemTest, AFogSystemWithoutTransformIsReportedOnceAndBuildsNothing) {
  LogCapture log;
  FogSystem* fog = MakeFog({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), false);
  // The build stays pending through all three updates, yet the error is logged once, so the
  // logging cannot depend on rebuild alone.
  for (int frame = 0; frame < 3; ++frame) EffectsManager::GetInstance().Update(0.1f, false);
  EXPECT_TRUE(fog->planes.empty());
  EXPECT_TRUE(fog->rebuild);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("\"FogBank\" has no Transform"));
}

TEST_F(FogSystemTest, PlanesGrowAndFadeInOverTheirLife) {
  struct Case {
    const char* name;
    float life;
    float size;
    float alpha;
  };
  // With half the life gone, size is midway between 30 and 50 and alpha midway between 0 and 1.
  const Case cases[] = {{"new", 20.0f, 30.0f, 0.0f}, {"half", 10.0f, 40.0f, 0.5f}, {"end", 0.0f, 50.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(FogSystem::SizeOf(PlaneAt(c.life)), c.size);
    EXPECT_FLOAT_EQ(FogSystem::AlphaOf(PlaneAt(c.life)), c.alpha);
  }
  FogPlane instant = PlaneAt(0.0f);
  instant.maxLife = 0.0f;  // a life time of 0 counts as new
  EXPECT_FLOAT_EQ(FogSystem::SizeOf(instant), 30.0f);
}

TEST_F(FogSystemTest, PlanesDieTheStepAfterTheirLifeRunsOutAndEarlierOnceTheMatchIsOver) {
  FogSystem* fog = MakeFog({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  fog->planes = {PlaneAt(1.0f), PlaneAt(3.0f)};
  for (FogPlane& plane : fog->planes) plane.alive = true;
  // The first plane goes from 1.0 to 0.5, then the 0.75 step stops at 0 and leaves it alive until
  // the next step. The second ends at 3.0 - 0.5 - 0.75 - 0.5 = 1.25.
  fog->Advance(0.5f, false);
  fog->Advance(0.75f, false);  // clamped at 0, not below
  EXPECT_EQ(fog->planes[0].life, 0.0f);
  EXPECT_TRUE(fog->planes[0].alive);
  fog->Advance(0.5f, false);
  EXPECT_FALSE(fog->planes[0].alive);
  EXPECT_EQ(fog->planes[1].life, 1.25f);
  // A life of 2.0 would outlast a 0.5 second step, so only the flag passed as true can end the
  // plane here.
  fog->planes[1].life = 2.0f;
  fog->Advance(0.5f, true);
  EXPECT_FALSE(fog->planes[1].alive);
}

TEST_F(FogSystemTest, APlaneFacesTheCameraAtItsSize) {
  EffectView camera;
  camera.position = {0.0f, 0.0f, 100.0f};
  FogPlane plane = PlaneAt(20.0f);
  plane.position = {0.0f, 0.0f, 0.0f};
  const glm::mat4 m = FogSystem::FacingMatrix(plane, camera);
  // Columns 2 and 0 are the plane's normal and sideways axis, both carrying the size 30 of a new
  // plane; column 3 is its position.
  EXPECT_EQ(glm::vec3(m[2]), glm::vec3(0.0f, 0.0f, 30.0f));  // its normal points at the camera
  EXPECT_EQ(glm::vec3(m[0]), glm::vec3(30.0f, 0.0f, 0.0f));
  EXPECT_EQ(glm::vec3(m[3]), plane.position);
  // Seen from straight above, the direction to the camera is parallel to the world's up axis. A
  // cross product of the two is zero, and normalising it would fill the matrix with NaN, which the
  // finite check catches.
  camera.position = {0.0f, 100.0f, 0.0f};  // straight above, looking down
  camera.front = {0.0f, -1.0f, 0.0f};
  camera.right = {1.0f, 0.0f, 0.0f};
  const glm::mat4 above = FogSystem::FacingMatrix(plane, camera);
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(std::isfinite(above[column][row]));
  EXPECT_NEAR(above[2][1], 30.0f, 1e-4f);
}

TEST_F(FogSystemTest, FogSystemsAreOrderedFromTheFarthestToTheNearest) {
  // Made nearest first, so creation order is the reverse of the order expected.
  FogSystem* near = MakeFog({50.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  FogSystem* far = MakeFog({100.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  EffectView camera;
  EffectsManager::GetInstance().SortFogFarToNear(camera);
  const auto& list = EffectsManager::GetInstance().fogSystems;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], far);
  EXPECT_EQ(list[1], near);
  // The key is the squared distance to the camera, here 100 * 100 from the origin. From x = 200
  // the distances become 150 and 100, which swaps the two.
  EXPECT_EQ(far->sortKey, 10000.0f);
  camera.position = {200.0f, 0.0f, 0.0f};  // the next view may reorder them
  EffectsManager::GetInstance().SortFogFarToNear(camera);
  EXPECT_EQ(list[0], near);
}
