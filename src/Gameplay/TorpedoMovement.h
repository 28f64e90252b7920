#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"

// Drives a torpedo straight ahead at its speed and turns it with the left stick (or A and D for controller
// 0) of the player whose frigate launched it. A torpedo of a frigate steered on another machine takes the
// rotation that machine last sent. No keys.
class TorpedoMovement : public LogicComp {
 public:
  void Initialize() override {}
  // Heading from the yaw, the owner's steering (or the received rotation), then the body's velocity.
  void Update() override;
  // Editor panel: the speed and the turn rate.
  void Edit() override;
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // The unit heading in the water plane, recomputed every frame.
  glm::vec3 m_heading{1.0f, 0.0f, 0.0f};
  // Units per second.
  float m_speed = 150.0f;
  // Degrees per second at full deflection.
  float m_turnRate = 60.0f;
  // Euler degrees: the torpedo's rotation as the network shares it.
  glm::vec3 m_rotation{0.0f};
  // The name of the frigate that launched the torpedo, whose player steers it.
  std::string m_shipName;

 private:
  // The steering input of the launching ship's player, -1 to 1.
  float SteeringInput() const;
};
