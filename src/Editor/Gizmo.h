#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Math/EulerAngles.h"

struct ImDrawList;
class ScreenProjection;

// What a drag of the gizmo does; the numbers are the editor's operation keys 1, 2 and 3 minus one.
enum class GizmoOperation : int { Translate = 0, Rotate = 1, Scale = 2 };

// What the gizmo places: a translation, Euler degrees composed in order and a scale. Its handles follow the
// rotation's axes (local mode).
struct GizmoTarget {
  TransformComponents components;
  EulerOrder order = EulerOrder::RzRyRx;
};

// The mouse as the gizmo reads it in one frame.
struct GizmoMouse {
  // The cursor in the pixels of the gizmo's screen (y downwards).
  glm::vec2 position{0.0f};
  // The left button went down this frame.
  bool clicked = false;
  // The left button is down.
  bool down = false;
  // A window of the interface is under the cursor or one of its items is in use: no drag may start.
  bool blocked = false;
};

// The editor's transform gizmo, drawn into an ImGui draw list over the 3D view: three axis arrows and three
// plane handles to move, three rings to turn about the target's own axes, three axis handles and a centre
// handle to scale. A drag starts with a click on a handle, follows the mouse while the button is held, even off
// the handle, and ends when it is released. The target is changed only while a drag moves it, so a target the
// gizmo is merely shown on keeps its values bit for bit. Two users (the object and the volume gizmo) tell their
// drags apart by an identifier: a drag started under one is never taken over by the other.
class Gizmo {
 public:
  // Starts a frame: the hover state of the last Manipulate stays readable until this frame's Manipulate; a frame
  // without any Manipulate leaves nothing hovered and ends a drag.
  void BeginFrame();
  // The identifier of the next Manipulate calls.
  void SetID(int id) { m_id = id; }
  // One frame of the gizmo on target: hover test, drag start, drag, drawing into drawList (when not null).
  // snap, when given, makes moves multiples of its x, y and z along the target's axes, turns multiples of its x
  // in degrees and scale factors multiples of its x. True when target was changed.
  bool Manipulate(const ScreenProjection& camera, GizmoOperation operation, GizmoTarget& target, const glm::vec3* snap,
                  const GizmoMouse& mouse, ImDrawList* drawList);
  // True when the cursor was over a handle in the last Manipulate, or while a drag is in progress.
  bool IsOver() const { return m_over || m_dragging; }
  // True while a drag is in progress.
  bool IsUsing() const { return m_dragging; }

  // The screen length of the handles as a fraction of the screen's height.
  static constexpr float kHandleFraction = 0.12f;
  // How close, in pixels, the cursor must be to a handle's line to grab it.
  static constexpr float kGrabPixels = 8.0f;
  // The smallest factor a scale drag applies.
  static constexpr float kSmallestScaleFactor = 0.001f;

 private:
  enum class HandleKind { None, Axis, Plane, Ring, Uniform };
  struct Handle {
    HandleKind kind = HandleKind::None;
    // The axis of an arrow, scale handle or ring; the normal axis of a plane handle.
    int axis = 0;
    bool operator==(const Handle& other) const { return kind == other.kind && axis == other.axis; }
  };
  // Where the handles of a target are this frame.
  struct Layout;

  Layout Place(const ScreenProjection& camera, const GizmoTarget& target) const;
  Handle HandleUnder(const Layout& layout, GizmoOperation operation, const glm::vec2& pixel) const;
  bool StartDrag(const ScreenProjection& camera, const Layout& layout, GizmoOperation operation, const Handle& handle,
                 const GizmoTarget& target, const GizmoMouse& mouse);
  // The target's components as the drag makes them at this frame's mouse; the start's when the mouse does not
  // meet the drag's plane.
  TransformComponents Dragged(const ScreenProjection& camera, const GizmoMouse& mouse, const glm::vec3* snap);
  void Draw(const Layout& layout, GizmoOperation operation, const Handle& lit, ImDrawList& drawList) const;

  int m_id = 0;
  bool m_over = false;
  bool m_manipulatedThisFrame = false;
  Handle m_hovered;

  bool m_dragging = false;
  int m_dragId = 0;
  GizmoOperation m_dragOperation = GizmoOperation::Translate;
  Handle m_dragHandle;
  GizmoTarget m_dragStart;
  std::array<glm::vec3, 3> m_dragAxes{};
  glm::vec3 m_planeNormal{0.0f};
  glm::vec3 m_startHit{0.0f};
  glm::vec2 m_startMouse{0.0f};
  float m_handlePixels = 1.0f;
  // A ring drag: the last point's offset from the centre, the angle turned so far and the last angles written.
  glm::vec3 m_lastOffset{0.0f};
  float m_turnedDegrees = 0.0f;
  glm::vec3 m_lastRotation{0.0f};
};
