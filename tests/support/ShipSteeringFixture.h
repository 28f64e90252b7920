#pragma once

#include <GLFW/glfw3.h>

#include <memory>
#include <string>

#include "Composition/Transform.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/GameManager.h"
#include "Graphics/SphericalCamera.h"
#include "Physics/RigidBody/RigidBody.h"
#include "support/ObjectModelFixture.h"
#include "support/ScriptedPads.h"
#include "support/SteppedFrames.h"

// One ship "Player0" (Transform, RigidBody, BoatMovement) in a Space with its player record (pad 0) and a
// follow camera, steered by scripted keys and pads at a fixed frame time. Leaves the match record, the
// input and the frame time as it found them.
class ShipSteeringTest : public ObjectModelTest {
 protected:
  void SetUp() override {
    Level::UseInput(&m_input);
    Camera::UseInput(&m_input);
  }
  void TearDown() override {
    Level::UseInput(nullptr);
    Camera::UseInput(nullptr);
    GameManager& match = GameManager::GetInstance();
    match.ClearPlayers();
    match.m_cinematic = match.m_matchOver = false;
    ObjectModelTest::TearDown();
  }

  // Makes the ship under shipName with its record (the pad given) and returns its movement, initialised.
  BoatMovement* MakeShip(const std::string& shipName = "Player0", int pad = 0, float yaw = 0.0f) {
    Space* space = MakeSpace();
    m_ship = MakeObject(shipName, space);
    m_transform = Attach<Transform>(m_ship, "Transform");
    m_transform->rotation.y = yaw;
    m_body = Attach<RigidBody>(m_ship, "RigidBody");
    m_movement = Attach<BoatMovement>(m_ship, "BoatMovement");
    m_ship->InitializeAll();
    m_camera = std::make_shared<SphericalCamera>();
    m_camera->distance = 60.0f;
    m_camera->yaw = 90.0f;
    m_camera->pitch = 20.0f;
    PlayerInfo record;
    record.m_index = pad;
    record.m_boat = m_ship;
    record.m_followCamera = m_camera;
    GameManager::GetInstance().SetPlayer(shipName, record);
    return m_movement;
  }

  // One game frame: the input step, then the ship's update.
  void Frame() {
    m_input.Update();
    m_movement->Update();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Presses key for one frame, then lets it go.
  void Tap(int glfwKey) {
    m_input.OnKey(nullptr, glfwKey, 0, GLFW_PRESS, 0);
    Frame();
    m_input.OnKey(nullptr, glfwKey, 0, GLFW_RELEASE, 0);
  }
  void Hold(int glfwKey) { m_input.OnKey(nullptr, glfwKey, 0, GLFW_PRESS, 0); }
  void Release(int glfwKey) { m_input.OnKey(nullptr, glfwKey, 0, GLFW_RELEASE, 0); }
  // Presses a pad button for one frame, then lets it go.
  void TapPad(int pad, PadButton button) {
    m_pads[pad].buttons[static_cast<int>(button)] = true;
    Frame();
    m_pads[pad].buttons[static_cast<int>(button)] = false;
  }

  // Raises the gear count times on pad 0 (made present), a press frame and a release frame each.
  void RaiseGears(int count) {
    m_pads[0].present = true;
    for (int i = 0; i < count; ++i) {
      TapPad(0, PadButton::A);
      Frame();
    }
  }

  ScriptedPads::Pad m_pads[kPadCount];
  InputManager m_input{std::make_unique<ScriptedPads>(m_pads)};
  // 1/64 s: sums of it are exact, so eased values can be checked to the last bit.
  SteppedFrames m_frames{1.0f / 64.0f};
  GameObject* m_ship = nullptr;
  Transform* m_transform = nullptr;
  RigidBody* m_body = nullptr;
  BoatMovement* m_movement = nullptr;
  std::shared_ptr<SphericalCamera> m_camera;
};
