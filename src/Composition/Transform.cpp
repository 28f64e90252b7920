#include "Composition/Transform.h"

#include <string>

#include <imgui.h>

#include <glm/gtc/matrix_transform.hpp>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Math/EulerAngles.h"
#include "Physics/BoundingVolume.h"
#include "Physics/RigidBody/RigidBody.h"

RigidBody* Transform::OwnerBody() const { return owner ? owner->GetComponent<RigidBody>() : nullptr; }

void Transform::RefitUpdatableVolumes() const {
  if (!owner) return;
  for (BoundingVolumeEntry& entry : owner->boundingVolumes)
    if (entry.updatable) RecomputeBoundingVolume(*entry.volume);
}

void Transform::Translate(const glm::vec3& delta) {
  position += delta;
  // The target runs one delta ahead of the new position; stored levels are tuned to this.
  if (RigidBody* body = OwnerBody()) body->m_targetPosition = position + delta;
}

void Transform::SetPosition(const glm::vec3& newPosition) {
  position = newPosition;
  if (RigidBody* body = OwnerBody()) body->m_targetPosition = newPosition;
}

void Transform::Rotate(const glm::vec3& delta) {
  rotation += delta;
  if (!owner) return;
  // Turned before the refit, so a refitted box takes the new rotation once rather than twice.
  owner->RotateBoundingVolumes(delta);
  RefitUpdatableVolumes();
}

void Transform::SetRotation(const glm::vec3& newRotation) {
  // The boxes are turned from the rotation being replaced, so they keep their offset from it; the refit
  // then fits the volumes to the new rotation, not the old one.
  if (owner) owner->SetBoundingVolumeRotation(newRotation);
  rotation = newRotation;
  RefitUpdatableVolumes();
}

void Transform::AddScale(const glm::vec3& delta) {
  scale += delta;
  RefitUpdatableVolumes();
}

EulerOrder Transform::GetRotationOrder() const {
  // A ship, steered here or mirrored from another machine, leans about its own axes, then yaws about the
  // world's up axis.
  static const std::string kSteered = "BoatMovement";
  static const std::string kMirrored = "BoatMovementNetworking";
  if (owner && (owner->HasComponentNamed(kSteered) || owner->HasComponentNamed(kMirrored)))
    return EulerOrder::RyRzRx;
  return EulerOrder::RzRyRx;
}

glm::mat4 Transform::GetRotationMatrix() const { return EulerRotation(rotation, GetRotationOrder()); }

glm::mat4 Transform::GetModelMatrix() const {
  const glm::mat4 identity(1.0f);
  return glm::translate(identity, position) * GetRotationMatrix() * glm::scale(identity, scale);
}

void Transform::Edit() {
  glm::vec3 edited = position;
  ImGui::Text("Translation");
  if (ImGui::InputFloat3("Translation", &edited.x, "%.3f")) SetPosition(edited);
  edited = rotation;
  ImGui::Text("Rotation");
  if (ImGui::InputFloat3("Rotation", &edited.x, "%.3f")) SetRotation(edited);
  edited = scale;
  ImGui::Text("Scale");
  if (ImGui::InputFloat3("Scale", &edited.x, "%.3f")) {
    scale = edited;
    RefitUpdatableVolumes();
  }
}

void Transform::FromJson(nlohmann::json& value) {
  ReadVec3(value["pos"], position);
  ReadVec3(value["rot"], rotation);
  ReadVec3(value["scale"], scale);
}

void Transform::ToJson(nlohmann::json& value) {
  WriteVec3(value["pos"], position);
  WriteVec3(value["rot"], rotation);
  WriteVec3(value["scale"], scale);
}
