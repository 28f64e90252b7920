/*
 * Loads, saves, edits and previews the control points of one Bezier curve. The editor panel works
 * on the same point list and play flags that the JSON functions read and write. Selection is an
 * index plus a gizmo matrix: picking a point copies it into the matrix, and the matrix is copied
 * back once the mouse button is up. Playing goes through PlayStep, which takes a point from the
 * playback clock and puts it on the owner.
 */
#include "Math/BezierCurveComp.h"

#include <imgui.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/InputManager.h"
#include "Graphics/DebugDraw.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/EffectView.h"
#include "Graphics/Window.h"
#include "Physics/RigidBody/RigidBody.h"

void BezierCurveComp::FromJson(nlohmann::json& value) {
  ReadBool(value["paused"], playback.paused);
  ReadBool(value["active"], playback.active);
  ReadBool(value["loop"], playback.loop);
  ReadInt(value["precision"], precision);
  // The preview divides the curve by the precision.
  precision = std::max(precision, 1);

  // A missing key becomes null here, and null has size 0, so the loop below adds no points.
  nlohmann::json& list = value["controlpoints"];
  RequireArrayOrNull(list, "controlpoints");
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& element = list[i];
    if (!element.is_object())
      throw std::runtime_error("\"controlpoints\" element " + std::to_string(i) + " must be an object, but is " +
                               element.type_name());
    glm::vec3 point{0.0f};
    const auto pos = element.find("pos");
    if (pos != element.end()) ReadVec3(*pos, point);
    controlPoints.push_back(point);
  }
}

void BezierCurveComp::ToJson(nlohmann::json& value) {
  for (const glm::vec3& point : controlPoints) {
    nlohmann::json entry;
    WriteVec3(entry["pos"], point);
    value["controlpoints"].push_back(std::move(entry));
  }
  value["paused"] = playback.paused;
  value["active"] = playback.active;
  value["loop"] = playback.loop;
  value["precision"] = precision;
}

namespace {
// Identity rotation and scale with the point in the translation column, the column Edit reads
// back.
glm::mat4 AtPoint(const glm::vec3& point) {
  glm::mat4 matrix(1.0f);
  matrix[3] = glm::vec4(point, 1.0f);
  return matrix;
}
}  // namespace

void BezierCurveComp::Edit() {
  const EditorCamera* camera = EditorCamera::Find();
  if (camera && !controlPoints.empty()) {
    const auto [width, height] = Window::GetInstance().GetFramebufferSize();
    const Viewport whole(0, 0, width, height);
    DebugDraw::GetInstance().DrawBezierCurve(*this, EffectViewOf(*camera, whole), whole);
  }
  ImGui::Checkbox("Interpolate", &playback.active);
  ImGui::Checkbox("Pause interpolation", &playback.paused);
  ImGui::Checkbox("Loop interpolation", &playback.loop);
  if (ImGui::Button("Add point")) {
    const glm::vec3 point = camera ? camera->position + 10.0f * camera->front : glm::vec3(0.0f);
    // Taken before the push, so the old size is the new point's index: with 3 points, 3.
    selectedPoint = static_cast<int32_t>(controlPoints.size());
    controlPoints.push_back(point);
    // Must change together with the selection; otherwise the copy-back below would move the new
    // point to the previous gizmo position.
    gizmoMatrix = AtPoint(point);
  }
  if (ImGui::CollapsingHeader("Select point")) {
    // The clock advances only while this header is open.
    PlayStep(FrameTimer::GetInstance().dt());
    for (size_t i = 0; i < controlPoints.size(); ++i) {
      if (!ImGui::Button(("Point " + std::to_string(i)).c_str())) continue;
      selectedPoint = static_cast<int32_t>(i);
      gizmoMatrix = AtPoint(controlPoints[i]);
    }
  }
  // Rejects both -1 and an index beyond a list that has become shorter.
  if (selectedPoint >= 0 && selectedPoint < static_cast<int32_t>(controlPoints.size())) {
    if (ImGui::Button("Delete point")) {
      controlPoints.erase(controlPoints.begin() + selectedPoint);
      // Erasing shifts later points down, so a kept index would silently select the next point.
      selectedPoint = -1;
    } else if (InputManager::GetInstance().GetMouseButton(0) == KeyState::Released) {
      // The point follows the gizmo when the drag ends.
      controlPoints[static_cast<size_t>(selectedPoint)] = glm::vec3(gizmoMatrix[3]);
    }
  }
  // Restarts the pass, since the old clock may lie past the new end: at 8 s, a change to 5 s would
  // finish a non-looping pass at once.
  if (ImGui::InputFloat("Interpolation time", &playback.interpolationTime, 0.0f, 0.0f, "%.3f")) playback.currentTime = 0.0f;
  if (ImGui::InputInt("Modify precision", &precision, 1, 100)) precision = std::max(precision, 1);
}

void BezierCurveComp::PlayStep(float dt) {
  Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr;
  if (!transform) return;
  // Reached only with a Transform, so the clock stands still without one. A paused curve still
  // returns its point, which is then written again on each call.
  const std::optional<glm::vec3> point = playback.Step(controlPoints, dt);
  if (!point) return;
  transform->position = *point;
  if (RigidBody* body = owner->GetComponent<RigidBody>()) body->m_targetPosition = *point;
}
