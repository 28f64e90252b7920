#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Composition/IBase.h"
#include "Composition/FileResult.h"
#include "Composition/INameable.h"
#include "Composition/ISerializable.h"

class GameObject;

// Placement of a spawned object (rotation in degrees).
struct SpawnTransform {
  glm::vec3 position{0.0f, 0.0f, 0.0f};
  glm::vec3 rotation{0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f, 1.0f, 1.0f};
};

// A named layer of the scene: every GameObject of the layer, children included, in joining order.
// Owns its root objects; frees dead objects once per frame in DestroyDeadObjects.
class Space : public IBase, public INameable, public ISerializable {
 public:
  Space() = default;
  // Destroys every object of the space.
  ~Space() override;
  Space(const Space&) = delete;
  Space& operator=(const Space&) = delete;

  // Appends object unless it is already listed, and moves it (with its subtree) out of its old Space.
  void AddObject(GameObject* object);
  // Takes the first occurrence of object off the list without destroying it.
  void RemoveObject(const GameObject* object);
  // The first object (dead ones and children included) with exactly this name, null when none.
  GameObject* FindObjectByName(const std::string& objectName) const;
  // The first object whose Chalice component carries id, null when none (the network finds chalices by id).
  GameObject* FindObjectByChaliceId(int32_t chaliceId) const;
  // Frees every object marked dead (with its descendants) and takes it out of the collision lists.
  void DestroyDeadObjects();
  // Renames object until no other object of the space has its name (Boat, Boat0, ..., Boat9, Boat10).
  void MakeNameUnique(GameObject* object) const;

  // Spawns an object from an archetype file: loaded, given a unique name, placed by spawn and initialised.
  // A file that does not open or does not read still gives an object, empty, initialised and named
  // "Unnamed" (made unique); the failure is logged with the path.
  GameObject* CreateObject(const std::string& archetypePath, const SpawnTransform& spawn = SpawnTransform());
  // Spawns an object from an archetype file as CreateObject does, or nothing: a file that does not open or
  // does not read leaves no object behind, and result holds why.
  GameObject* SpawnObject(const std::string& archetypePath, const SpawnTransform& spawn, FileResult& result);

  // Reads "Name" and appends one new object (with its subtree) per element of "GameObjects".
  void FromJson(nlohmann::json& value) override;
  // Writes "Name" and the root objects saved with the scene, in list order, under "GameObjects"; children sit
  // in their parents.
  void ToJson(nlohmann::json& value) override;
  // Destroys every object of the space; the list is empty afterwards.
  void Clear() override;

  // Objects marked dead since the last removal pass.
  int32_t deadCount = 0;
  // Objects freed directly in the current removal pass.
  int32_t destroyedCount = 0;
  std::vector<GameObject*> objects;
};
