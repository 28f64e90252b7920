/*
 * Checks that an EditorCamera's position and speeds travel through a scene file in both
 * directions. SetUp registers the camera's keys with the Scene singleton; each test then loads a
 * small JSON file through that scene and looks at the shared m_camera or at the scene's saved
 * JSON. The scene outlives a test, so TearDown has to take the key section out again.
 */
#include "Graphics/EditorCamera.h"

#include <gtest/gtest.h>

#include "Composition/Scene.h"
#include "support/SceneFileFixture.h"

namespace {
class EditorCameraSceneKeysTest : public SceneFileTest {
 protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    EditorCamera::RegisterSceneKeys(Scene::GetInstance(), m_camera);
  }
  void TearDown() override {
    Scene::GetInstance().RemoveKeySection("EditorCamera");
    SceneFileTest::TearDown();
  }

  std::shared_ptr<EditorCamera> m_camera =
      std::make_shared<EditorCamera>(glm::vec3(0, 0, 20), glm::vec3(0, 0, -1), 60.0f, 0.1f, 1000.0f);
};
}  // namespace

TEST_F(EditorCameraSceneKeysTest, SceneFileCarriesTheEditorCamera) {
  const std::string path = Write("Dock.json", R"({"Rtti Type": "Scene", "Name": "Dock",
      "Camera_Position": {"x": 5.0, "y": 60.0, "z": -7.5}, "Camera_TurnSpeed": 2.5, "Camera_MovementSpeed": 40.0,
      "Spaces": [{"Rtti Type": "Space", "Name": "level"}]})");
  Scene& scene = Scene::GetInstance();
  ASSERT_TRUE(scene.LoadFromFile(path));
  EXPECT_EQ(m_camera->position, glm::vec3(5.0f, 60.0f, -7.5f));
  EXPECT_EQ(m_camera->turnSpeed, 2.5f);
  EXPECT_EQ(m_camera->movementSpeed, 40.0f);

  // Moved after the load, so the saved position proves that ToJson reads the camera as it is now,
  // not the values from the file.
  m_camera->position = {1, 2, 3};
  nlohmann::json saved;
  scene.ToJson(saved);
  EXPECT_EQ(saved["Camera_Position"], (nlohmann::json{{"x", 1.0}, {"y", 2.0}, {"z", 3.0}}));
  EXPECT_EQ(saved["Camera_TurnSpeed"], 2.5);
  EXPECT_EQ(saved["Camera_MovementSpeed"], 40.0);
}

TEST_F(EditorCameraSceneKeysTest, MissingKeysKeepTheCamera) {
  Scene& scene = Scene::GetInstance();
  ASSERT_TRUE(scene.LoadFromFile(Write("Bare.json", R"({"Rtti Type": "Scene", "Name": "Bare"})")));
  EXPECT_EQ(m_camera->position, glm::vec3(0, 0, 20));
  EXPECT_EQ(m_camera->movementSpeed, 1.0f);
}

TEST_F(EditorCameraSceneKeysTest, CameraGoneBeforeTheSceneIsLeftAlone) {
  // The keys stay registered while the fixture gives up its camera, so the load meets
  // Camera_TurnSpeed without it.
  m_camera.reset();
  Scene& scene = Scene::GetInstance();
  EXPECT_TRUE(scene.LoadFromFile(Write("Late.json", R"({"Rtti Type": "Scene", "Camera_TurnSpeed": 3.0})")));
}
