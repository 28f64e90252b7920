/*
 * Places, hit-tests, drags and draws the handles that move, turn and scale a target in the view.
 * Manipulate drives it: Place projects the target into a Layout, HandleUnder picks the handle
 * under the mouse, StartDrag stores the starting state, Dragged derives new components from that
 * state, and Draw paints the result. A drag spans frames and belongs to the m_id under which it
 * began. BeginFrame has to run once per frame before the Manipulate calls, so that a gizmo no
 * longer shown loses its hover and drag.
 */
#include "Editor/Gizmo.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "Editor/ScreenProjection.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kRingSegments = 64;
// Arrows start this far out from the centre (a fraction of their length), plane handles span these fractions.
constexpr float kArrowStart = 0.15f;
constexpr float kPlaneNear = 0.25f;
constexpr float kPlaneFar = 0.5f;
// An axis that looks shorter than this fraction of its length points at the camera: it is not drawn or grabbed.
constexpr float kShortestAxis = 0.15f;
constexpr float kCentreRadius = 7.0f;
// How far a ring's points may lie behind its centre, as seen from the camera and in ring radii, and still show.
constexpr float kRingBackShown = 0.2f;

const ImU32 kAxisColours[3] = {IM_COL32(230, 60, 60, 255), IM_COL32(70, 200, 70, 255), IM_COL32(70, 120, 245, 255)};
const ImU32 kLitColour = IM_COL32(255, 215, 40, 255);
const ImU32 kCentreColour = IM_COL32(240, 240, 240, 255);

ImVec2 Im(const glm::vec2& v) { return ImVec2(v.x, v.y); }

float DistanceToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
  const glm::vec2 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  // The clamp keeps the nearest point on the segment: for p (5, 3) and a segment from (0, 0) to
  // (10, 0), t is 0.5 and the distance 3. A segment of no length is measured as the point a.
  const float t = lengthSquared > 0.0f ? glm::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Whether p lies inside the convex quad (corners in order, either winding).
bool InsideQuad(const glm::vec2& p, const std::array<glm::vec2, 4>& quad) {
  int positive = 0;
  int negative = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 edge = quad[(i + 1) % 4] - quad[i];
    const glm::vec2 toPoint = p - quad[i];
    // The sign tells on which side of this edge p lies. Inside, all four signs agree; a point
    // exactly on an edge gives 0, counts for neither side and so passes as inside.
    const float cross = edge.x * toPoint.y - edge.y * toPoint.x;
    if (cross > 0.0f) ++positive;
    if (cross < 0.0f) ++negative;
  }
  return positive == 0 || negative == 0;
}

std::optional<glm::vec3> HitPlane(const Ray& ray, const glm::vec3& point, const glm::vec3& normal) {
  const float facing = glm::dot(ray.direction, normal);
  // A ray almost parallel to the plane has no usable hit. The limit grows with the direction's
  // length, so the ray need not be normalised, but normal is expected to be.
  if (std::fabs(facing) < 1e-6f * glm::length(ray.direction)) return std::nullopt;
  const float t = glm::dot(point - ray.origin, normal) / facing;
  // The plane lies behind the ray's origin.
  if (t < 0.0f) return std::nullopt;
  return ray.origin + ray.direction * t;
}

// With a step of 5, 7 becomes 5 and 8 becomes 10. A step of 0 turns snapping off and also avoids
// the division.
float Snapped(float value, float step) { return step > 0.0f ? std::round(value / step) * step : value; }
}  // namespace

// One frame's handles in pixels. HandleUnder and Draw read the same Layout, so what can be grabbed
// matches what is seen. The shown flags must be tested first, since the pixels of a hidden handle
// may be unset.
struct Gizmo::Layout {
  bool visible = false;
  glm::vec3 centre{0.0f};
  glm::vec2 centrePixel{0.0f};
  std::array<glm::vec3, 3> axes{};
  // World length of a handle.
  float length = 0.0f;
  float handlePixels = 0.0f;
  std::array<bool, 3> axisShown{};
  std::array<glm::vec2, 3> axisStart{};
  std::array<glm::vec2, 3> axisEnd{};
  // Planes are indexed by the axis they are perpendicular to, so plane 0 spans axes 1 and 2.
  std::array<bool, 3> planeShown{};
  std::array<std::array<glm::vec2, 4>, 3> planes{};
  // Per ring, the pieces of its camera-facing half as pixel polylines.
  std::array<std::vector<std::vector<glm::vec2>>, 3> rings;
};

void Gizmo::BeginFrame() {
  // Manipulate sets the flag and this function clears it, so finding it unset means no gizmo was
  // handled since the last call. A drag left over from then must not carry on.
  if (!m_manipulatedThisFrame) {
    m_over = false;
    m_hovered = Handle{};
    m_dragging = false;
  }
  m_manipulatedThisFrame = false;
}

Gizmo::Layout Gizmo::Place(const ScreenProjection& camera, const GizmoTarget& target) const {
  Layout layout;
  layout.centre = target.components.translation;
  const std::optional<glm::vec2> centre = camera.ToPixel(layout.centre);
  const float pixelsPerUnit = camera.PixelsPerUnitAt(layout.centre);
  // A centre that cannot be projected returns a layout with visible false, which HandleUnder and
  // Manipulate treat as nothing to grab or draw.
  if (!centre || pixelsPerUnit <= 0.0f) return layout;
  layout.visible = true;
  layout.centrePixel = *centre;
  layout.handlePixels = kHandleFraction * camera.RectSize().y;
  // Dividing by the scale at the centre keeps the gizmo the same size on screen at any distance:
  // 100 handle pixels at 50 pixels per unit make 2 world units.
  layout.length = layout.handlePixels / pixelsPerUnit;
  const glm::mat4 rotation = EulerRotation(target.components.rotation, target.order);
  // The columns of the rotation matrix are the target's own axes in world space, so the handles
  // turn with the target.
  for (int axis = 0; axis < 3; ++axis) layout.axes[axis] = glm::normalize(glm::vec3(rotation[axis]));

  for (int axis = 0; axis < 3; ++axis) {
    const std::optional<glm::vec2> start = camera.ToPixel(layout.centre + layout.axes[axis] * layout.length * kArrowStart);
    const std::optional<glm::vec2> end = camera.ToPixel(layout.centre + layout.axes[axis] * layout.length);
    if (!start || !end) continue;
    layout.axisStart[axis] = *start;
    layout.axisEnd[axis] = *end;
    // For a handle of 100 pixels, an axis whose tip is 15 pixels or less from the centre is
    // hidden.
    layout.axisShown[axis] = glm::length(*end - layout.centrePixel) > kShortestAxis * layout.handlePixels;
  }
  for (int normal = 0; normal < 3; ++normal) {
    // Stepping on by one and two, modulo 3, gives the other two axes: 1 and 2 for 0, 2 and 0 for
    // 1, 0 and 1 for 2.
    const glm::vec3 u = layout.axes[(normal + 1) % 3] * layout.length;
    const glm::vec3 v = layout.axes[(normal + 2) % 3] * layout.length;
    // Listed going round the square, the order that InsideQuad, the area below and the outline
    // rely on.
    const glm::vec3 corners[4] = {u * kPlaneNear + v * kPlaneNear, u * kPlaneFar + v * kPlaneNear,
                                  u * kPlaneFar + v * kPlaneFar, u * kPlaneNear + v * kPlaneFar};
    bool shown = true;
    for (int corner = 0; corner < 4; ++corner) {
      const std::optional<glm::vec2> pixel = camera.ToPixel(layout.centre + corners[corner]);
      // One corner that cannot be projected hides the whole plane.
      shown = shown && pixel;
      if (pixel) layout.planes[normal][corner] = *pixel;
    }
    // A plane seen edge on is a sliver that cannot be aimed at.
    if (shown) {
      const auto& q = layout.planes[normal];
      const glm::vec2 d1 = q[2] - q[0];
      const glm::vec2 d2 = q[3] - q[1];
      // Half the cross product of the diagonals is the quad's area. With 100 handle pixels a
      // square seen face on has sides of 25 and an area of 625, so it is hidden at 62.5 or less.
      const float area = 0.5f * std::fabs(d1.x * d2.y - d1.y * d2.x);
      const float full = (kPlaneFar - kPlaneNear) * layout.handlePixels;
      shown = area > 0.1f * full * full;
    }
    layout.planeShown[normal] = shown;
  }
  const glm::vec3 toCamera = camera.CameraPosition() - layout.centre;
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec3 u = layout.axes[(axis + 1) % 3];
    const glm::vec3 v = layout.axes[(axis + 2) % 3];
    std::vector<glm::vec2> piece;
    // The last step repeats the first angle, so a ring shown whole closes without a closing flag.
    for (int step = 0; step <= kRingSegments; ++step) {
      const float angle = 2.0f * 3.14159265f * static_cast<float>(step) / kRingSegments;
      const glm::vec3 offset = (u * std::cos(angle) + v * std::sin(angle)) * layout.length;
      const std::optional<glm::vec2> pixel = camera.ToPixel(layout.centre + offset);
      // The half facing the camera is shown, as on a ball; a ring seen almost face on is shown whole.
      if (pixel && glm::dot(offset, toCamera) >= -kRingBackShown * layout.length * glm::length(toCamera)) {
        piece.push_back(*pixel);
        continue;
      }
      // A hidden point ends the current piece, so no line is drawn across the gap. A single point
      // makes no line and is dropped.
      if (piece.size() > 1) layout.rings[axis].push_back(piece);
      piece.clear();
    }
    // The loop saves a piece only on meeting a hidden point, so one that reaches the end is saved
    // here.
    if (piece.size() > 1) layout.rings[axis].push_back(piece);
  }
  return layout;
}

Gizmo::Handle Gizmo::HandleUnder(const Layout& layout, GizmoOperation operation, const glm::vec2& pixel) const {
  Handle best;
  if (!layout.visible) return best;
  // Starting at the grab distance means that anything farther away never becomes the best handle.
  float bestDistance = kGrabPixels;
  const auto consider = [&](HandleKind kind, int axis, float distance) {
    // A tie goes to the later candidate, so a plane or the centre at distance 0 also beats an axis
    // line at 0.
    if (distance > bestDistance) return;
    bestDistance = distance;
    best = Handle{kind, axis};
  };
  if (operation == GizmoOperation::Rotate) {
    for (int axis = 0; axis < 3; ++axis)
      for (const std::vector<glm::vec2>& piece : layout.rings[axis])
        for (std::size_t i = 0; i + 1 < piece.size(); ++i)
          consider(HandleKind::Ring, axis, DistanceToSegment(pixel, piece[i], piece[i + 1]));
    // Rings are the only handles of a rotation; the axes, planes and centre below are not
    // considered for it.
    return best;
  }
  // The middle is left to clicks on the object itself: an arrow seen end on starts right next to it.
  const bool nearCentre = glm::length(pixel - layout.centrePixel) < kGrabPixels + 2.0f;
  for (int axis = 0; axis < 3; ++axis)
    if (layout.axisShown[axis] && !nearCentre)
      consider(HandleKind::Axis, axis, DistanceToSegment(pixel, layout.axisStart[axis], layout.axisEnd[axis]));
  // Areas under the cursor win over lines beside it.
  if (operation == GizmoOperation::Translate) {
    for (int normal = 0; normal < 3; ++normal)
      if (layout.planeShown[normal] && InsideQuad(pixel, layout.planes[normal])) consider(HandleKind::Plane, normal, 0.0f);
  } else if (glm::length(pixel - layout.centrePixel) <= kCentreRadius + 2.0f) {
    // The caught area reaches 2 pixels beyond the drawn disc, 9 in all. Its axis is a plain 0, as
    // this handle has none.
    consider(HandleKind::Uniform, 0, 0.0f);
  }
  return best;
}

// Stores what the whole drag is measured against. It returns false with m_dragging still unset
// when there is no usable plane or the mouse ray misses it. The members written before that are
// read only during a drag, and the next start overwrites them.
bool Gizmo::StartDrag(const ScreenProjection& camera, const Layout& layout, GizmoOperation operation,
                      const Handle& handle, const GizmoTarget& target, const GizmoMouse& mouse) {
  const Ray ray = camera.RayThrough(mouse.position);
  m_dragAxes = layout.axes;
  m_dragStart = target;
  m_startMouse = mouse.position;
  m_handlePixels = layout.handlePixels;
  m_lastRotation = target.components.rotation;
  m_turnedDegrees = 0.0f;
  if (handle.kind == HandleKind::Axis) {
    // The plane through the axis that faces the camera most.
    const glm::vec3 axis = layout.axes[handle.axis];
    const glm::vec3 sight = glm::normalize(layout.centre - camera.CameraPosition());
    // Taking the part along the axis out of the sight line leaves a normal at right angles to the
    // axis, so the plane contains the axis. Looking straight along the axis leaves almost nothing,
    // and no plane can be chosen.
    const glm::vec3 across = sight - axis * glm::dot(sight, axis);
    if (glm::length(across) < 1e-4f) return false;
    m_planeNormal = glm::normalize(across);
  } else if (handle.kind == HandleKind::Plane || handle.kind == HandleKind::Ring) {
    m_planeNormal = layout.axes[handle.axis];
  }
  // Uniform scaling reads only the mouse's x position, so it needs neither a plane nor a hit.
  if (handle.kind != HandleKind::Uniform) {
    const std::optional<glm::vec3> hit = HitPlane(ray, layout.centre, m_planeNormal);
    if (!hit) return false;
    // Later moves are measured from the grabbed point, so the target does not jump to the cursor
    // when the drag begins.
    m_startHit = *hit;
    m_lastOffset = *hit - layout.centre;
  }
  m_dragging = true;
  m_dragId = m_id;
  m_dragOperation = operation;
  m_dragHandle = handle;
  return true;
}

// Computes each result from the components at the start of the drag rather than those of the last
// frame, so snapping and rounding errors do not build up in the target. Rotation also keeps a
// running angle in members.
TransformComponents Gizmo::Dragged(const ScreenProjection& camera, const GizmoMouse& mouse, const glm::vec3* snap) {
  const TransformComponents& start = m_dragStart.components;
  TransformComponents result = start;
  // Steps of 0 make Snapped pass its value through, so a null snap needs no other case.
  const glm::vec3 steps = snap ? *snap : glm::vec3(0.0f);
  if (m_dragHandle.kind == HandleKind::Uniform) {
    // Moving right by one handle length doubles the scale: with 100 handle pixels, 50 to the right
    // give 1.5. However far left the mouse goes, the factor does not drop below
    // kSmallestScaleFactor.
    const float factor = Snapped(1.0f + (mouse.position.x - m_startMouse.x) / m_handlePixels, steps.x);
    result.scale = start.scale * std::max(factor, kSmallestScaleFactor);
    return result;
  }
  const std::optional<glm::vec3> hit = HitPlane(camera.RayThrough(mouse.position), start.translation, m_planeNormal);
  // With no hit, result still holds the components from the start of the drag.
  if (!hit) return result;
  const int axis = m_dragHandle.axis;
  const glm::vec3 moved = *hit - m_startHit;
  switch (m_dragOperation) {
    case GizmoOperation::Translate:
      if (m_dragHandle.kind == HandleKind::Axis) {
        // The dot product keeps only the movement along the axis. The distance is snapped, not the
        // position: from 0.3, a move of 1.2 with a step of 1 ends at 1.3.
        result.translation += m_dragAxes[axis] * Snapped(glm::dot(moved, m_dragAxes[axis]), steps[axis]);
      } else {
        // Each of the two directions in the plane is snapped by itself, with its own step.
        for (const int inPlane : {(axis + 1) % 3, (axis + 2) % 3})
          result.translation += m_dragAxes[inPlane] * Snapped(glm::dot(moved, m_dragAxes[inPlane]), steps[inPlane]);
      }
      break;
    case GizmoOperation::Rotate: {
      const glm::vec3 offset = *hit - start.translation;
      if (glm::length(offset) < 1e-6f) return result;
      // Summed frame by frame, so a drag can turn past half a turn.
      const float turn = std::atan2(glm::dot(glm::cross(m_lastOffset, offset), m_dragAxes[axis]),
                                    glm::dot(m_lastOffset, offset));
      m_turnedDegrees += turn * kDegreesPerRadian;
      m_lastOffset = offset;
      // Only the copy is snapped; m_turnedDegrees keeps the exact sum, so slow movement still adds
      // up. With a step of 15, a total of 7 gives 0 and 8 gives 15.
      const float degrees = Snapped(m_turnedDegrees, steps.x);
      glm::vec3 localAxis(0.0f);
      localAxis[axis] = 1.0f;
      // The extra turn is multiplied on the right, so it acts about the target's own axis before
      // the starting rotation is applied. That axis is the ring's axis in world space.
      const glm::mat4 turned = EulerRotation(start.rotation, m_dragStart.order) *
                               glm::rotate(glm::mat4(1.0f), degrees * kRadiansPerDegree, localAxis);
      result.rotation = EulerFromRotation(glm::mat3(turned), m_dragStart.order, m_lastRotation);
      m_lastRotation = result.rotation;
      break;
    }
    case GizmoOperation::Scale: {
      // The factor is the cursor's distance along the axis over the grabbed one: grabbed at 2 and
      // now at 3, it is 1.5. A grab level with the centre would divide by nearly 0.
      const float grabbed = glm::dot(m_startHit - start.translation, m_dragAxes[axis]);
      if (std::fabs(grabbed) < 1e-6f) return result;
      const float factor = Snapped(glm::dot(*hit - start.translation, m_dragAxes[axis]) / grabbed, steps.x);
      result.scale[axis] = start.scale[axis] * std::max(factor, kSmallestScaleFactor);
      break;
    }
  }
  return result;
}

bool Gizmo::Manipulate(const ScreenProjection& camera, GizmoOperation operation, GizmoTarget& target,
                       const glm::vec3* snap, const GizmoMouse& mouse, ImDrawList* drawList) {
  m_manipulatedThisFrame = true;
  Layout layout = Place(camera, target);
  bool changed = false;
  if (m_dragging && m_dragId == m_id) {
    // Releasing the button keeps the components applied last, and the code below looks for a
    // hovered handle again in the same frame.
    if (!mouse.down) {
      m_dragging = false;
    } else {
      const TransformComponents dragged = Dragged(camera, mouse, snap);
      const TransformComponents& before = target.components;
      // Compared with the target as it is now, not with the start, so holding the mouse still
      // reports no change.
      changed = dragged.translation != before.translation || dragged.rotation != before.rotation ||
                dragged.scale != before.scale;
      if (changed) {
        target.components = dragged;
        // The handles must follow the moved target in this frame's drawing.
        layout = Place(camera, target);
      }
    }
  }
  // Taken before a drag can start below. In a drag's first frame it is therefore false, and Draw
  // lights m_hovered, which is the handle just grabbed.
  const bool ownDrag = m_dragging && m_dragId == m_id;
  if (!m_dragging) {
    // A blocked mouse hovers over nothing, so its click cannot start a drag. During an own drag
    // this is skipped, and m_hovered stays on the grabbed handle.
    m_hovered = mouse.blocked ? Handle{} : HandleUnder(layout, operation, mouse.position);
    if (mouse.clicked && m_hovered.kind != HandleKind::None)
      StartDrag(camera, layout, operation, m_hovered, target, mouse);
  } else if (!ownDrag) {
    // Another gizmo is being dragged, so this one must not light up under the passing cursor.
    m_hovered = Handle{};
  }
  m_over = m_hovered.kind != HandleKind::None;
  // A null drawList still handles the mouse and the target; only the drawing is left out.
  if (drawList && layout.visible) Draw(layout, operation, m_dragging && ownDrag ? m_dragHandle : m_hovered, *drawList);
  return changed;
}

void Gizmo::Draw(const Layout& layout, GizmoOperation operation, const Handle& lit, ImDrawList& drawList) const {
  const auto colour = [&](HandleKind kind, int axis) {
    // Kind and axis must both match, so a lit plane does not light the arrow with the same number.
    return lit == Handle{kind, axis} ? kLitColour : kAxisColours[axis];
  };
  if (operation == GizmoOperation::Rotate) {
    for (int axis = 0; axis < 3; ++axis) {
      for (const std::vector<glm::vec2>& piece : layout.rings[axis]) {
        std::vector<ImVec2> points;
        points.reserve(piece.size());
        for (const glm::vec2& p : piece) points.push_back(Im(p));
        drawList.AddPolyline(points.data(), static_cast<int>(points.size()), colour(HandleKind::Ring, axis), 0, 3.0f);
      }
    }
    drawList.AddCircleFilled(Im(layout.centrePixel), 3.0f, kCentreColour);
    return;
  }
  if (operation == GizmoOperation::Translate) {
    for (int normal = 0; normal < 3; ++normal) {
      if (!layout.planeShown[normal]) continue;
      ImVec2 quad[4];
      for (int corner = 0; corner < 4; ++corner) quad[corner] = Im(layout.planes[normal][corner]);
      const ImU32 edge = colour(HandleKind::Plane, normal);
      // The alpha bits are cleared and set to 90, which gives a see-through fill in the colour of
      // the opaque outline.
      drawList.AddConvexPolyFilled(quad, 4, (edge & ~IM_COL32_A_MASK) | IM_COL32(0, 0, 0, 90));
      drawList.AddPolyline(quad, 4, edge, ImDrawFlags_Closed, 1.5f);
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    if (!layout.axisShown[axis]) continue;
    const ImU32 axisColour = colour(HandleKind::Axis, axis);
    const glm::vec2 start = layout.axisStart[axis];
    const glm::vec2 end = layout.axisEnd[axis];
    drawList.AddLine(Im(start), Im(end), axisColour, 3.0f);
    // A shown axis has its tip well away from the centre, so this does not normalise a zero
    // vector. The direction and its perpendicular shape the arrow head.
    const glm::vec2 along = glm::normalize(end - layout.centrePixel);
    const glm::vec2 side(-along.y, along.x);
    if (operation == GizmoOperation::Translate) {
      // The head reaches 14 pixels past the tip and is 12 wide, whatever the handle's length.
      drawList.AddTriangleFilled(Im(end + along * 14.0f), Im(end + side * 6.0f), Im(end - side * 6.0f), axisColour);
    } else {
      drawList.AddRectFilled(Im(end - glm::vec2(5.0f)), Im(end + glm::vec2(5.0f)), axisColour);
    }
  }
  // Drawn last, so the disc lies over any axis line that reaches it.
  if (operation == GizmoOperation::Scale)
    drawList.AddCircleFilled(Im(layout.centrePixel), kCentreRadius,
                             lit.kind == HandleKind::Uniform ? kLitColour : kCentreColour);
}
