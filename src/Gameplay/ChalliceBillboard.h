#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"

class Billboard;

// Sits on a ship's "Billboard" child: the chalice cup above the ship swells to double size and back, one
// second each way, while the ship holds the winning number of chalices. Without a Billboard, or off a ship
// with BoatStats, it says so once and stays still.
class ChalliceBillboard : public LogicComp {
 public:
  // Takes the owner's Billboard and its scale as the resting size.
  void Initialize() override;
  // The pulse while the parent ship holds enough to win, else the resting size.
  void Update() override;
  // No keys.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  Billboard* m_billboard = nullptr;
  glm::vec3 m_baseScale{1.0f};
  glm::vec3 m_pulseScale{1.5f};
  float m_pulseElapsed = 0.0f;
  // Seconds of one half of a pulse.
  float m_pulseDuration = 1.0f;
  // +1 while growing, -1 while shrinking.
  int8_t m_pulseDirection = 1;

 private:
  bool m_reportedNoShip = false;
};
