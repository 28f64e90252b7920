#include "support/RendererFixture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "Core/Engine.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/GameManager.h"
#include "Graphics/SphericalCamera.h"
#include "Physics/RigidBody/PhysicsWorld.h"
#include "support/ScratchFolder.h"
#include "support/SteppedFrames.h"

// The game's window, renderer and physics with a fixture level of one ship, sailed by keys on the game's own
// input as a player would: the ship sails off through the gears and turns, and its follow camera ends behind it.

namespace {
const char* const kOneShipLevel = R"({
  "Name": "One ship",
  "Spaces": [{"Name": "level", "GameObjects": [{
    "Name": "Player0",
    "Components": [
      {"Rtti Type": "Transform", "pos": {"x": 0, "y": 0, "z": 0}, "rot": {"x": 0, "y": 0, "z": 0},
       "scale": {"x": 4, "y": 2, "z": 2}},
      {"Rtti Type": "RigidBody", "rbstate": 2, "ignoregravity": true, "drag": 0.0, "invmass": 1.0, "restitution": 0.5},
      {"Rtti Type": "BoatMovement", "Velocities": [0, 20, 50, 80], "Steer velocities": [50, 45, 35, 30]},
      {"Rtti Type": "Model", "path": "data/meshes/cube.obj", "shaderName": "simple", "faceRenderMode": 1032,
       "triangleRenderOrder": 2305, "fillmode": 6914, "colour": {"x": 0.6, "y": 0.3, "z": 0.1, "w": 1.0}}
    ]}]}]
})";

class BoatMovementLevelTest : public RendererTest {
 protected:
  void TearDown() override {
    InputManager& input = InputManager::GetInstance();
    for (int key : {GLFW_KEY_W, GLFW_KEY_D}) input.OnKey(nullptr, key, 0, GLFW_RELEASE, 0);
    input.UpdateKeyStates();
    input.UpdateKeyStates();
    GameManager& match = GameManager::GetInstance();
    match.ClearPlayers();
    match.m_inMenus = m_wasInMenus;
    RendererTest::TearDown();
  }

  // One frame of the game loop at 60 frames a second: input, the level's logic, physics, drawing.
  void GameFrame(Level& level) {
    InputManager::GetInstance().Update();
    level.Update();
    PhysicsWorld::GetInstance().Step(1.0f / 60.0f);
    Engine::RenderFrame();
  }
  void GameFrames(Level& level, int count) {
    for (int i = 0; i < count; ++i) GameFrame(level);
  }
  void TapKey(Level& level, int key) {
    InputManager::GetInstance().OnKey(nullptr, key, 0, GLFW_PRESS, 0);
    GameFrame(level);
    InputManager::GetInstance().OnKey(nullptr, key, 0, GLFW_RELEASE, 0);
    GameFrame(level);
  }

  bool m_wasInMenus = GameManager::GetInstance().m_inMenus;
  ScratchFolder m_folder;
};

TEST_F(BoatMovementLevelTest, KeysSailTheShipThroughTheGearsAndTurnItWithTheCameraBehind) {
  SteppedFrames frames(1.0f / 60.0f);
  ASSERT_TRUE(Scene::GetInstance().LoadFromFile(m_folder.Write("data/scenes/OneShip.json", kOneShipLevel)));
  GameObject* ship = Scene::GetInstance().spaces.at(0)->FindObjectByName("Player0");
  ASSERT_NE(ship, nullptr);
  auto* movement = ship->GetComponent<BoatMovement>();
  auto* transform = ship->GetComponent<Transform>();
  ASSERT_NE(movement, nullptr);

  GameManager& match = GameManager::GetInstance();
  match.m_inMenus = false;
  auto camera = std::make_shared<SphericalCamera>();
  camera->SetTarget(*ship, 60.0f, 180.0f);
  Renderer::GetInstance().cameras.push_back(camera);
  PlayerInfo record;
  record.m_index = 0;
  record.m_boat = ship;
  record.m_followCamera = camera;
  match.SetPlayer("Player0", record);
  Level level("OneShip.json");

  // Three taps of W: gear 3, then two seconds at full speed straight ahead (heading 0 is +x).
  for (int gear = 1; gear <= 3; ++gear) {
    TapKey(level, GLFW_KEY_W);
    EXPECT_EQ(movement->m_gear, gear);
  }
  GameFrames(level, 120);
  EXPECT_FLOAT_EQ(movement->m_speed, 80.0f);
  EXPECT_GT(transform->position.x, 120.0f);
  EXPECT_NEAR(transform->position.z, 0.0f, 1e-3f);
  // The camera has zoomed out to the top gear's distance and swung back behind the ship.
  EXPECT_NEAR(camera->distance, 100.0f, 0.5f);
  glm::vec3 toShip = transform->position - camera->position;
  toShip.y = 0.0f;
  EXPECT_GT(glm::dot(glm::normalize(toShip), movement->m_forward), 0.99f);

  // D held for a second: the yaw falls at 30 degrees a second through 0 into the 300s, and the ship heads
  // off to the right (+z) while leaning into the turn.
  InputManager::GetInstance().OnKey(nullptr, GLFW_KEY_D, 0, GLFW_PRESS, 0);
  const float xBeforeTurn = transform->position.x;
  GameFrames(level, 60);
  EXPECT_NEAR(transform->rotation.y, 330.0f, 1.0f);
  EXPECT_GT(transform->rotation.x, 0.0f);
  EXPECT_GT(transform->position.z, 5.0f);
  EXPECT_GT(transform->position.x, xBeforeTurn + 50.0f);
  InputManager::GetInstance().OnKey(nullptr, GLFW_KEY_D, 0, GLFW_RELEASE, 0);
  GameFrames(level, 150);
  // Straight again, and the camera is behind the new heading.
  toShip = transform->position - camera->position;
  toShip.y = 0.0f;
  EXPECT_GT(glm::dot(glm::normalize(toShip), movement->m_forward), 0.99f);
  EXPECT_NEAR(transform->rotation.x, 0.0f, 1e-4f);
}
}  // namespace
