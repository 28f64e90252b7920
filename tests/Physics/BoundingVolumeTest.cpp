/*
 * Checks fitting volumes to their owner's mesh, and pinning, which freezes the owner's pose for a
 * volume while it is in use. The mesh comes from a replaceable source function that the fixture
 * sets to a four-point hull, so no model file is loaded. RecomputeBoundingVolume needs an owner,
 * its Transform and a mesh, and leaves the volume as it was if one is absent. A pin lasts until
 * UnpinOwnerPose, and values worked out during it must be neither handed to a copy nor reused by a
 * later pin.
 */
#include "Physics/BoundingVolume.h"

#include <gtest/gtest.h>

#include <memory>

#include "Composition/Transform.h"
#include "Physics/AABBVolume.h"
#include "Physics/ConvexPolygonVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/SphereVolume.h"
#include "PhysicsTestSupport.h"
#include "support/ObjectModelFixture.h"

namespace {
// Objects named "hull" have this mesh; every other object has no model.
class RecomputeTest : public ObjectModelTest {
 public:
  void SetUp() override {
    // nullopt tells the fitting code that the object has no model, which is a different answer
    // from an empty list of points.
    SetMeshPositionsSource([](const GameObject& object) -> std::optional<std::vector<glm::vec3>> {
      if (object.name != "hull") return std::nullopt;
      return std::vector<glm::vec3>{{1, 0, 0}, {3, 0, 0}, {1, 1, 0}, {1, 0, 1}};
    });
  }
  void TearDown() override {
    // The source is shared by the whole program, so it is cleared to keep this hull out of later
    // tests.
    SetMeshPositionsSource(nullptr);
    ObjectModelTest::TearDown();
  }

  // An object turned a quarter about y and stretched twice along its own x.
  GameObject* MakeTurnedObject(const std::string& objectName, bool withTransform = true) {
    GameObject* object = MakeObject(objectName);
    if (withTransform) {
      auto* transform = Attach<Transform>(object, "Transform");
      transform->rotation = {0, 90, 0};
      transform->scale = {2, 1, 1};
    }
    return object;
  }
};
}  // namespace

TEST_F(RecomputeTest, FitsEachKindToTheOwnersMesh) {
  GameObject* hull = MakeTurnedObject("hull");

  SphereVolume sphere;
  sphere.owner = hull;
  RecomputeBoundingVolume(sphere);
  // Scaling and then turning takes the mesh to (0, 0, -2), (0, 0, -6), (0, 1, -2) and (1, 0, -2).
  // The centre is their average, not the middle of their box. The radius reaches the farthest
  // point, (0, 0, -6): the square root of 0.0625 + 0.0625 + 9 is about 3.02.
  ExpectNear(sphere.center, {0.25f, 0.25f, -3.0f});
  EXPECT_NEAR(sphere.radius, 3.0207615f, 1e-5f);

  AABBVolume box;
  box.owner = hull;
  RecomputeBoundingVolume(box);
  // The bounds of the same four scaled and turned points.
  ExpectNear(box.min, {0, 0, -6});
  ExpectNear(box.max, {1, 1, -2});

  // The oriented box is fitted unturned and takes the object's rotation instead.
  OBBVolume oriented;
  oriented.owner = hull;
  RecomputeBoundingVolume(oriented);
  // Here the points are only scaled, to x from 2 to 6. Turning them as well would apply the
  // rotation twice, since the volume carries it itself.
  ExpectNear(oriented.box.min, {2, 0, 0});
  ExpectNear(oriented.box.max, {6, 1, 1});
  ExpectNear(oriented.rotation, {0, 90, 0});
}

TEST_F(RecomputeTest, LeavesVolumesWithoutMeshOrOwnerAlone) {
  struct Case {
    const char* name;
    const char* ownerName;  // null: no owner
    bool withTransform;
  };
  // Each row takes away one thing the fit needs and leaves the others that can still be there, so
  // each is shown to be enough to stop it.
  const Case cases[] = {{"owner without model", "raft", true},
                        {"owner without Transform", "hull", false},
                        {"no owner", nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AABBVolume box({-1, -1, -1}, {1, 1, 1});
    if (c.ownerName) box.owner = MakeTurnedObject(c.ownerName, c.withTransform);
    RecomputeBoundingVolume(box);
    EXPECT_EQ(box.min, glm::vec3(-1));
    EXPECT_EQ(box.max, glm::vec3(1));
  }
}

TEST_F(RecomputeTest, LeavesAPolygonAlone) {
  ConvexPolygonVolume polygon;
  polygon.owner = MakeTurnedObject("hull");
  // These points differ from the hull's mesh, so a refit would show in GetPoints.
  polygon.SetMeshVertices({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  RecomputeBoundingVolume(polygon);
  EXPECT_EQ(polygon.GetPoints(), (std::vector<glm::vec3>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
}

TEST_F(RecomputeTest, WithoutAMeshSourceNothingChanges) {
  // The owner is a hull with a Transform, so the absent source is the sole reason for no fit.
  SetMeshPositionsSource(nullptr);
  SphereVolume sphere({1, 2, 3}, 4);
  sphere.owner = MakeTurnedObject("hull");
  RecomputeBoundingVolume(sphere);
  EXPECT_EQ(sphere.center, glm::vec3(1, 2, 3));
  EXPECT_EQ(sphere.radius, 4.0f);
}

TEST_F(RecomputeTest, PinnedPoseHoldsUntilUnpinned) {
  GameObject* hull = MakeTurnedObject("hull");
  auto* transform = hull->GetComponent<Transform>();
  transform->position = {1, 2, 3};
  ConvexPolygonVolume polygon;
  polygon.owner = hull;
  // Kept while the object is still turned, to compare with after the rotation has been changed and
  // restored.
  const glm::mat4 turned = transform->GetRotationMatrix();

  polygon.PinOwnerPose();
  transform->position = {7, 8, 9};
  transform->rotation = {0, 0, 0};
  // The position was taken when the pin was set, so the later move to (7, 8, 9) is not seen.
  EXPECT_EQ(polygon.GetOwnerPosition(), glm::vec3(1, 2, 3));
  // The rotation is looked up when first asked for, then held.
  EXPECT_EQ(polygon.GetOwnerRotationMatrix(), glm::mat4(1.0f));
  // The object is turned again, but the identity matrix held since the first query must still come
  // back.
  transform->rotation = {0, 90, 0};
  EXPECT_EQ(polygon.GetOwnerRotationMatrix(), glm::mat4(1.0f));
  // A copy is a volume of its own, looking its owner up live.
  const auto copy = polygon.CopyFor(hull);
  EXPECT_EQ(copy->GetOwnerTransformPosition(), glm::vec3(7, 8, 9));
  EXPECT_EQ(copy->GetOwnerTransformRotation(), turned);

  polygon.UnpinOwnerPose();
  EXPECT_EQ(polygon.GetOwnerPosition(), glm::vec3(7, 8, 9));
  EXPECT_EQ(polygon.GetOwnerRotationMatrix(), turned);
  // Pinning again takes the pose of that moment.
  polygon.PinOwnerPose();
  // Moved after the second pin, which must go on giving (7, 8, 9), and not the (1, 2, 3) of the
  // first.
  transform->position = {0, 0, 0};
  EXPECT_EQ(polygon.GetOwnerPosition(), glm::vec3(7, 8, 9));
  polygon.UnpinOwnerPose();
}

TEST_F(RecomputeTest, PinnedBoxKeepsItsCornersAndRotationForThePinOnly) {
  GameObject* hull = MakeTurnedObject("hull");
  auto* transform = hull->GetComponent<Transform>();
  OBBVolume box(AABB({-1, -1, -1}, {2, 1, 1}), {0, 30, 0});
  box.owner = hull;
  // Works out the expected corners from the box's own yaw plus a position. The owner's quarter
  // turn and its scale play no part, so a match also shows that an oriented box takes only the
  // position from its owner.
  const auto cornersAt = [&](const glm::vec3& position, float yaw) {
    OBB expected(AABB({-1, -1, -1}, {2, 1, 1}), {0, yaw, 0});
    std::array<glm::vec3, 8> corners = expected.GetCorners();
    for (glm::vec3& corner : corners) corner += position;
    return corners;
  };

  box.PinOwnerPose();
  const std::array<glm::vec3, 8> pinned = box.GetCorners();
  EXPECT_EQ(pinned, cornersAt(glm::vec3(0.0f), 30.0f));
  transform->position = {5, 0, 0};
  // The owner has moved by 5 along x, yet the corners stay as they were when pinned.
  EXPECT_EQ(box.GetCorners(), pinned);
  EXPECT_EQ(box.GetRotationMatrix(), OBB::RotationFromEuler({0, 30, 0}));
  // A copy made during the pin works its corners out for itself.
  const auto copy = std::static_pointer_cast<OBBVolume>(box.CopyFor(hull));
  // The source is still pinned at yaw 30 and the old position. Corners at yaw 60 and x = 5 show
  // that the copy took over none of its held values.
  copy->rotation = {0, 60, 0};
  copy->PinOwnerPose();
  EXPECT_EQ(copy->GetCorners(), cornersAt({5, 0, 0}, 60.0f));
  EXPECT_EQ(copy->GetRotationMatrix(), OBB::RotationFromEuler({0, 60, 0}));
  copy->UnpinOwnerPose();

  box.UnpinOwnerPose();
  // Changed after the unpin, so the corners must follow both the new yaw and the owner's present
  // position.
  box.rotation = {0, 45, 0};
  EXPECT_EQ(box.GetCorners(), cornersAt({5, 0, 0}, 45.0f));
  // A new pin works everything out again.
  box.PinOwnerPose();
  // Corners left over from the first pin would still be at yaw 30 and the origin.
  EXPECT_EQ(box.GetCorners(), cornersAt({5, 0, 0}, 45.0f));
  EXPECT_EQ(box.GetRotationMatrix(), OBB::RotationFromEuler({0, 45, 0}));
  box.UnpinOwnerPose();
}
