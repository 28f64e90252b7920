#pragma once

#include <GLFW/glfw3.h>

#include <memory>
#include <string>

#include "Composition/Transform.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/GameManager.h"
#include "Graphics/CinematicCamera.h"
#include "Graphics/SphericalCamera.h"
#include "Graphics/Window.h"
#include "support/ObjectModelFixture.h"
#include "support/ShipSteeringFixture.h"
#include "support/SteppedFrames.h"

// Player ships of a local match in a Space "level" (a Transform, the steering, and whatever else a test adds),
// each with its record, a follow and a cinematic camera, scripted keys and pads, and 1/64 s frames. Leaves the
// match flags, the records, the viewports and the input as it found them.
class MatchSequenceTest : public ObjectModelTest {
 protected:
  static constexpr float kFrame = 1.0f / 64.0f;

  void SetUp() override {
    Level::UseInput(&m_input);
    m_space = MakeSpace("level");
  }
  void TearDown() override {
    Level::UseInput(nullptr);
    GameManager& match = GameManager::GetInstance();
    match.ClearPlayers();
    match.m_cinematic = match.m_matchOver = match.m_introPlaying = match.m_matchRunning = false;
    match.m_localGame = true;
    match.m_numPlayers = 1;
    match.m_winnerName = "None";
    Window::GetInstance().SetupViewports(1);
    ObjectModelTest::TearDown();
  }

  GameObject* MakeShip(const std::string& shipName, const glm::vec3& position) {
    GameObject* ship = MakeObject(shipName, m_space);
    Attach<Transform>(ship, "Transform")->position = position;
    Attach<BoatMovement>(ship, "BoatMovement");
    PlayerInfo record;
    record.m_index = GameManager::PlayerIndexOf(shipName);
    record.m_boat = ship;
    record.m_followCamera = std::make_shared<SphericalCamera>();
    record.m_cinematicCamera = std::make_shared<CinematicCamera>();
    GameManager::GetInstance().SetPlayer(shipName, record);
    return ship;
  }

  // Presses key for the coming frame.
  void Press(int glfwKey) { m_input.OnKey(nullptr, glfwKey, 0, GLFW_PRESS, 0); }
  void Release(int glfwKey) { m_input.OnKey(nullptr, glfwKey, 0, GLFW_RELEASE, 0); }

  ScriptedPads::Pad m_pads[kPadCount];
  InputManager m_input{std::make_unique<ScriptedPads>(m_pads)};
  SteppedFrames m_frames{kFrame};
  Space* m_space = nullptr;
};
