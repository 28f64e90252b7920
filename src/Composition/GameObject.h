#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/vec3.hpp>

#include "Composition/IBase.h"
#include "Composition/IComp.h"
#include "Composition/INameable.h"
#include "Composition/ISerializable.h"
#include "Physics/BoundingVolume.h"

class Space;

// A named node of the scene owning components, children and collision volumes. Made and freed only
// through the Factory; removed from play by marking it dead (Destroy), freed later by its Space.
class GameObject : public IBase, public INameable, public ISerializable {
 public:
  GameObject() = default;
  // Destroys components and children and takes the object out of the collision lists.
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Attaches child (detaching it from another parent) and moves its whole subtree into this object's
  // Space. Refuses null, this object, a child already attached and an ancestor of this object.
  bool AddChild(GameObject* child);
  // Makes newParent the parent (AddChild on it); refuses null and a parenting that would make a cycle.
  bool SetParent(GameObject* newParent);
  // Moves the object, with its whole subtree, into newSpace (null: out of any Space). Always true.
  bool SetSpace(Space* newSpace);
  // Marks the object and all its descendants dead, counting each in its Space; frees nothing.
  void Destroy();
  // Initialize of each component, then InitializeAll of each child; tolerates lists growing meanwhile.
  void InitializeAll();

  // Appends component and becomes its owner, unless a component of the same clean type name is
  // already there (false, the component stays with the caller). Null or owned components are fatal.
  bool AddComponent(IComp* component);
  // The first component that is a T, null when none.
  template <typename T>
  T* GetComponent() const;
  // True when a component of the given clean type name is attached; lets code ask for components of other
  // subsystems ("BoatMovement", "IAmOkayWithParenting") without depending on their classes.
  bool HasComponentNamed(const std::string& typeName) const;
  // Destroys component through its type's creator and takes it off the list; unknown pointers are ignored.
  void RemoveComponent(IComp* component);

  // Appends this object's own copy of volume and gives the object a Static RigidBody when it has none. The
  // first volume files the object with the collision system, as dynamic when its body is Dynamic then.
  void AddBoundingVolume(const std::shared_ptr<BoundingVolume>& volume, int collisionGroup, bool updatable);

  // The fitting adders: each fits a volume to the vertex positions of the object's model mesh turned and
  // scaled by its Transform (not moved) and adds it, not updatable. Nothing without a Transform and a mesh.
  // An AABB around the points.
  void AddAABBFromModel(int collisionGroup);
  // An OBB whose box is that AABB, with rotation (0, 0, 0).
  void AddOBBFromModel(int collisionGroup);
  // A sphere at the points' mean reaching the farthest point.
  void AddSphereFromModel(int collisionGroup);
  // A polygon from the mesh file meshName at the Transform's scale, centred on that AABB's centre.
  void AddConvexPolygonFromModel(const std::string& meshName, int collisionGroup);

  // Turns every OBB volume so it keeps its offset from the object's rotation as that becomes newRotation
  // (degrees): all three axes in the level editor, only y while playing. Called before the rotation changes.
  void SetBoundingVolumeRotation(const glm::vec3& newRotation);
  // Adds delta (degrees) to every OBB volume's rotation: all three axes in the level editor, only y while playing.
  void RotateBoundingVolumes(const glm::vec3& delta);
  // Tells the volume rotations whether the level editor is the current game state; without one it never is.
  static void SetEditorStateTest(std::function<bool()> isEditorState);

  // Reads "Name", then appends the "Components", "Children" and "BVs" of the value. A component of an
  // unknown or non-component type, or a volume of an unknown kind, throws std::runtime_error naming it;
  // what was read before stays attached.
  void FromJson(nlohmann::json& value) override;
  // Writes "Name" and, when not empty, "Components", "Children" and "BVs", each in list order; children that
  // are not saved with the scene are left out.
  void ToJson(nlohmann::json& value) override;
  // Destroys every component and child (volumes stay).
  void Clear() override;

  // True when ancestor is this object's parent, its parent's parent, and so on.
  bool HasAncestor(const GameObject* ancestor) const;

  bool alive = true;
  // False for the helpers gameplay makes while a scene runs (a ship's warning marker, its parked chalice):
  // saving a scene, or the object they hang under, leaves them and their subtrees out. Not stored in files.
  bool savedWithScene = true;
  Space* space = nullptr;
  GameObject* parent = nullptr;
  std::vector<GameObject*> children;
  std::vector<IComp*> components;
  std::vector<BoundingVolumeEntry> boundingVolumes;

 private:
  void DetachFromParent();
  void ReadComponents(nlohmann::json& list);
  void ReadChildren(nlohmann::json& list);
  void ReadBoundingVolumes(nlohmann::json& list);
};

template <typename T>
T* GameObject::GetComponent() const {
  for (IComp* component : components) {
    // A final class is matched by its type alone, much cheaper than a cast (the collision pass asks often).
    if constexpr (std::is_final_v<T>) {
      if (component && typeid(*component) == typeid(T)) return static_cast<T*>(component);
    } else if (T* match = dynamic_cast<T*>(component)) {
      return match;
    }
  }
  return nullptr;
}
