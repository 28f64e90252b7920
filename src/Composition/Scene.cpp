/*
 * Holds the spaces of the running game and moves them between memory and a scene file. A load
 * through LoadFromFile runs Clear, then FromJson, which fills the preload list, the name, the key
 * sections and the spaces before it ends in Initialize. Spaces are made and destroyed through the
 * Factory, and the raw pointers in the list are the scene's claim on them. Other code hooks in
 * through the key sections and the preload function, which have to be set before a load to take
 * part in it.
 */
#include "Composition/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Space.h"
#include "Core/Factory.h"

Scene& Scene::GetInstance() {
  static Scene* instance = new Scene();
  return *instance;
}

Scene::~Scene() { DestroySpaces(); }

void Scene::Initialize() {
  if (spaces.empty()) {
    auto* level = dynamic_cast<Space*>(Factory::GetInstance().Create("Space"));
    level->name = "level";
    spaces.push_back(level);
    name = "New scene";
  }

  // Objects created by initialisers are initialised by their own creation: visit only what is here now.
  std::vector<std::vector<GameObject*>> present;
  // Copies the object lists, because an initialiser that creates an object may grow space->objects
  // and invalidate iterators into it. Objects with a parent are skipped below, as InitializeAll on
  // their root reaches them.
  for (const Space* space : spaces) present.push_back(space->objects);
  for (const auto& objects : present) {
    for (GameObject* object : objects)
      if (!object->parent) object->InitializeAll();
  }
}

Space* Scene::FindSpace(const std::string& spaceName) const {
  for (Space* space : spaces)
    if (space->name == spaceName) return space;
  return nullptr;
}

GameObject* Scene::FindObjectByName(const std::string& objectName) const {
  for (Space* space : spaces)
    if (GameObject* found = space ? space->FindObjectByName(objectName) : nullptr) return found;
  return nullptr;
}

// Each Space leaves the list before it is destroyed, so code that runs during its destruction
// cannot find it through the scene. The loop looks at the front again each time and holds no
// iterator across Destroy.
void Scene::DestroySpaces() {
  while (!spaces.empty()) {
    Space* space = spaces.front();
    spaces.erase(spaces.begin());
    Factory::GetInstance().Destroy(space);
  }
}

// Either function may be empty, since FromJson and ToJson test it before the call. A section that
// is removed and set again goes to the end of the order, unlike one that is replaced.
void Scene::SetKeySection(const std::string& sectionName, KeySectionFunction read, KeySectionFunction write) {
  for (KeySection& section : m_keySections) {
    if (section.name != sectionName) continue;
    section.read = std::move(read);
    section.write = std::move(write);
    return;
  }
  m_keySections.push_back({sectionName, std::move(read), std::move(write)});
}

void Scene::RemoveKeySection(const std::string& sectionName) {
  m_keySections.erase(std::remove_if(m_keySections.begin(), m_keySections.end(),
                                     [&sectionName](const KeySection& section) { return section.name == sectionName; }),
                      m_keySections.end());
}

void Scene::SetPreloadFunction(PreloadFunction preload) { m_preload = std::move(preload); }

// Adds to the spaces and preload lists without emptying them, so Clear has to come first. Looking
// up a missing key with value[key] inserts a null into the document.
void Scene::FromJson(nlohmann::json& value) {
  // First, so what the scene's components use is cached before they are read.
  ReadPreloadList(value["Resources to preload"]);
  ReadString(value["Name"], name);
  for (const KeySection& section : m_keySections)
    if (section.read) section.read(value);

  nlohmann::json& list = value["Spaces"];
  // Iterating a JSON object would visit its member values and a scalar would count as one element,
  // so both are refused here. A null list simply gives no iterations.
  RequireArrayOrNull(list, "Spaces");
  for (nlohmann::json& element : list) {
    // Owned by the scene before it is read, so a read that fails midway leaks nothing.
    auto* space = dynamic_cast<Space*>(Factory::GetInstance().Create("Space"));
    spaces.push_back(space);
    space->Clear();
    space->FromJson(element);
  }
  // Runs after the last Space is read, so an initialiser can look up objects in any of them. With
  // no Space in the file, it creates the "level" one.
  Initialize();
}

void Scene::ReadPreloadList(nlohmann::json& list) {
  RequireArrayOrNull(list, "Resources to preload");
  for (nlohmann::json& element : list) {
    std::string typeName;
    ReadString(element["Typename"], typeName);
    nlohmann::json& paths = element["Resources"];
    RequireArrayOrNull(paths, "Resources");
    for (const nlohmann::json& path : paths) {
      if (!path.is_string())
        throw std::runtime_error("a \"Resources\" path must be a string, but is " + std::string(path.type_name()));
      const std::string& text = path.get_ref<const std::string&>();
      // Loaded before it is recorded, so a path whose loader throws is not kept. Entries that
      // share a type name are merged: two "Mesh" entries with two paths and one path are saved as
      // one entry with three.
      if (m_preload) m_preload(typeName, text);
      preloadResources[typeName].push_back(text);
    }
  }
}

// Expects a value without these lists, as push_back appends to an existing array. On a missing key
// it turns the null into an array, which is why an empty list writes no key.
void Scene::ToJson(nlohmann::json& value) {
  value["Name"] = name;
  for (const KeySection& section : m_keySections)
    if (section.write) section.write(value);
  for (Space* space : spaces) {
    nlohmann::json entry;
    space->ToJsonWithType(entry);
    value["Spaces"].push_back(std::move(entry));
  }
  // Types in name order, so saving the same scene twice gives the same text.
  std::vector<std::string> typeNames;
  for (const auto& type : preloadResources) typeNames.push_back(type.first);
  std::sort(typeNames.begin(), typeNames.end());
  for (const std::string& typeName : typeNames) {
    nlohmann::json entry;
    entry["Typename"] = typeName;
    entry["Resources"] = preloadResources[typeName];
    value["Resources to preload"].push_back(std::move(entry));
  }
}

// The name, the key sections and the preload function survive, so a file without "Name" keeps the
// previous name.
void Scene::Clear() {
  DestroySpaces();
  preloadResources.clear();
}
