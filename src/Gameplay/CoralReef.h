#pragma once

#include <set>

#include "Composition/LogicComp.h"

class SphericalCamera;

// A reef: a ship resting on it shakes its player's view and, every reef interval of its BoatStats, takes
// damage by its gear and sails at the slow factor; leaving the reef restores its speed and view. A ship on
// two reefs keeps the slowdown until it has left the last one.
class CoralReef : public LogicComp {
 public:
  void Initialize() override {}
  void Update() override {}
  // Editor panel: says what the object needs, since the component stores no keys.
  void Edit() override;
  // The shake on the first frame of a contact; the hit when the ship's reef timer passed its interval.
  void OnCollisionPersisted(const CollisionPersistedEvent& event) override;
  // Full speed and a still view again, unless the ship still touches another reef.
  void OnCollisionEnded(const CollisionEndedEvent& event) override;
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // The follow camera of the player of a contact between first and other (by either name; in a network
  // match only this machine's own player), or null.
  static SphericalCamera* ContactCamera(const GameObject* first, const GameObject* other);
  // Starts the held reef shake (its fade-in restarts).
  static void StartShake(SphericalCamera* camera);
  // Lets the reef shake fade out.
  static void StopShake(SphericalCamera* camera);

  // Whether ship is in contact with this reef (compared only, never dereferenced).
  bool Touches(const GameObject* ship) const { return m_shipsOn.count(ship) != 0; }

  float m_damagePerGear = 10.0f;
  float m_baseDamage = 10.0f;
  float m_slowFactor = 0.6f;

 private:
  std::set<const GameObject*> m_shipsOn;
};
