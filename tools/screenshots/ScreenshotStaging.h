#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/Engine.h"
#include "Core/Log.h"
#include "Gameplay/BoatStats.h"
#include "Physics/RigidBody/RigidBody.h"
#include "support/FrameCapture.h"

// Moves a ship and makes that its spawn pose.
inline void Place(GameObject& ship, const glm::vec3& position, float yaw) {
  auto* transform = ship.GetComponent<Transform>();
  transform->position = position;
  transform->SetRotation({0.0f, yaw, 0.0f});
  if (auto* body = ship.GetComponent<RigidBody>()) body->m_targetPosition = position;
  if (auto* stats = ship.GetComponent<BoatStats>()) {
    stats->m_spawnPosition = position;
    stats->m_spawnRotation = {0.0f, yaw, 0.0f};
  }
}

// Draws the frame, writes the whole window to output as a PNG, reports it under tool's name and shuts the game
// down; the program's exit code.
inline int CaptureAndShutdown(const std::string& output, const std::string& tool) {
  Engine::RenderFrame();
  FrameCapture capture(1920, 1080);
  capture.ReadWindow();
  const bool written = capture.WritePng(output);
  if (written)
    Log::CoreInfo(tool + ": wrote " + output);
  else
    Log::CoreError(tool + ": could not write " + output);
  Engine::Shutdown();
  return written ? 0 : 1;
}
