#include "Math/BezierCurveComp.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Transform.h"
#include "Physics/RigidBody/RigidBody.h"

void BezierCurveComp::FromJson(nlohmann::json& value) {
  ReadBool(value["paused"], playback.paused);
  ReadBool(value["active"], playback.active);
  ReadBool(value["loop"], playback.loop);
  ReadInt(value["precision"], precision);
  // The preview divides the curve by the precision.
  precision = std::max(precision, 1);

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

void BezierCurveComp::PlayStep(float dt) {
  Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr;
  if (!transform) return;
  const std::optional<glm::vec3> point = playback.Step(controlPoints, dt);
  if (!point) return;
  transform->position = *point;
  if (RigidBody* body = owner->GetComponent<RigidBody>()) body->m_targetPosition = *point;
}
