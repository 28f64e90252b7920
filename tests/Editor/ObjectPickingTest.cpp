#include "Editor/ObjectPicking.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "Composition/Transform.h"
#include "Editor/ScreenProjection.h"
#include "Model/Mesh.h"
#include "Model/Model.h"
#include "support/ObjectModelFixture.h"

namespace {
constexpr float kWidth = 1920.0f;
constexpr float kHeight = 1080.0f;

// Objects with a cube model from -1 to 1 (no GL: the mesh is set directly), seen from a camera at (0, 0, 20)
// looking along -z.
class ObjectPickingTest : public ObjectModelTest {
 protected:
  ObjectPickingTest() {
    SubMesh cube;
    for (const float x : {-1.0f, 1.0f})
      for (const float y : {-1.0f, 1.0f})
        for (const float z : {-1.0f, 1.0f}) cube.vertices.push_back(Vertex{{x, y, z}, {}, {}});
    m_cube.subMeshes.push_back(cube);
  }

  GameObject* MakeCube(const std::string& objectName, Space* space, const glm::vec3& position,
                       const glm::vec3& scale = glm::vec3(1.0f), bool withMesh = true) {
    GameObject* object = MakeObject(objectName, space);
    auto* transform = Attach<Transform>(object, "Transform");
    transform->position = position;
    transform->scale = scale;
    Attach<Model>(object, "Model")->mesh = withMesh ? &m_cube : nullptr;
    return object;
  }

  // The ray through a pixel of the camera's view.
  static Ray Through(const glm::vec2& pixel, const glm::vec3& eye = glm::vec3(0.0f, 0.0f, 20.0f)) {
    const glm::mat4 view = glm::lookAt(eye, eye + glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 projection = glm::perspective(glm::radians(80.0f), kWidth / kHeight, 0.1f, 1000.0f);
    return ScreenProjection(view, projection, {0.0f, 0.0f}, {kWidth, kHeight}).RayThrough(pixel);
  }
  static glm::vec2 Middle() { return {kWidth * 0.5f, kHeight * 0.5f}; }

  Mesh m_cube;
};
}  // namespace

// The box the ray enters first wins, whatever the list order; the sky hits nothing.
TEST_F(ObjectPickingTest, NearestBoxWins) {
  Space* space = MakeSpace();
  MakeCube("far", space, {0.0f, 0.0f, -10.0f});
  GameObject* nearObject = MakeCube("near", space, {0.0f, 0.0f, 0.0f});
  const PickedObject hit = PickNearestObject(Scene::GetInstance().spaces, Through(Middle()));
  EXPECT_EQ(hit.object, nearObject);
  // The direction's z is -1, so the parameter is the distance along z to the front face at z = 1.
  EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);
  EXPECT_EQ(PickNearestObject(Scene::GetInstance().spaces, Through({5.0f, 5.0f})).object, nullptr);
}

// The box is moved, turned and scaled by the Transform: a wide box off to the side is hit where it reaches.
TEST_F(ObjectPickingTest, BoxFollowsTheTransform) {
  Space* space = MakeSpace();
  GameObject* wide = MakeCube("wide", space, {8.0f, 0.0f, 0.0f}, {9.0f, 1.0f, 1.0f});
  EXPECT_EQ(PickNearestObject(Scene::GetInstance().spaces, Through(Middle())).object, wide);
  wide->GetComponent<Transform>()->scale = glm::vec3(1.0f);
  EXPECT_EQ(PickNearestObject(Scene::GetInstance().spaces, Through(Middle())).object, nullptr);
}

// A camera inside a box hits it at 0, before any box in front of it.
TEST_F(ObjectPickingTest, BoxAroundTheCameraWinsAtZero) {
  Space* space = MakeSpace();
  MakeCube("in front", space, {0.0f, 0.0f, 10.0f});
  GameObject* around = MakeCube("around", space, {0.0f, 0.0f, 20.0f}, glm::vec3(3.0f));
  const PickedObject hit = PickNearestObject(Scene::GetInstance().spaces, Through(Middle()));
  EXPECT_EQ(hit.object, around);
  EXPECT_EQ(hit.distance, 0.0f);
}

// Of boxes entered at the same distance the earlier one wins, across spaces and lists.
TEST_F(ObjectPickingTest, TiesKeepTheEarlierObject) {
  Space* first = MakeSpace("first");
  Space* second = MakeSpace("second");
  GameObject* earlier = MakeCube("earlier", first, {0.0f, 0.0f, 0.0f});
  MakeCube("later", first, {0.0f, 0.0f, 0.0f});
  MakeCube("other space", second, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(PickNearestObject(Scene::GetInstance().spaces, Through(Middle())).object, earlier);
}

// Children are picked like roots; an object without a model mesh is never picked, but its children are.
TEST_F(ObjectPickingTest, ChildrenCountAndObjectsWithoutMeshDoNot) {
  Space* space = MakeSpace();
  GameObject* parent = MakeCube("no mesh", space, {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f), false);
  GameObject* child = MakeCube("child", nullptr, {0.0f, 0.0f, -5.0f});
  m_looseObjects.clear();
  parent->AddChild(child);
  GameObject* bare = MakeObject("transform only", space);
  Attach<Transform>(bare, "Transform");
  EXPECT_EQ(PickNearestObject(Scene::GetInstance().spaces, Through(Middle())).object, child);
}
