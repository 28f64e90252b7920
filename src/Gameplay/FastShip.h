#pragma once

#include <array>

#include "Gameplay/ShipTypeComp.h"

class BoatMovement;
class GameObject;
class SoundEmitter;
class SphericalCamera;

// The trireme's oars and dash: while the dash control is held and the 4-second charge lasts (recharged only
// to full), the ship is driven straight ahead at the dash velocity with a widening view and its oars
// rowing; ramming a ship meanwhile deals the dash damage and ends the dash. Letting go early spends the
// whole charge. Also the sail and tilt sounds.
class FastShip : public ShipTypeComp {
 public:
  static constexpr int kOarsPerSide = 12;

  // The parked chalice, the paddling sound, a full charge, and (not in the level editor) the 24 oars.
  void Initialize() override;
  // Editor panel: "Dash damage", "Dash velocity" and "Barrel damage".
  void Edit() override;
  // For a ship steered here: sounds, then while afloat the dash and the oars.
  void Update() override;
  // Ramming a ship stops this one; during a dash it also takes the dash damage and the dash ends.
  void OnCollisionStarted(const CollisionStartedEvent& event) override;

  // Queues TRIREME_EVENT in a network match: a barrel dropped, or a frame the dash drives the ship.
  static void QueueTriremeEvent(bool barrelShot, bool paddling);

  // Reads "Dash damage", "Dash velocity" and "Barrel damage".
  void FromJson(nlohmann::json& value) override;
  // Writes the same keys.
  void ToJson(nlohmann::json& value) override;

  // The ship's steering, looked up again every frame (not owned).
  BoatMovement* m_movement = nullptr;
  // The ship's first emitter (not owned).
  SoundEmitter* m_emitter = nullptr;
  // The dash drives the ship this frame.
  bool m_dashing = false;
  // Seconds of the current field-of-view change.
  float m_viewTimer = 0.0f;
  float m_dashDamage = 125.0f;
  // Kept in files and shown in the editor; the barrel's own damage is used.
  float m_barrelDamage = 100.0f;
  float m_dashVelocity = 225.0f;
  // Degrees.
  float m_dashViewAngle = 125.0f;
  float m_normalViewAngle = 60.0f;
  // Seconds of dash left.
  float m_dashCharge = 0.0f;
  float m_dashChargeMaximum = 4.0f;
  // Degrees: where the running view change started.
  float m_currentViewAngle = 60.0f;
  // The charge is full; cleared when a dash ends.
  bool m_dashReady = true;
  std::array<GameObject*, kOarsPerSide> m_rightOars{};
  std::array<GameObject*, kOarsPerSide> m_leftOars{};
  // Seconds: 0 at rest, up to the maximum while dashing.
  float m_strokePhase = 0.0f;
  float m_strokePhaseMaximum = 0.9f;
  // Degrees per second of an oar at full stroke.
  float m_oarSpinSpeed = 240.0f;

 private:
  void MakeOars();
  void UpdateDash();
  void AnimateOars();
  // The view timer restarts from the camera's current view angle.
  void RestartViewChange(const SphericalCamera* camera);
  // The camera's view angle, with its projection rebuilt for the ship's viewport.
  void SetViewAngle(SphericalCamera& camera, float angle) const;
  // Ends the dash and spends the charge.
  void SpendDash();
};
