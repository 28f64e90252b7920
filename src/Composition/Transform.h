#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Composition/IComp.h"
#include "Math/EulerAngles.h"

class RigidBody;

// Places its owner in the world: position, Euler rotation in degrees and scale. The fields may be written
// directly; the setters also keep the owner's body target and updatable volumes in step.
class Transform final : public IComp {
 public:
  // Adds delta to the position; the owner's body target becomes the new position plus delta once more.
  void Translate(const glm::vec3& delta);
  // Sets the position and the owner's body target.
  void SetPosition(const glm::vec3& newPosition);
  // Adds delta degrees, turns the boxes by delta and refits the updatable volumes to the new rotation.
  void Rotate(const glm::vec3& delta);
  // Turns the boxes by the change from the old rotation, sets the rotation, then refits the updatable
  // volumes to it.
  void SetRotation(const glm::vec3& newRotation);
  // Adds delta to the scale, then refits the updatable volumes.
  void AddScale(const glm::vec3& delta);

  // Ry * Rz * Rx when the owner has a "BoatMovement" or "BoatMovementNetworking", otherwise Rz * Ry * Rx
  // (Rx applied first).
  EulerOrder GetRotationOrder() const;
  // The rotation composed in GetRotationOrder.
  glm::mat4 GetRotationMatrix() const;
  // Translation * rotation * scale.
  glm::mat4 GetModelMatrix() const;

  // The editor panel: "Translation", "Rotation" and "Scale" rows; a changed row takes effect through the
  // setters' rules (the body target follows the position, the volumes the rotation and the scale).
  void Edit() override;

  // Reads "pos", "rot" and "scale"; a missing key keeps its field. Moves no body and refits nothing.
  void FromJson(nlohmann::json& value) override;
  // Writes "pos", "rot" and "scale".
  void ToJson(nlohmann::json& value) override;

  glm::vec3 position{0.0f, 0.0f, 0.0f};
  // Degrees about x, y and z.
  glm::vec3 rotation{0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f, 1.0f, 1.0f};

 private:
  RigidBody* OwnerBody() const;
  void RefitUpdatableVolumes() const;
};
