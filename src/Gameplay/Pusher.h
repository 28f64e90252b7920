#pragma once

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"

// A wind zone: plays a looping wind at the effects volume while a match runs, and accelerates every ship
// inside it along the director at the push speed, whatever its mass (not a dashing trireme, not during the
// intro, a cinematic or after the match is over).
class Pusher : public LogicComp {
 public:
  static constexpr const char* kWindSound = "data/sfx/Wind.mp3";

  // Starts the looping, non-positional wind; silent in the editor.
  void Initialize() override;
  // Editor panel: "Director" (kept at unit length) and "Speed".
  void Edit() override;
  // Keeps the wind at the effects volume; silences it once the match is over.
  void Update() override;
  // The push of a ship inside the zone, added as force on the body's first sub-step.
  void OnCollisionPersisted(const CollisionPersistedEvent& event) override;
  // Reads "Director" (scaled to unit length; a zero vector stays zero) and "Speed".
  void FromJson(nlohmann::json& value) override;
  // Writes "Director" and "Speed".
  void ToJson(nlohmann::json& value) override;

  // v at unit length, or zero when it has no length to scale.
  static glm::vec3 UnitOrZero(const glm::vec3& v);

  glm::vec3 m_director{0.0f};
  float m_pushSpeed = 0.0f;

 private:
  bool m_windPlaying = false;
};
