#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Composition/LogicComp.h"
#include "Graphics/LifeBarGeometry.h"

class Billboard;
class GameObject;
class Transform;

// The health bar floating above a ship: two camera-facing child bars, a full-length one and one scaled by
// the ship's displayed health. In a network match the bar of this machine's own ship reports its health.
class BoatLifebar : public LogicComp, public LifeBarGeometry {
 public:
  // Finds or builds the children "LifeBarMax" and "LifeBarCurrent" and places them above the ship.
  void Initialize() override;
  // UpdateBars.
  void Update() override;
  // Scales the bars to the displayed health and, for this machine's own ship in a network match, queues its
  // health.
  void UpdateBars();
  // No keys.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  float BarSize() const override { return m_depthGap; }
  float BarWidth() const override { return m_barLength; }

  // How far the bars are pushed toward and away from the camera.
  float m_depthGap = 0.2f;
  // The x scale of a full bar.
  float m_barLength = 20.0f;
  float m_barHeight = 60.0f;
  // The bars' local position.
  glm::vec3 m_barOffset{0.0f};
  Transform* m_maxTransform = nullptr;
  Transform* m_currentTransform = nullptr;
  Billboard* m_maxBillboard = nullptr;
  Billboard* m_currentBillboard = nullptr;

 private:
  GameObject* BuildBar(const char* barName, const glm::vec4& colour);
};
