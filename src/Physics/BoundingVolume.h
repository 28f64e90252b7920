#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Composition/ISerializable.h"

class GameObject;

// How collisions of a volume are answered.
enum CollisionGroup : int32_t { SOLID = 0, GHOST = 1, WATER = 2, FLOATER = 3 };

// Which class a volume is; the collision dispatch, the buoyancy and the debug drawing switch on it.
enum class VolumeKind : int32_t { Sphere = 0, AABB = 1, OBB = 2, ConvexPolygon = 3 };

// The colour a volume is drawn in until the editor changes it; copies start with it again.
constexpr glm::vec4 kDefaultVolumeColour(0.98f, 0.9f, 0.1f, 1.0f);

// A collision volume of one GameObject, stored relative to its owner's position on the world axes (in
// world space without owner). Each volume class is also the Shape the collision tests take.
class BoundingVolume : public ISerializable {
 public:
  explicit BoundingVolume(VolumeKind kind) : volumeKind(kind) {}
  // Copies the kind and the owner; the colour starts at the default.
  BoundingVolume(const BoundingVolume& other) : ISerializable(other), volumeKind(other.volumeKind), owner(other.owner) {}
  BoundingVolume& operator=(const BoundingVolume&) = delete;
  ~BoundingVolume() override = default;

  // A copy of this volume, of the same kind, owned by newOwner, with the default colour.
  virtual std::shared_ptr<BoundingVolume> CopyFor(GameObject* newOwner) const = 0;

  // Moves the volume by d in the owner frame.
  virtual void Translate(const glm::vec3& d) = 0;
  // The centre plus the owner's position.
  virtual glm::vec3 GetWorldCenter() const = 0;
  // The centre in the owner frame.
  virtual glm::vec3 GetCenter() const = 0;
  // Grows the volume by v, as each class defines it.
  virtual void Scale(const glm::vec3& v) = 0;
  // Half the size along each axis, as each class defines it.
  virtual glm::vec3 GetHalfExtents() const = 0;
  // Moves the volume so that its owner-frame centre is c.
  virtual void SetCenter(const glm::vec3& c) = 0;
  // Resizes the volume, as each class defines it.
  virtual void SetHalfExtents(const glm::vec3& h) = 0;
  // The enclosed volume in cubic metres (0 for a polygon).
  virtual float GetVolume() const = 0;

  // The position of the owner's Transform; the origin without owner or Transform. While pinned, the pinned one.
  glm::vec3 GetOwnerTransformPosition() const;
  // The rotation matrix of the owner's Transform; identity without owner or Transform. While pinned, the one the
  // Transform had when pinned.
  glm::mat4 GetOwnerTransformRotation() const;
  // Holds the owner's current position (and, once asked for, its rotation matrix) until UnpinOwnerPose: a
  // collision pass, which moves no Transform, tests each volume in many pairs at one pose.
  void PinOwnerPose() const;
  // Goes back to looking up the owner's Transform on every call.
  void UnpinOwnerPose() const;

  const VolumeKind volumeKind;
  // The object the volume belongs to; null for temporaries.
  GameObject* owner = nullptr;
  // Used by the debug drawing and the editor only; never saved.
  glm::vec4 debugColour = kDefaultVolumeColour;

 protected:
  // A copy of volume, of its own class, owned by newOwner: what each class's CopyFor returns.
  template <class Volume>
  static std::shared_ptr<BoundingVolume> CopyOwnedBy(const Volume& volume, GameObject* newOwner) {
    auto copy = std::make_shared<Volume>(volume);
    copy->owner = newOwner;
    return copy;
  }
  // 0 while unpinned; otherwise a number no other pin of any volume had, for what a class keeps per pin.
  uint64_t PinNumber() const { return m_posePinned ? m_pin : 0; }

 private:
  // The owner's pose while pinned; a copy starts unpinned.
  mutable uint64_t m_pin = 0;
  mutable bool m_posePinned = false;
  mutable bool m_rotationPinned = false;
  mutable glm::vec3 m_pinnedPosition{0.0f};
  mutable glm::mat4 m_pinnedRotation{1.0f};
};

// One collision volume of an object, with how it is refitted and answered.
struct BoundingVolumeEntry {
  // Refitted to the mesh whenever the owner's Transform changes its rotation or scale.
  bool updatable = false;
  CollisionGroup collisionGroup = SOLID;
  // The entry is the volume's only long-lived owner.
  std::shared_ptr<BoundingVolume> volume;
};

// The vertex positions of every sub-mesh of an object's model, in order; nothing when it has no model.
using MeshPositionsSource = std::function<std::optional<std::vector<glm::vec3>>(const GameObject&)>;
// Installs where the refit takes an object's mesh from (the model code does); none means no object has a mesh.
// Returns the source it replaces.
MeshPositionsSource SetMeshPositionsSource(MeshPositionsSource source);

// The mesh positions of object through the installed source; none without a source or a mesh.
std::optional<std::vector<glm::vec3>> MeshPositionsOf(const GameObject& object);

// Refits volume to its owner's mesh at the owner's current rotation and scale: a sphere or box fitted to
// the turned and scaled points, a box's corners fitted to the scaled points with the owner's rotation
// copied. Without owner, Transform or mesh, and for a polygon, nothing changes.
void RecomputeBoundingVolume(BoundingVolume& volume);
