#include "Composition/GameObject.h"

#include <algorithm>
#include <typeinfo>

#include "Composition/Space.h"
#include "Core/Factory.h"
#include "Core/Log.h"
#include "Core/TypeName.h"
#include "Physics/CollisionSystem.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
template <typename T>
void EraseFirst(std::vector<T*>& list, const T* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) list.erase(found);
}
}  // namespace

GameObject::~GameObject() {
  Clear();
  CollisionSystem::GetInstance().RemoveObject(this);
  // Normally the caller has already unlinked the object; nothing may keep pointing at freed memory.
  if (space) space->RemoveObject(this);
  DetachFromParent();
}

bool GameObject::HasAncestor(const GameObject* ancestor) const {
  for (const GameObject* node = parent; node; node = node->parent)
    if (node == ancestor) return true;
  return false;
}

bool GameObject::AddChild(GameObject* child) {
  if (!child || child == this) return false;
  if (std::find(children.begin(), children.end(), child) != children.end()) return false;
  if (HasAncestor(child)) return false;

  child->DetachFromParent();
  children.push_back(child);
  child->parent = this;
  if (space) space->AddObject(child);
  return true;
}

bool GameObject::SetParent(GameObject* newParent) {
  if (!newParent) return false;
  if (newParent == this || newParent->HasAncestor(this)) return false;
  newParent->AddChild(this);
  parent = newParent;
  if (newParent->space != space) SetSpace(newParent->space);
  return true;
}

bool GameObject::SetSpace(Space* newSpace) {
  if (newSpace != space) {
    if (space) space->RemoveObject(this);
    space = newSpace;
    if (newSpace) newSpace->AddObject(this);
  }
  // The whole subtree follows, so a child always shares its parent's Space.
  for (GameObject* child : children) child->SetSpace(newSpace);
  return true;
}

void GameObject::Destroy() {
  alive = false;
  if (space) space->deadCount += 1;
  for (GameObject* child : children) child->Destroy();
}

void GameObject::InitializeAll() {
  // Components added during this walk are not visited; children attached meanwhile are.
  const size_t componentCount = components.size();
  for (size_t i = 0; i < componentCount && i < components.size(); ++i) components[i]->Initialize();
  for (size_t i = 0; i < children.size(); ++i) children[i]->InitializeAll();
}

bool GameObject::AddComponent(IComp* component) {
  ENGINE_ASSERT(component != nullptr);
  ENGINE_ASSERT(component->owner == nullptr);
  const std::string typeName = GetCleanTypeName(typeid(*component));
  for (const IComp* present : components)
    if (GetCleanTypeName(typeid(*present)) == typeName) return false;
  components.push_back(component);
  component->owner = this;
  return true;
}

bool GameObject::HasComponentNamed(const std::string& typeName) const {
  for (const IComp* present : components)
    if (GetCleanTypeName(typeid(*present)) == typeName) return true;
  return false;
}

void GameObject::RemoveComponent(IComp* component) {
  const auto found = std::find(components.begin(), components.end(), component);
  if (found == components.end()) return;
  components.erase(found);
  Factory::GetInstance().Destroy(component);
}

void GameObject::AddBoundingVolume(const std::shared_ptr<BoundingVolume>& volume, int collisionGroup, bool updatable) {
  ENGINE_ASSERT(volume != nullptr);
  boundingVolumes.push_back({updatable, static_cast<CollisionGroup>(collisionGroup), volume->CopyFor(this)});
  if (!GetComponent<RigidBody>())
    AddComponent(dynamic_cast<RigidBody*>(Factory::GetInstance().Create("RigidBody")));
  if (boundingVolumes.size() == 1) CollisionSystem::GetInstance().FileObject(this);
}

void GameObject::FromJson(nlohmann::json&) {}

void GameObject::ToJson(nlohmann::json&) {}

void GameObject::Clear() {
  while (!components.empty()) {
    IComp* component = components.front();
    components.erase(components.begin());
    Factory::GetInstance().Destroy(component);
  }
  while (!children.empty()) {
    GameObject* child = children.front();
    children.erase(children.begin());
    child->parent = nullptr;
    if (child->space) child->space->RemoveObject(child);
    child->space = nullptr;
    Factory::GetInstance().Destroy(child);
  }
}

void GameObject::DetachFromParent() {
  if (!parent) return;
  EraseFirst(parent->children, this);
  parent = nullptr;
}
