#include "Composition/Transform.h"

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "Physics/RigidBody/RigidBody.h"
#include "support/ObjectModelFixture.h"

namespace {
// Stands in for the steered ship's movement component, which only matters here by its name.
struct BoatMovementStandIn : IComp {
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class TransformTest : public ObjectModelTest {
 public:
  static void SetUpTestSuite() {
    ObjectModelTest::SetUpTestSuite();
    Factory::GetInstance().Register<BoatMovementStandIn>("BoatMovement");
  }
};
}  // namespace

TEST_F(TransformTest, RotationMatrixOrderFollowsTheBoatMovement) {
  struct Case {
    const char* name;
    glm::vec3 rotation;
    bool boat;
    glm::vec3 xAxisBecomes;
  };
  const Case cases[] = {
      {"no rotation", {0, 0, 0}, false, {1, 0, 0}},
      {"yaw 90", {0, 90, 0}, false, {0, 0, -1}},
      {"yaw 90 on a boat", {0, 90, 0}, true, {0, 0, -1}},
      {"yaw and roll: z after y", {0, 90, 90}, false, {0, 0, -1}},
      {"yaw and roll on a boat: y after z", {0, 90, 90}, true, {0, 1, 0}},
      {"roll 90", {0, 0, 90}, false, {0, 1, 0}},
      {"pitch leaves x", {90, 0, 0}, false, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* ship = MakeObject("ship");
    auto* transform = Attach<Transform>(ship, "Transform");
    if (c.boat) Attach<BoatMovementStandIn>(ship, "BoatMovement");
    transform->rotation = c.rotation;
    ExpectNear(glm::vec3(transform->GetRotationMatrix() * glm::vec4(1, 0, 0, 0)), c.xAxisBecomes);
  }
}

TEST_F(TransformTest, ModelMatrixScalesThenRotatesThenTranslates) {
  GameObject* crate = MakeObject("crate");
  auto* transform = Attach<Transform>(crate, "Transform");
  transform->position = {1, 2, 3};
  transform->scale = {2, 2, 2};
  ExpectNear(glm::vec3(transform->GetModelMatrix() * glm::vec4(1, 0, 0, 1)), {3, 2, 3});

  transform->rotation = {0, 90, 0};
  ExpectNear(glm::vec3(transform->GetModelMatrix() * glm::vec4(1, 0, 0, 1)), {1, 2, 1});
}

TEST_F(TransformTest, PositionSettersKeepTheBodyTarget) {
  struct Case {
    const char* name;
    bool translate;
    glm::vec3 expectedTarget;
  };
  // Translate leaves the target one offset ahead of the new position, as stored levels expect.
  const Case cases[] = {{"Translate", true, {2, 0, 0}}, {"SetPosition", false, {1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* ship = MakeObject("ship");
    auto* transform = Attach<Transform>(ship, "Transform");
    auto* body = Attach<RigidBody>(ship, "RigidBody");
    if (c.translate)
      transform->Translate({1, 0, 0});
    else
      transform->SetPosition({1, 0, 0});
    ExpectNear(transform->position, {1, 0, 0});
    ExpectNear(body->m_targetPosition, c.expectedTarget);
  }
}

TEST_F(TransformTest, SettersWithoutBodyOrVolumesChangeOnlyTheirField) {
  GameObject* rock = MakeObject("rock");
  auto* transform = Attach<Transform>(rock, "Transform");
  transform->Translate({1, 2, 3});
  transform->SetPosition(transform->position + glm::vec3(1, 0, 0));
  transform->Rotate({0, 10, 0});
  transform->SetRotation(transform->rotation + glm::vec3(5, 0, 0));
  transform->AddScale({1, 0, 0});
  ExpectNear(transform->position, {2, 2, 3});
  ExpectNear(transform->rotation, {5, 10, 0});
  ExpectNear(transform->scale, {2, 1, 1});
  EXPECT_EQ(rock->components.size(), 1u);
}

TEST_F(TransformTest, FileKeysReadAndWrite) {
  Transform read;
  nlohmann::json onlyPosition = {{"pos", {{"x", 1}, {"y", 2}, {"z", 3}}}};
  read.FromJson(onlyPosition);
  ExpectNear(read.position, {1, 2, 3});
  ExpectNear(read.rotation, {0, 0, 0});
  ExpectNear(read.scale, {1, 1, 1});

  read.rotation = {0, 45, 0};
  read.scale = {2, 3, 4};
  nlohmann::json written;
  read.ToJson(written);
  EXPECT_EQ(written.dump(), R"({"pos":{"x":1.0,"y":2.0,"z":3.0},"rot":{"x":0.0,"y":45.0,"z":0.0},)"
                            R"("scale":{"x":2.0,"y":3.0,"z":4.0}})");
  Transform copy;
  copy.FromJson(written);
  ExpectNear(copy.rotation, {0, 45, 0});
  ExpectNear(copy.scale, {2, 3, 4});
}

TEST_F(TransformTest, ReadingFromAFileMovesNoBody) {
  GameObject* ship = MakeObject("ship");
  auto* transform = Attach<Transform>(ship, "Transform");
  auto* body = Attach<RigidBody>(ship, "RigidBody");
  nlohmann::json value = {{"pos", {{"x", 5}, {"y", 0}, {"z", 0}}}};
  transform->FromJson(value);
  ExpectNear(transform->position, {5, 0, 0});
  ExpectNear(body->m_targetPosition, {0, 0, 0});
}
