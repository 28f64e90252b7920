#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Composition/INameable.h"
#include "Composition/ISerializable.h"

class GameObject;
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
  // The first object with exactly this name, searching the Spaces in order; null when none.
  GameObject* FindObjectByName(const std::string& objectName) const;
  // Destroys every Space through the Factory; the name and preload list stay.
  void DestroySpaces();

  // Reads or writes some keys of a scene file's whole top-level object.
  using KeySectionFunction = std::function<void(nlohmann::json& topLevel)>;
  // Loads one resource of a type ("Mesh", "Texture", "Sound") named in "Resources to preload".
  using PreloadFunction = std::function<void(const std::string& typeName, const std::string& path)>;

  // Adds a section of top-level keys kept by another part of the game (the editor camera, the sea and
  // sky, the match layout), read after "Name" and before "Spaces" and written beside them, sections in
  // the order they were first set. Setting a section name again replaces its functions in place.
  void SetKeySection(const std::string& sectionName, KeySectionFunction read, KeySectionFunction write);
  // Takes a section off; an unknown name does nothing.
  void RemoveKeySection(const std::string& sectionName);
  // Sets what loads each listed resource while a scene is read; without one the paths are only kept.
  void SetPreloadFunction(PreloadFunction preload);

  // Reads, in order: "Resources to preload" (each path loaded, then kept), "Name", the key sections,
  // "Spaces"; then Initialize. A wrong type throws, leaving what was read so far in the scene.
  void FromJson(nlohmann::json& value) override;
  // Writes "Name", the key sections, "Spaces" (when there is one) and "Resources to preload" (when not
  // empty, types in name order, paths in stored order).
  void ToJson(nlohmann::json& value) override;
  // Destroys the spaces and empties the preload list.
  void Clear() override;

  std::vector<Space*> spaces;
  // Per resource type ("Mesh", "Texture", "Sound") the paths to preload, in file order.
  std::unordered_map<std::string, std::vector<std::string>> preloadResources;

 private:
  Scene() = default;
  void ReadPreloadList(nlohmann::json& list);

  struct KeySection {
    std::string name;
    KeySectionFunction read;
    KeySectionFunction write;
  };
  std::vector<KeySection> m_keySections;
  PreloadFunction m_preload;
};
