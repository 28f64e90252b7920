#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"

// A ship's health, whether it is afloat, its deaths, the chalices it holds, where it comes back after sinking
// and the hit feedback. TakeDamage is the one way damage reaches a ship; SetChaliceCount the one writer of
// its chalice count.
class BoatStats : public LogicComp {
 public:
  // Seconds the hit feedback (shake, sound) waits before it can play again.
  static constexpr float kHitFeedbackTime = 3.0f;
  // Chalice objects below this height are parked: out of play and free to be dropped.
  static constexpr float kParkedHeight = -9000.0f;
  // A sinking ship comes back once it is below this height.
  static constexpr float kRespawnDepth = -30.0f;

  // Full health, no deaths, and the body's mass remembered (an owner without a body is reported once).
  void Initialize() override;
  // The editor panel: "Health".
  void Edit() override;
  // Hit feedback timer, the debug invulnerability toggle (debug builds), the displayed health, the sinking.
  void Update() override;

  // Takes damage (ignored for a mirrored remote ship and while invulnerable); a killing hit sinks the ship
  // and drops min(deaths + 1, held) of its chalices beside it.
  void TakeDamage(float damage);
  // Sets the chalices held and the chalice cup shown on the ship's "Billboard" child.
  void SetChaliceCount(int count);

  // 1 / mass, or 1 / 0.01 for a mass too small to divide by.
  static float InverseMassOf(float mass);

  // Reads "health" into the maximum health.
  void FromJson(nlohmann::json& value) override;
  // Writes "health".
  void ToJson(nlohmann::json& value) override;

  float m_health = 0.0f;
  // Health shown by the life bars, eased toward m_health.
  float m_displayedHealth = 0.0f;
  float m_maxHealth = 300.0f;
  // False from the killing hit until the respawn.
  bool m_alive = true;
  uint64_t m_deaths = 0;
  // Seconds between two coral-reef hits, and since the last one.
  float m_reefInterval = 3.0f;
  float m_reefTimer = 0.0f;
  bool m_onReef = false;
  // The body's mass when the ship was initialised; a sinking ship grows heavier by it each frame.
  float m_mass = 0.0f;
  int m_chalices = 1;
  float m_hitTimer = 0.0f;
  bool m_recentlyHit = false;
  // Debug invulnerability: damage is ignored.
  bool m_invulnerable = false;
  glm::vec3 m_spawnPosition{0.0f};
  // Degrees.
  glm::vec3 m_spawnRotation{0.0f};

 private:
  void ToggleInvulnerability();
  void GiveHitFeedback();
  void DropChalices(int count);
  void Sink();
  void Respawn();
  // Enables or disables the ship's steering; stopping it also forces its gears down once it steers again.
  void SetSteering(bool steering);
};
