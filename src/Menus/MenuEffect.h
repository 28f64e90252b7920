#pragma once

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"

// Makes a menu object bob up and down about its starting height; the object named "Galleon" also sways,
// rolling about z around 0 degrees, or around 180 with "flip".
class MenuEffect : public LogicComp {
 public:
  // Takes the owner's position and rotation as the base of the motion.
  void Initialize() override;
  // Advances the phase by the frame time and places the owner.
  void Update() override;
  // The checkbox "flip".
  void Edit() override;
  // Reads "flip"; a missing key keeps the value.
  void FromJson(nlohmann::json& value) override;
  // Writes "flip".
  void ToJson(nlohmann::json& value) override;

  // Radians of phase a second.
  float m_phaseSpeed = 2.0f;
  // Height of the bob is half of this, above and below the base; also the sway in degrees.
  float m_amplitude = 1.0f;
  // The phase, radians, back to 0 after a full turn.
  float m_angle = 0.0f;
  // The owner's position and rotation (degrees) when it was initialised.
  glm::vec3 m_basePosition{0.0f};
  glm::vec3 m_baseRotation{0.0f};
  // The galleon rolls around 180 degrees about z.
  bool m_flip = false;
};
