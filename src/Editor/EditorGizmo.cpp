#include <imgui.h>

#include <algorithm>
#include <optional>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Transform.h"
#include "Core/InputManager.h"
#include "Editor/Editor.h"
#include "Editor/ObjectPicking.h"
#include "Editor/ScreenProjection.h"
#include "Graphics/EditorCamera.h"
#include "Physics/BoundingVolume.h"
#include "Physics/OBBVolume.h"

namespace {
// Oriented boxes turn in this order; every other volume kind has no rotation of its own.
constexpr EulerOrder kVolumeOrder = EulerOrder::RyRzRx;

// What the gizmo shows of a volume: its drawn centre, its rotation and its half extents as the scale, so that
// a unit box of the gizmo's matrix is the volume.
GizmoTarget VolumeTarget(const BoundingVolume& volume) {
  GizmoTarget target;
  target.order = kVolumeOrder;
  target.components.scale = volume.GetHalfExtents();
  target.components.translation = volume.GetWorldCenter();
  if (volume.volumeKind == VolumeKind::OBB) {
    // A box's centre turns with it about the owner's position, so that is where the box is drawn.
    const auto& box = static_cast<const OBBVolume&>(volume);
    target.components.rotation = box.rotation;
    target.components.translation =
        volume.GetOwnerTransformPosition() + glm::vec3(box.GetRotationMatrix() * glm::vec4(box.GetCenter(), 1.0f));
  }
  return target;
}

// Gives volume what the gizmo made of it.
void ApplyToVolume(BoundingVolume& volume, const TransformComponents& components) {
  const glm::vec3 ownerPosition = volume.GetOwnerTransformPosition();
  switch (volume.volumeKind) {
    case VolumeKind::AABB:
      // The half-extent setter centres the box on its world centre (centre plus owner position), so the centre
      // is set one owner position short.
      volume.SetCenter(components.translation - 2.0f * ownerPosition);
      break;
    case VolumeKind::OBB: {
      auto& box = static_cast<OBBVolume&>(volume);
      box.rotation = components.rotation;
      const glm::mat4 unturn = glm::transpose(box.GetRotationMatrix());
      volume.SetCenter(glm::vec3(unturn * glm::vec4(components.translation - ownerPosition, 0.0f)));
      break;
    }
    case VolumeKind::Sphere:
    case VolumeKind::ConvexPolygon:
      volume.SetCenter(components.translation - ownerPosition);
      break;
  }
  volume.SetHalfExtents(components.scale);
}

// The mouse of this frame as the interface saw it.
GizmoMouse InterfaceMouse() {
  const ImGuiIO& io = ImGui::GetIO();
  GizmoMouse mouse;
  mouse.position = glm::vec2(io.MousePos.x, io.MousePos.y);
  mouse.clicked = ImGui::IsMouseClicked(0);
  mouse.down = io.MouseDown[0];
  mouse.blocked =
      ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow) || ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
  return mouse;
}
}  // namespace

std::optional<ScreenProjection> Editor::EditorView() {
  const EditorCamera* camera = EditorCamera::Find();
  if (!camera) return std::nullopt;
  const auto [width, height] = ViewSize();
  if (width <= 0.0f || height <= 0.0f) return std::nullopt;
  return ScreenProjection(camera->view, camera->projection, glm::vec2(0.0f), glm::vec2(width, height));
}

void Editor::UpdateVolumeGizmoMatrix() {
  if (!m_selectedVolume) return;
  m_volumeGizmoMatrix = ComposeTransform(VolumeTarget(*m_selectedVolume).components, kVolumeOrder);
}

void Editor::ManipulateGizmo() {
  Transform* transform = m_editedObject ? m_editedObject->GetComponent<Transform>() : nullptr;
  const std::optional<ScreenProjection> view = EditorView();
  if (!transform || !view) return;
  const glm::vec3* snap = m_useSnap ? &m_snap : nullptr;
  const auto operation = static_cast<GizmoOperation>(std::clamp(m_gizmoOperation, 0, 2));
  ImDrawList* drawList = ImGui::GetBackgroundDrawList();

  if (m_selectedVolume && m_volumeEditMode) {
    GizmoTarget target = VolumeTarget(*m_selectedVolume);
    m_gizmo.SetID(1);
    if (m_gizmo.Manipulate(*view, operation, target, snap, InterfaceMouse(), drawList))
      ApplyToVolume(*m_selectedVolume, target.components);
    UpdateVolumeGizmoMatrix();
    return;
  }

  GizmoTarget target{{transform->position, transform->rotation, transform->scale}, transform->GetRotationOrder()};
  const glm::vec3 before = transform->position;
  m_gizmo.SetID(0);
  if (m_gizmo.Manipulate(*view, operation, target, snap, InterfaceMouse(), drawList)) {
    transform->SetPosition(target.components.translation);
    transform->SetRotation(target.components.rotation);
    transform->scale = target.components.scale;
    for (BoundingVolumeEntry& entry : m_editedObject->boundingVolumes)
      if (entry.updatable) RecomputeBoundingVolume(*entry.volume);
    // The other selected objects follow the move only.
    const glm::vec3 moved = target.components.translation - before;
    if (moved != glm::vec3(0.0f)) {
      for (GameObject* other : m_selection) {
        Transform* otherTransform = other != m_editedObject ? other->GetComponent<Transform>() : nullptr;
        if (otherTransform) otherTransform->SetPosition(otherTransform->position + moved);
      }
    }
  }
  m_objectGizmoMatrix = transform->GetModelMatrix();
}

void Editor::PickObject() {
  if (m_gizmo.IsOver()) return;
  const std::optional<ScreenProjection> view = EditorView();
  if (!view) return;
  const ImVec2 cursor = ImGui::GetIO().MousePos;
  const PickedObject hit = PickNearestObject(Scene::GetInstance().spaces, view->RayThrough({cursor.x, cursor.y}));
  if (InputManager::GetInstance().GetKey(Key::LeftControl) == KeyState::Up) m_selection.clear();
  if (!hit.object) return;
  if (std::find(m_selection.begin(), m_selection.end(), hit.object) == m_selection.end())
    m_selection.push_back(hit.object);
  EditObject(hit.object);
}
