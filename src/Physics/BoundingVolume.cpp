/*
 * Gives volumes their owner's pose and refits them to the owner's mesh. The pose is looked up in
 * the Transform on each call, or held between PinOwnerPose and UnpinOwnerPose. The refit gets its
 * points from one program-wide source, which has to be installed first for anything to change.
 */
#include "Physics/BoundingVolume.h"

#include <atomic>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Physics/AABBVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/SphereVolume.h"

namespace {
// A function-local static is built on first use, so a source can be installed even during static
// initialisation.
MeshPositionsSource& MeshSource() {
  static MeshPositionsSource source;
  return source;
}
}  // namespace

namespace {
const Transform* TransformOf(const GameObject* owner) { return owner ? owner->GetComponent<Transform>() : nullptr; }
}  // namespace

glm::vec3 BoundingVolume::GetOwnerTransformPosition() const {
  if (m_posePinned) return m_pinnedPosition;
  const Transform* transform = TransformOf(owner);
  return transform ? transform->position : glm::vec3(0.0f);
}

glm::mat4 BoundingVolume::GetOwnerTransformRotation() const {
  if (m_rotationPinned) return m_pinnedRotation;
  const Transform* transform = TransformOf(owner);
  const glm::mat4 rotation = transform ? transform->GetRotationMatrix() : glm::mat4(1.0f);
  // The matrix is stored at the first request after pinning, so the Transform must not turn
  // between the pin and that request.
  if (m_posePinned) {
    m_pinnedRotation = rotation;
    m_rotationPinned = true;
  }
  return rotation;
}

void BoundingVolume::PinOwnerPose() const {
  // Cleared first, so that pinning again reads the Transform and not the previously pinned
  // position.
  m_posePinned = false;
  m_rotationPinned = false;
  m_pinnedPosition = GetOwnerTransformPosition();
  // Atomic, so pins made on different threads get different numbers. The first is 1, which leaves
  // 0 to mean unpinned.
  static std::atomic<uint64_t> pins{0};
  m_pin = ++pins;
  m_posePinned = true;
}

void BoundingVolume::UnpinOwnerPose() const {
  m_posePinned = false;
  m_rotationPinned = false;
}

MeshPositionsSource SetMeshPositionsSource(MeshPositionsSource source) {
  MeshPositionsSource previous = std::move(MeshSource());
  MeshSource() = std::move(source);
  return previous;
}

std::optional<std::vector<glm::vec3>> MeshPositionsOf(const GameObject& object) {
  if (!MeshSource()) return std::nullopt;
  return MeshSource()(object);
}

void RecomputeBoundingVolume(BoundingVolume& volume) {
  if (!volume.owner) return;
  const Transform* transform = volume.owner->GetComponent<Transform>();
  if (!transform) return;
  const std::optional<std::vector<glm::vec3>> points = MeshPositionsOf(*volume.owner);
  if (!points) return;

  const glm::mat4 scaling = glm::scale(glm::mat4(1.0f), transform->scale);
  // Scale applies first, then rotation: with scale 2 and a quarter turn about z, (1, 0, 0) becomes
  // (0, 2, 0). Position is left out because volumes are stored relative to it.
  const glm::mat4 turnedAndScaled = transform->GetRotationMatrix() * scaling;
  switch (volume.volumeKind) {
    case VolumeKind::Sphere: {
      const Sphere fitted(*points, turnedAndScaled);
      volume.SetHalfExtents(glm::vec3(fitted.radius));
      // Comes after the resize, so the fitted centre is the one that stands.
      volume.SetCenter(fitted.center);
      break;
    }
    case VolumeKind::AABB: {
      const AABB fitted(*points, turnedAndScaled);
      // The cast relies on volumeKind matching the class. Corners are written directly because
      // SetHalfExtents would build around the world centre.
      auto& box = static_cast<AABBVolume&>(volume);
      box.min = fitted.min;
      box.max = fitted.max;
      break;
    }
    case VolumeKind::OBB: {
      // Fitted before turning, since the box carries the rotation itself; using turnedAndScaled
      // would apply it twice.
      const AABB fitted(*points, scaling);
      auto& box = static_cast<OBBVolume&>(volume);
      box.box.min = fitted.min;
      box.box.max = fitted.max;
      box.rotation = transform->rotation;
      break;
    }
    case VolumeKind::ConvexPolygon:
      break;
  }
}
