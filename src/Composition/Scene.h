#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "Composition/INameable.h"
#include "Composition/ISerializable.h"

class Space;

// The single scene: its Spaces in file order and the resources to preload per resource type.
class Scene : public INameable, public ISerializable {
 public:
  // The single scene, made on first use and never destroyed.
  static Scene& GetInstance();

  ~Scene() override;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Makes a "level" Space (and names the scene "New scene") when there is none, then initialises every
  // root object present: its components, then its children.
  void Initialize();
  // The first Space with exactly this name, null when none.
  Space* FindSpace(const std::string& spaceName) const;
  // Destroys every Space through the Factory; the name and preload list stay.
  void DestroySpaces();

  // The file form is read and written by the scene and archetype reader; these bodies hold no keys yet.
  void FromJson(nlohmann::json& value) override;
  void ToJson(nlohmann::json& value) override;
  // Destroys the spaces and empties the preload list.
  void Clear() override;

  std::vector<Space*> spaces;
  // Per resource type ("Mesh", "Texture", "Sound") the paths to preload, in file order.
  std::unordered_map<std::string, std::vector<std::string>> preloadResources;

 private:
  Scene() = default;
};
