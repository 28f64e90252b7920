/*
 * Builds, links, saves and tears down a tree of scene objects. An object owns its components and
 * children, which come from the Factory and go back to it in Clear, while parent and space are
 * plain links that the attaching, detaching and destroying code must keep in step. Loading is
 * recursive: FromJson attaches components, then children, then volumes, and links each component
 * or child before reading its contents, so a failure midway leaves nothing without an owner. The
 * first volume files the object with the collision system, and the destructor takes it out again.
 */
#include "Composition/GameObject.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "Composition/JsonHelpers.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/Log.h"
#include "Core/TypeName.h"
#include "Physics/CollisionSystem.h"
#include "Physics/AABBVolume.h"
#include "Physics/ConvexPolygonVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/SphereVolume.h"
#include "Physics/RigidBody/RigidBody.h"
#include "Physics/VolumeRegistry.h"

namespace {
template <typename T>
void EraseFirst(std::vector<T*>& list, const T* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) list.erase(found);
}

std::function<bool()>& EditorStateTest() {
  static std::function<bool()> isEditorState;
  return isEditorState;
}

// Boxes follow only the yaw of a playing object; in the editor they follow every axis.
glm::vec3 TurnableAxes(const glm::vec3& change) {
  // The std::function is empty until a test is installed, and calling an empty one throws, so it
  // is checked first. Without a test, a change of (10, 20, 30) becomes (0, 20, 0).
  const bool editing = EditorStateTest() && EditorStateTest()();
  return editing ? change : glm::vec3(0.0f, change.y, 0.0f);
}
}  // namespace

GameObject::~GameObject() {
  // Components and children go first, while this object's members and its links to parent and
  // Space are still intact for their destructors.
  Clear();
  CollisionSystem::GetInstance().RemoveObject(this);
  // Normally the caller has already unlinked the object; nothing may keep pointing at freed memory.
  if (space) space->RemoveObject(this);
  DetachFromParent();
}

// The walk starts at the parent, so an object is not its own ancestor; AddChild and SetParent test
// for that case separately.
bool GameObject::HasAncestor(const GameObject* ancestor) const {
  for (const GameObject* node = parent; node; node = node->parent)
    if (node == ancestor) return true;
  return false;
}

bool GameObject::AddChild(GameObject* child) {
  if (!child || child == this) return false;
  if (std::find(children.begin(), children.end(), child) != children.end()) return false;
  if (HasAncestor(child)) return false;

  // All refusals come before this point, so a refused child keeps its old parent. Detaching first
  // keeps the child from being listed under two parents.
  child->DetachFromParent();
  children.push_back(child);
  child->parent = this;
  if (space) space->AddObject(child);
  return true;
}

bool GameObject::SetParent(GameObject* newParent) {
  if (!newParent) return false;
  if (newParent == this || newParent->HasAncestor(this)) return false;
  // The only refusal left for AddChild here is a child already in the list, so naming the current
  // parent again still counts as success.
  newParent->AddChild(this);
  parent = newParent;
  // AddChild does nothing about Spaces when the new parent has none; this takes the subtree out of
  // its old Space in that case.
  if (newParent->space != space) SetSpace(newParent->space);
  return true;
}

bool GameObject::SetSpace(Space* newSpace) {
  if (newSpace != space) {
    // The old Space lets go while space still names it, and the new one receives the object with
    // space already updated.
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
  // The index stays usable if an Initialize makes the vector reallocate, and the second bound ends
  // the walk early if components are removed.
  for (size_t i = 0; i < componentCount && i < components.size(); ++i) components[i]->Initialize();
  for (size_t i = 0; i < children.size(); ++i) children[i]->InitializeAll();
}

bool GameObject::AddComponent(IComp* component) {
  ENGINE_ASSERT(component != nullptr);
  ENGINE_ASSERT(component->owner == nullptr);
  const std::string typeName = GetCleanTypeName(typeid(*component));
  // Types are compared by clean name, the same key that files use. On a match the component is
  // neither listed nor given an owner, so the caller must still dispose of it.
  for (const IComp* present : components)
    if (HasCleanTypeName(typeid(*present), typeName)) return false;
  components.push_back(component);
  component->owner = this;
  return true;
}

bool GameObject::HasComponentNamed(const std::string& typeName) const {
  for (const IComp* present : components)
    if (present && HasCleanTypeName(typeid(*present), typeName)) return true;
  return false;
}

void GameObject::RemoveComponent(IComp* component) {
  const auto found = std::find(components.begin(), components.end(), component);
  if (found == components.end()) return;
  // Taken off the list before it is destroyed, so nothing that searches the list during its
  // destructor finds a half-destroyed component.
  components.erase(found);
  Factory::GetInstance().Destroy(component);
}

void GameObject::AddBoundingVolume(const std::shared_ptr<BoundingVolume>& volume, int collisionGroup, bool updatable) {
  ENGINE_ASSERT(volume != nullptr);
  boundingVolumes.push_back({updatable, static_cast<CollisionGroup>(collisionGroup), volume->CopyFor(this)});
  if (!GetComponent<RigidBody>())
    AddComponent(dynamic_cast<RigidBody*>(Factory::GetInstance().Create("RigidBody")));
  // Must follow the creation of the body, whose state decides how the object is filed. Testing for
  // exactly one entry keeps later volumes from filing the object again.
  if (boundingVolumes.size() == 1) CollisionSystem::GetInstance().FileObject(this);
}

void GameObject::SetEditorStateTest(std::function<bool()> isEditorState) { EditorStateTest() = std::move(isEditorState); }

void GameObject::SetBoundingVolumeRotation(const glm::vec3& newRotation) {
  const Transform* transform = GetComponent<Transform>();
  const glm::vec3 current = transform ? transform->rotation : glm::vec3(0.0f);
  // Only the difference is passed on: going from y = 30 to y = 90 adds 60, so a box at 45 ends at
  // 105 and keeps its offset of 15. Called after the Transform had changed, the difference would
  // be zero and the boxes would stay behind.
  RotateBoundingVolumes(newRotation - current);
}

namespace {
// The object's mesh positions and the matrix that turns and scales them as its Transform does.
struct FittingInput {
  std::vector<glm::vec3> points;
  glm::mat4 turnAndScale;
  const Transform* transform;
};

// Gathers what the fitting adders share, or nothing when there is no Transform or no mesh point to
// fit. The Transform pointer is borrowed from the component, so use the result before components
// change.
std::optional<FittingInput> FittingInputOf(const GameObject& object) {
  const Transform* transform = object.GetComponent<Transform>();
  if (!transform) return std::nullopt;
  std::optional<std::vector<glm::vec3>> points = MeshPositionsOf(object);
  if (!points || points->empty()) return std::nullopt;
  const glm::mat4 scaling = glm::scale(glm::mat4(1.0f), transform->scale);
  // The rightmost matrix applies first, so points are scaled along the mesh's own axes and then
  // turned. The position is left out, which keeps fitted volumes relative to the object.
  return FittingInput{std::move(*points), transform->GetRotationMatrix() * scaling, transform};
}
}  // namespace

void GameObject::AddAABBFromModel(int collisionGroup) {
  const std::optional<FittingInput> input = FittingInputOf(*this);
  if (!input) return;
  const AABB fitted(input->points, input->turnAndScale);
  AddBoundingVolume(std::make_shared<AABBVolume>(fitted.min, fitted.max), collisionGroup, false);
}

void GameObject::AddOBBFromModel(int collisionGroup) {
  const std::optional<FittingInput> input = FittingInputOf(*this);
  if (!input) return;
  // The box is fitted to points that are already turned, so its own rotation starts at zero;
  // starting from the Transform's rotation would count the turn twice.
  AddBoundingVolume(std::make_shared<OBBVolume>(AABB(input->points, input->turnAndScale), glm::vec3(0.0f)),
                    collisionGroup, false);
}

void GameObject::AddSphereFromModel(int collisionGroup) {
  const std::optional<FittingInput> input = FittingInputOf(*this);
  if (!input) return;
  const Sphere fitted(input->points, input->turnAndScale);
  AddBoundingVolume(std::make_shared<SphereVolume>(fitted.center, fitted.radius), collisionGroup, false);
}

void GameObject::AddConvexPolygonFromModel(const std::string& meshName, int collisionGroup) {
  const std::optional<FittingInput> input = FittingInputOf(*this);
  if (!input) return;
  const AABB fitted(input->points, input->turnAndScale);
  auto polygon = std::make_shared<ConvexPolygonVolume>(meshName, input->transform->scale, glm::vec3(0.0f), this);
  // The middle of the fitted box: corners (-1, 0, -2) and (3, 4, 2) give (1, 2, 0).
  polygon->SetCenter(0.5f * (fitted.min + fitted.max));
  AddBoundingVolume(polygon, collisionGroup, false);
}

void GameObject::RotateBoundingVolumes(const glm::vec3& delta) {
  const glm::vec3 turn = TurnableAxes(delta);
  // The kind tag is what makes the static_cast valid, so a volume tagged OBB must really be an
  // OBBVolume. Other kinds are left as they are.
  for (BoundingVolumeEntry& entry : boundingVolumes)
    if (entry.volume->volumeKind == VolumeKind::OBB) static_cast<OBBVolume&>(*entry.volume).rotation += turn;
}

void GameObject::FromJson(nlohmann::json& value) {
  // Indexing a non-const JSON object adds a missing key as null instead of failing, so absent
  // lists reach the readers below as null, and looping over null makes no pass.
  ReadString(value["Name"], name);
  ReadComponents(value["Components"]);
  ReadChildren(value["Children"]);
  // After the components, so a RigidBody's state is known when the first volume files the object.
  ReadBoundingVolumes(value["BVs"]);
}

void GameObject::ToJson(nlohmann::json& value) {
  value["Name"] = name;
  for (IComp* component : components) {
    nlohmann::json entry;
    component->ToJsonWithType(entry);
    // push_back turns the null made by the first indexing into an array, so an object without
    // components gets no "Components" key at all. The two lists below work the same way.
    value["Components"].push_back(std::move(entry));
  }
  for (GameObject* child : children) {
    if (!child->savedWithScene) continue;
    nlohmann::json entry;
    child->ToJsonWithType(entry);
    value["Children"].push_back(std::move(entry));
  }
  for (const BoundingVolumeEntry& volumeEntry : boundingVolumes) {
    const BoundingVolume& volume = *volumeEntry.volume;
    nlohmann::json entry;
    entry["Rtti Type"] = GetCleanTypeName(typeid(volume));
    volumeEntry.volume->ToJson(entry);
    entry["Collision group"] = static_cast<int32_t>(volumeEntry.collisionGroup);
    entry["Updatable"] = volumeEntry.updatable;
    value["BVs"].push_back(std::move(entry));
  }
}

void GameObject::ReadComponents(nlohmann::json& list) {
  RequireArrayOrNull(list, "Components");
  Factory& factory = Factory::GetInstance();
  for (nlohmann::json& element : list) {
    const nlohmann::json& typeValue = element["Rtti Type"];
    if (!typeValue.is_string())
      throw std::runtime_error(std::string("a component's \"Rtti Type\" must be a string, but is ") +
                               typeValue.type_name());
    const std::string typeName = typeValue.get<std::string>();
    // Tested here rather than in Factory::Create, whose unknown-name check stops the program.
    ICreator* creator = factory.FindCreator(typeName);
    if (!creator) throw std::runtime_error("unknown component type \"" + typeName + "\"");
    IBase* made = creator->Create();
    auto* component = dynamic_cast<IComp*>(made);
    // The creator has already made the object, so it must take it back before the throw or it
    // would leak.
    if (!component) {
      creator->Destroy(made);
      throw std::runtime_error("\"" + typeName + "\" is not a component type");
    }
    // A file's components are appended as listed, so a type listed twice gives two components.
    component->owner = this;
    // Attached before its data is read: FromJson can already reach the owner, and if it throws,
    // Clear will still find and free the component.
    components.push_back(component);
    component->Clear();
    component->FromJson(element);
  }
}

void GameObject::ReadChildren(nlohmann::json& list) {
  RequireArrayOrNull(list, "Children");
  // Only a broken file nests this deep; reading (and later saving) it would exhaust the stack.
  constexpr int kMaxDepth = 256;
  int depth = 0;
  // Counts this object too, so a root has depth 1. An object with 255 ancestors has depth 256 and
  // may be loaded, but a non-empty child list in it is refused.
  for (const GameObject* node = this; node; node = node->parent) ++depth;
  if (!list.empty() && depth >= kMaxDepth)
    throw std::runtime_error("objects are nested more than " + std::to_string(kMaxDepth) + " levels deep");
  for (nlohmann::json& element : list) {
    // The element's "Rtti Type" is not consulted: a child is always a GameObject.
    auto* child = dynamic_cast<GameObject*>(Factory::GetInstance().Create("GameObject"));
    // The link must exist before the child reads its own data, because the nested ReadChildren
    // measures depth through parent and takes the Space from its object.
    child->parent = this;
    children.push_back(child);
    if (space) {
      child->space = space;
      space->AddObject(child);
    }
    child->Clear();
    child->FromJson(element);
  }
}

void GameObject::ReadBoundingVolumes(nlohmann::json& list) {
  RequireArrayOrNull(list, "BVs");
  for (nlohmann::json& element : list) {
    std::string kindName;
    ReadString(element["Rtti Type"], kindName);
    std::shared_ptr<BoundingVolume> volume = VolumeRegistry::GetInstance().Create(kindName, this);
    if (!volume) {
      throw std::runtime_error(kindName.empty() ? std::string("a volume without a string \"Rtti Type\"")
                                                : "unknown volume kind \"" + kindName + "\"");
    }
    volume->Clear();
    volume->FromJson(element);
    int32_t collisionGroup = SOLID;
    bool updatable = false;
    ReadInt(element["Collision group"], collisionGroup);
    ReadBool(element["Updatable"], updatable);
    // Checked while still a plain integer, before AddBoundingVolume casts it to CollisionGroup.
    // Volumes added earlier in the list stay when this throws.
    if (collisionGroup < SOLID || collisionGroup > FLOATER)
      throw std::runtime_error("collision group " + std::to_string(collisionGroup) + " is not one of 0 to 3");
    AddBoundingVolume(volume, collisionGroup, updatable);
  }
}

void GameObject::Clear() {
  // Each item leaves the list before it is destroyed, and the list is read afresh on every pass,
  // so destructors that alter the lists cannot upset an iterator.
  while (!components.empty()) {
    IComp* component = components.front();
    components.erase(components.begin());
    Factory::GetInstance().Destroy(component);
  }
  while (!children.empty()) {
    GameObject* child = children.front();
    children.erase(children.begin());
    // With parent and space both cleared, the child's destructor skips its own unlinking. It still
    // runs Clear, so the subtree is torn down level by level.
    child->parent = nullptr;
    if (child->space) child->space->RemoveObject(child);
    child->space = nullptr;
    Factory::GetInstance().Destroy(child);
  }
}

// Undoes both sides of the parent link but leaves space alone; callers settle the Space
// themselves.
void GameObject::DetachFromParent() {
  if (!parent) return;
  EraseFirst(parent->children, this);
  parent = nullptr;
}
