#pragma once

#include "Composition/LogicComp.h"

class GameObject;

// The follow arrow over a ship: red while its player holds fewer than the winning number of chalices, green
// at or above it; it dips and rises, turning, 2 s each way. In a network match the arrow of this machine's
// ship tells the other machines which side of the number its player is on.
class ArrowInterpolator : public LogicComp {
 public:
  void Initialize() override {}
  // Colour, threshold record and the dip (the target is found on the first update).
  void Update() override;
  // No keys.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // The ship the arrow belongs to (not owned).
  GameObject* m_target = nullptr;
  float m_elapsed = 0.0f;
  // Seconds of one dip or rise.
  float m_duration = 2.0f;
  // +1 while dipping, -1 while rising.
  float m_direction = 1.0f;
  // Depth of the dip below the top height.
  float m_drop = 80.0f;
  // Degrees per second while the arrow moves.
  float m_spinSpeed = 20.0f;
  float m_baseHeight = 0.0f;
  bool m_started = false;

 private:
  void FindTarget();
  bool TargetStillInScene() const;
};
