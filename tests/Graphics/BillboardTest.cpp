/*
 * Checks how billboards turn towards a camera, how life bars are shifted, which billboards the
 * live list holds, and how the scale is read and written. Most tests build an object with a
 * Transform and a Billboard, pass FaceCamera a camera at a chosen place and read the public
 * matrices back. A billboard has to be initialised before it can face a camera, which
 * MakeBillboard does once the Transform is attached.
 */
#include "Graphics/Billboard.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "Composition/Transform.h"
#include "Graphics/Camera.h"
#include "Graphics/LifeBarGeometry.h"
#include "support/ObjectModelFixture.h"
#include "support/VectorExpect.h"

namespace {
// A ship's life bar as the billboards read it.
struct FakeLifeBar : DataComp, LifeBarGeometry {
  // The two sizes differ so much that each can be recognised in the offsets: 0.2 appears along the
  // view direction and 20 along the camera's right.
  float BarSize() const override { return 0.2f; }
  float BarWidth() const override { return 20.0f; }
};

class BillboardTest : public ObjectModelTest {
 protected:
  // This static function hides the base one, so the base set-up has to be called explicitly. The
  // type is registered by name before a test attaches it under that name.
  static void SetUpTestSuite() {
    ObjectModelTest::SetUpTestSuite();
    Factory::GetInstance().Register<FakeLifeBar>("FakeLifeBar");
  }

  Billboard* MakeBillboard(const std::string& name, const glm::vec3& position, GameObject* parent = nullptr) {
    // Children go with their parent, so parented objects live in a Space.
    GameObject* object = parent ? MakeObject(name, parent->space) : MakeObject(name);
    if (parent) parent->AddChild(object);
    Attach<Transform>(object, "Transform")->position = position;
    auto* billboard = Attach<Billboard>(object, "Billboard");
    billboard->Initialize();
    return billboard;
  }

  // Only the position is set; the camera's front keeps its default, as the expected facings follow
  // from the position alone.
  Camera CameraAt(const glm::vec3& position) {
    Camera camera;
    camera.position = position;
    return camera;
  }
};
}  // namespace

TEST_F(BillboardTest, FacesTheCameraFromItsPosition) {
  Billboard* billboard = MakeBillboard("Marker", {0, 0, 0});
  billboard->Scale = {2, 3, 4};
  // The third column points from the billboard to the camera: (0, 0, 10) normalised is +z. The
  // first column is up cross that direction, here +x.
  billboard->FaceCamera(CameraAt({0, 0, 10}));
  ExpectNear(glm::vec3(billboard->facingMatrix[0]), {1, 0, 0});
  ExpectNear(glm::vec3(billboard->facingMatrix[1]), {0, 1, 0});
  ExpectNear(glm::vec3(billboard->facingMatrix[2]), {0, 0, 1});
  ExpectNear(glm::vec3(billboard->facingMatrix[3]), {0, 0, 0});
  // Scale read from a file takes effect at the first facing, without SetScale.
  EXPECT_EQ(billboard->scaleMatrix[0][0], 2.0f);
  EXPECT_EQ(billboard->scaleMatrix[2][2], 4.0f);

  // With the camera on +x, the third column becomes +x and the first becomes y cross x = -z.
  billboard->FaceCamera(CameraAt({10, 0, 0}));
  ExpectNear(glm::vec3(billboard->facingMatrix[2]), {1, 0, 0});
  ExpectNear(glm::vec3(billboard->facingMatrix[0]), {0, 0, -1});
}

TEST_F(BillboardTest, StraightAboveOrBelowStaysFinite) {
  // The first two eyes make the view direction parallel to the vertical, so a cross product of the
  // two has no length. The last eye sits on the billboard and gives no direction at all.
  // Normalising either zero vector would put NaN into the matrix.
  for (const glm::vec3& eye : {glm::vec3(0, 50, 0), glm::vec3(0, -50, 0), glm::vec3(0, 0, 0)}) {
    Billboard* billboard = MakeBillboard("Marker", {0, 0, 0});
    billboard->FaceCamera(CameraAt(eye));
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(billboard->facingMatrix[c][r]));
  }
}

TEST_F(BillboardTest, LifeBarsArePushedApartAndSideways) {
  GameObject* ship = MakeObject("Player0", MakeSpace());
  Attach<FakeLifeBar>(ship, "FakeLifeBar");
  // The three billboards share parent and position and differ only in name, so the name decides
  // which are shifted and which way.
  Billboard* current = MakeBillboard("LifeBarCurrent", {0, 5, 0}, ship);
  Billboard* maximum = MakeBillboard("LifeBarMax", {0, 5, 0}, ship);
  Billboard* other = MakeBillboard("ChalliceBillboard", {0, 5, 0}, ship);
  const Camera camera = CameraAt({0, 5, 100});
  for (Billboard* billboard : {current, maximum, other}) billboard->FaceCamera(camera);
  // World-z nudges before facing.
  EXPECT_NEAR(current->facingMatrix[3].z, 0.2f, 1e-5f);
  EXPECT_NEAR(maximum->facingMatrix[3].z, -0.2f, 1e-5f);
  // 0.2 towards and away from the camera along d (here +z), both 20 against right (+x).
  ExpectNear(current->offset, {-20.0f, 0.0f, 0.2f});
  ExpectNear(maximum->offset, {-20.0f, 0.0f, -0.2f});
  ExpectNear(other->offset, {0, 0, 0});
}

TEST_F(BillboardTest, UninitialisedBillboardKeepsItsMatrices) {
  GameObject* object = MakeObject("Marker");
  auto* billboard = Attach<Billboard>(object, "Billboard");
  // Initialize was not called, so facing has to leave the matrix at identity.
  billboard->FaceCamera(CameraAt({0, 0, 10}));
  EXPECT_EQ(billboard->facingMatrix, glm::mat4(1.0f));
}

TEST_F(BillboardTest, LiveListFollowsConstructionAndDestruction) {
  // The list is shared by all billboards, so the test compares against the count found at its
  // start rather than against zero.
  const size_t before = Billboard::GetAll().size();
  Billboard* billboard = MakeBillboard("Marker", {0, 0, 0});
  ASSERT_EQ(Billboard::GetAll().size(), before + 1);
  EXPECT_EQ(Billboard::GetAll().back(), billboard);
  // The owner is read first because the billboard must not be used once it is removed.
  GameObject* owner = billboard->owner;
  owner->RemoveComponent(billboard);
  EXPECT_EQ(Billboard::GetAll().size(), before);
}

TEST_F(BillboardTest, ScaleIsItsOneJsonKey) {
  Billboard* billboard = MakeBillboard("Marker", {0, 0, 0});
  nlohmann::json file = nlohmann::json::parse(R"({"Scale": {"x": 2, "y": 2, "z": 2}})");
  billboard->FromJson(file);
  EXPECT_EQ(billboard->Scale, glm::vec3(2.0f));
  EXPECT_EQ(billboard->scaleMatrix, glm::mat4(1.0f));  // rebuilt at the next facing
  nlohmann::json written;
  billboard->ToJson(written);
  // The whole object is compared, so an extra key in the output would fail as well as a wrong
  // value.
  EXPECT_EQ(written, nlohmann::json::parse(R"({"Scale": {"x": 2.0, "y": 2.0, "z": 2.0}})"));
}
