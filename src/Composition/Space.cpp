#include "Composition/Space.h"

#include <algorithm>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/Log.h"
#include "Gameplay/Chalice.h"
#include "Physics/CollisionSystem.h"

namespace {
void Unparent(GameObject* object) {
  auto& siblings = object->parent->children;
  const auto found = std::find(siblings.begin(), siblings.end(), object);
  if (found != siblings.end()) siblings.erase(found);
  object->parent = nullptr;
}

bool IsAsciiDigit(char character) { return character >= '0' && character <= '9'; }

// The next candidate name: the last digit counts up ('9' becomes "10"), otherwise "0" is appended.
std::string NextName(std::string candidate) {
  if (candidate.empty() || !IsAsciiDigit(candidate.back())) return candidate + "0";
  const char last = candidate.back();
  candidate.pop_back();
  return candidate + (last == '9' ? std::string("10") : std::string(1, static_cast<char>(last + 1)));
}
}  // namespace

Space::~Space() { Clear(); }

void Space::AddObject(GameObject* object) {
  if (std::find(objects.begin(), objects.end(), object) == objects.end()) objects.push_back(object);
  if (object->space != this) object->SetSpace(this);
}

void Space::RemoveObject(const GameObject* object) {
  const auto found = std::find(objects.begin(), objects.end(), object);
  if (found != objects.end()) objects.erase(found);
}

GameObject* Space::FindObjectByName(const std::string& objectName) const {
  for (GameObject* object : objects)
    if (object->name == objectName) return object;
  return nullptr;
}

GameObject* Space::FindObjectByChaliceId(int32_t chaliceId) const {
  for (GameObject* object : objects)
    if (const Chalice* chalice = object->GetComponent<Chalice>(); chalice && chalice->m_id == chaliceId) return object;
  return nullptr;
}

void Space::DestroyDeadObjects() {
  if (deadCount == 0) return;
  destroyedCount = 0;

  // Freeing an object frees its descendants and takes them off the list, so only the dead objects
  // without a dead ancestor in this space are freed directly, whatever their order in the list.
  std::vector<GameObject*> doomed;
  for (GameObject* object : objects) {
    if (object->alive) continue;
    bool freedWithAncestor = false;
    for (const GameObject* node = object->parent; node && !freedWithAncestor; node = node->parent)
      freedWithAncestor = !node->alive && node->space == this;
    if (!freedWithAncestor) doomed.push_back(object);
  }

  for (GameObject* object : doomed) {
    CollisionSystem::GetInstance().RemoveObject(object);
    RemoveObject(object);
    if (object->parent) Unparent(object);
    object->space = nullptr;
    Factory::GetInstance().Destroy(object);
    destroyedCount += 1;
  }
  deadCount = 0;
}

void Space::MakeNameUnique(GameObject* object) const {
  const auto nameTaken = [this, object]() {
    return std::any_of(objects.begin(), objects.end(),
                       [object](const GameObject* other) { return other != object && other->name == object->name; });
  };
  while (nameTaken()) object->name = NextName(object->name);
}

GameObject* Space::CreateObject(const std::string& archetypePath, const SpawnTransform& spawn) {
  FileResult result;
  if (GameObject* object = SpawnObject(archetypePath, spawn, result)) return object;
  // The caller gets a clean empty object instead.
  Log::CoreWarn(archetypePath + ": spawning an empty object in its place");
  auto* object = dynamic_cast<GameObject*>(Factory::GetInstance().Create("GameObject"));
  AddObject(object);
  MakeNameUnique(object);
  object->InitializeAll();
  return object;
}

GameObject* Space::SpawnObject(const std::string& archetypePath, const SpawnTransform& spawn, FileResult& result) {
  Factory& factory = Factory::GetInstance();
  auto* object = dynamic_cast<GameObject*>(factory.Create("GameObject"));
  if (!object) return nullptr;
  AddObject(object);
  result = object->LoadFromFile(archetypePath);
  if (!result) {
    // A broken archetype may have been read in part: nothing of it stays.
    factory.Destroy(object);
    return nullptr;
  }
  MakeNameUnique(object);
  // The default placement keeps the archetype's own; any other replaces all three fields. Written
  // directly, so no volume is refitted or turned.
  const SpawnTransform defaults;
  const bool placed =
      spawn.position != defaults.position || spawn.rotation != defaults.rotation || spawn.scale != defaults.scale;
  Transform* transform = object->GetComponent<Transform>();
  if (placed && transform) {
    transform->position = spawn.position;
    transform->rotation = spawn.rotation;
    transform->scale = spawn.scale;
  }
  object->InitializeAll();
  return object;
}

void Space::FromJson(nlohmann::json& value) {
  ReadString(value["Name"], name);
  nlohmann::json& list = value["GameObjects"];
  RequireArrayOrNull(list, "GameObjects");
  for (nlohmann::json& element : list) {
    auto* object = dynamic_cast<GameObject*>(Factory::GetInstance().Create("GameObject"));
    AddObject(object);
    object->Clear();
    object->FromJson(element);
  }
}

void Space::ToJson(nlohmann::json& value) {
  value["Name"] = name;
  for (GameObject* object : objects) {
    if (object->parent || !object->savedWithScene) continue;
    nlohmann::json entry;
    object->ToJsonWithType(entry);
    value["GameObjects"].push_back(std::move(entry));
  }
}

void Space::Clear() {
  // Roots first: each takes its children off the list as it is destroyed.
  while (true) {
    const auto root = std::find_if(objects.begin(), objects.end(), [](const GameObject* o) { return !o->parent; });
    if (root == objects.end()) break;
    GameObject* object = *root;
    objects.erase(root);
    object->space = nullptr;
    Factory::GetInstance().Destroy(object);
  }
  // Whatever is left has a parent outside this space; it is unlinked and destroyed with the space.
  while (!objects.empty()) {
    GameObject* object = objects.front();
    objects.erase(objects.begin());
    Unparent(object);
    object->space = nullptr;
    Factory::GetInstance().Destroy(object);
  }
}
