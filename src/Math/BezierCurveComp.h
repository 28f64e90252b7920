#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Composition/IComp.h"
#include "Math/BezierPlayback.h"

// The control points of one Bezier curve in world space, stored with its object. Gameplay reads the
// points and flies things along the curve on its own clock; the component can also play the curve on
// its own object's Transform (a preview in the editor). Not a logic component: nothing runs it per frame.
class BezierCurveComp : public IComp {
 public:
  // Reads "paused", "active", "loop", "precision" (kept at 1 or more), then appends one point per
  // element of "controlpoints" (each {"pos": {"x", "y", "z"}}; a missing "pos" or member reads as 0).
  void FromJson(nlohmann::json& value) override;
  // Writes "controlpoints" (absent without points), "paused", "active", "loop" and "precision".
  void ToJson(nlohmann::json& value) override;

  // The editor panel: the preview in the editor camera, the play flags, "Add point", the point list (whose
  // header also plays the curve), "Delete point", the interpolation time and the preview's precision.
  void Edit() override;

  // One frame of playing the curve on the owner: advances the clock by dt and moves the owner's Transform
  // position (and its RigidBody's target) to the curve point. Nothing happens without a Transform or while
  // the curve is not playing.
  void PlayStep(float dt);

  // The curve's control points, in curve order.
  std::vector<glm::vec3> controlPoints;
  // The play clock and its flags ("paused", "active" and "loop" are stored; the times are not).
  BezierPlayback playback;
  // Index of the point the editor has selected, -1 when none.
  int32_t selectedPoint = -1;
  // Number of segments the curve's preview is drawn with; at least 1.
  int32_t precision = 100;
  // The editor gizmo's matrix for the selected point.
  glm::mat4 gizmoMatrix{1.0f};
};
