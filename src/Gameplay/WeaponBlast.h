#pragma once

#include <optional>
#include <string>

#include <glm/vec3.hpp>

class GameObject;
class Space;

// What a torpedo or a barrel leaves behind when it goes off.
struct WeaponBlast {
  // The blast's look: a Transform and particles, nothing the code below adds.
  static constexpr const char* kArchetype = "data/archetypes/Explosion.json";

  glm::vec3 position{0.0f};
  // Replaces the archetype's scale when given.
  std::optional<glm::vec3> scale;
  // The blast spares every ship whose name its own contains.
  std::string name;
  float damage = 0.0f;
  // Seconds during which it deals damage.
  float activeTime = 0.0f;
  // Played once on the blast's own emitter at the effects volume.
  std::string sound;
};

// Makes the blast from its archetype in space: placed (its body target too), an invisible sphere model with a
// GHOST box fitted to it, a listener,
// a body of inverse mass 100, an Explotion of the blast's damage and active time, and its own emitter
// playing the sound. An archetype that already holds one of these keeps its own and is reported.
GameObject* SpawnWeaponBlast(const WeaponBlast& blast, Space& space);
