/*
 * Checks how a Transform turns its position, rotation and scale into matrices, how its setters
 * carry a change on to other parts of the same object, and how it is read from and written to
 * JSON. Each test builds an object, calls the transform, then looks at the matrix, the rigid
 * body's target or the bounding volumes. The volume tests swap in a mesh source with known points,
 * so that refitted boxes can be worked out by hand. That source and the editor-state function
 * reach beyond a single object, so the volume fixture undoes both after each test.
 */
#include "Composition/Transform.h"

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "Gameplay/BoatMovement.h"
#include "Physics/AABBVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/RigidBody/RigidBody.h"
#include "support/ObjectModelFixture.h"
#include "support/VectorExpect.h"

namespace {
using TransformTest = ObjectModelTest;
}  // namespace

// Only a case with two angles can tell the orders apart. Without a boat, yaw 90 takes x to -z, and
// the roll about z then leaves it there. On a boat the roll comes first and takes x to y, which
// the yaw about y leaves alone.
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
    if (c.boat) Attach<BoatMovement>(ship, "BoatMovement");
    transform->rotation = c.rotation;
    // With w = 0 the vector is a direction, so a translation in the matrix could not affect the
    // result.
    ExpectNear(glm::vec3(transform->GetRotationMatrix() * glm::vec4(1, 0, 0, 0)), c.xAxisBecomes);
  }
}

TEST_F(TransformTest, ModelMatrixScalesThenRotatesThenTranslates) {
  GameObject* crate = MakeObject("crate");
  auto* transform = Attach<Transform>(crate, "Transform");
  transform->position = {1, 2, 3};
  transform->scale = {2, 2, 2};
  // With w = 1 the translation counts: (1,0,0) scales to (2,0,0), and adding the position gives
  // (3,2,3).
  ExpectNear(glm::vec3(transform->GetModelMatrix() * glm::vec4(1, 0, 0, 1)), {3, 2, 3});

  transform->rotation = {0, 90, 0};
  // The scaled point (2,0,0) turns to (0,0,-2), then moves to (1,2,1). Translating before the turn
  // would swing the position round as well and give (3,2,-3).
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
    // A fresh object for each case, so the offset from Translate is not still there when
    // SetPosition runs.
    GameObject* ship = MakeObject("ship");
    auto* transform = Attach<Transform>(ship, "Transform");
    auto* body = Attach<RigidBody>(ship, "RigidBody");
    if (c.translate)
      transform->Translate({1, 0, 0});
    else
      transform->SetPosition({1, 0, 0});
    // Both setters end at the same position, so the difference between them shows only in the
    // body's target.
    ExpectNear(transform->position, {1, 0, 0});
    ExpectNear(body->m_targetPosition, c.expectedTarget);
  }
}

// Position goes (1,2,3) to (2,2,3), rotation (0,10,0) to (5,10,0), and scale starts at one, so
// adding (1,0,0) gives (2,1,1). The final count shows that no setter attached a component of its
// own.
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
  // This transform is attached to no object, so reading and writing must work without one.
  Transform read;
  nlohmann::json onlyPosition = {{"pos", {{"x", 1}, {"y", 2}, {"z", 3}}}};
  read.FromJson(onlyPosition);
  ExpectNear(read.position, {1, 2, 3});
  // Keys missing from the file leave the defaults: no rotation and a scale of one.
  ExpectNear(read.rotation, {0, 0, 0});
  ExpectNear(read.scale, {1, 1, 1});

  read.rotation = {0, 45, 0};
  read.scale = {2, 3, 4};
  nlohmann::json written;
  read.ToJson(written);
  // The exact text pins the key names and the number format. The whole numbers read above come
  // back as 1.0, 2.0 and 3.0 because the fields hold floats, and the JSON library sorts the keys
  // by name.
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
  // SetPosition would have brought the target along to (5,0,0); FromJson changes the transform's
  // field alone.
  ExpectNear(body->m_targetPosition, {0, 0, 0});
}

namespace {
// The refit takes an object's mesh from here: four points, for every object.
class TransformVolumeTest : public TransformTest {
 public:
  void SetUp() override {
    // Setting a source hands back the one it replaces, which is kept for TearDown. The box around
    // these points runs from (1,0,0) to (3,1,1); it lies off the origin, so scaling and turning
    // both shift it.
    m_previousSource = SetMeshPositionsSource([](const GameObject&) -> std::optional<std::vector<glm::vec3>> {
      return std::vector<glm::vec3>{{1, 0, 0}, {3, 0, 0}, {1, 1, 0}, {1, 0, 1}};
    });
  }
  void TearDown() override {
    SetMeshPositionsSource(std::move(m_previousSource));
    // Done for every test here, so the function installed by the rotation test cannot reach later
    // ones.
    GameObject::SetEditorStateTest(nullptr);
    TransformTest::TearDown();
  }

  // The object's two boxes: an updatable AABB and a fixed one, each starting as the unit cube.
  GameObject* MakeBoxedObject(Transform*& transform) {
    GameObject* object = MakeObject("barge");
    transform = Attach<Transform>(object, "Transform");
    // The order of adding matters: the tests read the updatable box at index 0 and the fixed one
    // at index 1.
    object->AddBoundingVolume(std::make_shared<AABBVolume>(glm::vec3(-1), glm::vec3(1)), SOLID, true);
    object->AddBoundingVolume(std::make_shared<AABBVolume>(glm::vec3(-1), glm::vec3(1)), SOLID, false);
    return object;
  }

  static const AABBVolume& Box(const GameObject* object, size_t index) {
    // A cast to a reference throws if the volume is of another type, so a wrong shape fails the
    // test at once.
    return dynamic_cast<const AABBVolume&>(*object->boundingVolumes[index].volume);
  }
  static OBBVolume& Oriented(const GameObject* object, size_t index) {
    return dynamic_cast<OBBVolume&>(*object->boundingVolumes[index].volume);
  }

 private:
  MeshPositionsSource m_previousSource;
};
}  // namespace

// AddScale makes the scale (2,1,1), which stretches the mesh box to (2,0,0)-(6,1,1). Yaw 90 sends
// x to -z and z to x, so the point (3,0,0) becomes (0,0,-3) and (1,0,1) becomes (1,0,-1), which
// gives the box (0,0,-3)-(1,1,-1).
TEST_F(TransformVolumeTest, SettersRefitOnlyUpdatableVolumesToTheNewPlacement) {
  struct Case {
    const char* name;
    void (*change)(Transform&);
    glm::vec3 fittedMin;
    glm::vec3 fittedMax;
  };
  const Case cases[] = {
      {"AddScale", [](Transform& t) { t.AddScale({1, 0, 0}); }, {2, 0, 0}, {6, 1, 1}},
      {"Rotate", [](Transform& t) { t.Rotate({0, 90, 0}); }, {0, 0, -3}, {1, 1, -1}},
      {"SetRotation", [](Transform& t) { t.SetRotation({0, 90, 0}); }, {0, 0, -3}, {1, 1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* transform = nullptr;
    GameObject* barge = MakeBoxedObject(transform);
    c.change(*transform);
    ExpectNear(Box(barge, 0).min, c.fittedMin);
    ExpectNear(Box(barge, 0).max, c.fittedMax);
    EXPECT_EQ(Box(barge, 1).min, glm::vec3(-1)) << "a volume that is not updatable keeps its shape";
    EXPECT_EQ(Box(barge, 1).max, glm::vec3(1));
  }
}

TEST_F(TransformVolumeTest, PositionSettersRefitNothing) {
  Transform* transform = nullptr;
  GameObject* barge = MakeBoxedObject(transform);
  transform->Translate({1, 0, 0});
  transform->SetPosition({5, 0, 0});
  // The mesh points start at x = 1, so a refit after either move would have lifted the minimum off
  // -1.
  EXPECT_EQ(Box(barge, 0).min, glm::vec3(-1));
}

// While playing, a fixed box takes only the y part of the turn: 25 + 20 = 45 for Rotate, and for
// SetRotation 25 + (90 - 20) = 95. In the editor it takes all three axes, so SetRotation adds
// (-10,70,-30) and gives (0,95,0). An updatable box takes the object's rotation itself and loses
// its 5 degree offset; turning it again after the refit would give y = 60 instead of 40.
TEST_F(TransformVolumeTest, RotationSettersTurnBoxesOnceByGameState) {
  struct Case {
    const char* name;
    bool editing;
    bool updatable;
    void (*change)(Transform&);
    glm::vec3 boxRotation;
  };
  // Each box starts 5 degrees off the object's rotation (10, 20, 30) about y.
  const Case cases[] = {
      {"Rotate while playing", false, false, [](Transform& t) { t.Rotate({10, 20, 30}); }, {10, 45, 30}},
      {"Rotate in the editor", true, false, [](Transform& t) { t.Rotate({10, 20, 30}); }, {20, 45, 60}},
      {"SetRotation while playing", false, false, [](Transform& t) { t.SetRotation({0, 90, 0}); }, {10, 95, 30}},
      {"SetRotation in the editor", true, false, [](Transform& t) { t.SetRotation({0, 90, 0}); }, {0, 95, 0}},
      {"Rotate refits an updatable box to the rotation once", true, true,
       [](Transform& t) { t.Rotate({10, 20, 30}); }, {20, 40, 60}},
      {"SetRotation refits an updatable box to the new rotation", false, true,
       [](Transform& t) { t.SetRotation({0, 90, 0}); }, {0, 90, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is captured by value because the function stays installed until TearDown, after the
    // cases are gone.
    GameObject::SetEditorStateTest([editing = c.editing] { return editing; });
    GameObject* ship = MakeObject("ship");
    auto* transform = Attach<Transform>(ship, "Transform");
    // Written straight to the field, so no setter turns a box before the change under test.
    transform->rotation = {10, 20, 30};
    ship->AddBoundingVolume(std::make_shared<OBBVolume>(AABB(glm::vec3(-1), glm::vec3(1)), glm::vec3(10, 25, 30)),
                            SOLID, c.updatable);
    c.change(*transform);
    ExpectNear(Oriented(ship, 0).rotation, c.boxRotation);
  }
}
