#include "Composition/Scene.h"

#include "Composition/GameObject.h"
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

void Scene::DestroySpaces() {
  while (!spaces.empty()) {
    Space* space = spaces.front();
    spaces.erase(spaces.begin());
    Factory::GetInstance().Destroy(space);
  }
}

void Scene::FromJson(nlohmann::json&) {}

void Scene::ToJson(nlohmann::json&) {}

void Scene::Clear() {
  DestroySpaces();
  preloadResources.clear();
}
