#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Graphics/EffectView.h"
#include "Graphics/Viewport.h"
#include "Physics/Shape.h"

class AABB;
class BezierCurveComp;
class BoundingVolume;
class GameObject;
class ConvexPolygon;
class OBB;
class Segment;
class ShaderRegistry;
class Sphere;
class Triangle;

// One queued debug shape. Its placement is resolved when it is queued, so an owner that is destroyed (and its
// pool slot reused) before the frame is drawn cannot move or break it.
struct DebugDrawItem {
  ShapeKind kind = ShapeKind::Segment;
  // The points uploaded for segments (2), triangles (3) and convex polygons; boxes and spheres use the fixed
  // cube and sphere vertex lists.
  std::vector<glm::vec3> points;
  glm::mat4 modelToWorld{1.0f};
  glm::vec4 colour{1.0f};
  // GL_LINE or GL_FILL.
  std::uint32_t polygonMode = 0;
  // The view to draw in; an item without one is not drawn.
  std::optional<EffectView> camera;
  Viewport viewport{0, 0, 0, 0};
  bool cullingOff = false;
};

// A queue of shapes drawn over the finished frame with the "simple" program, each in its own camera and
// viewport, and emptied by every Render. Shapes queued during a frame show in that frame's Render.
class DebugDraw {
 public:
  // The program's queue, made on first use.
  static DebugDraw& GetInstance();

  // Start-up and shutdown: make and delete the one vertex array and buffer every item is drawn from.
  void CreateBuffers();
  void DeleteBuffers();

  // Each queues one shape at the end of the queue (see the polygon mode and culling of each).
  void DrawSegment(const Segment& segment, const glm::vec4& colour, std::optional<EffectView> camera,
                   const Viewport& viewport);  // lines
  void DrawTriangle(const Triangle& triangle, const glm::vec4& colour, std::optional<EffectView> camera,
                    const Viewport& viewport);  // filled, visible from both sides
  void DrawAABB(const AABB& box, const glm::vec4& colour, std::uint32_t polygonMode, std::optional<EffectView> camera,
                const Viewport& viewport);
  void DrawOBB(const OBB& box, const glm::vec4& colour, std::optional<EffectView> camera,
               const Viewport& viewport);  // lines
  void DrawSphere(const Sphere& sphere, const glm::vec4& colour, std::uint32_t polygonMode,
                  std::optional<EffectView> camera, const Viewport& viewport);
  void DrawConvexPolygon(const ConvexPolygon& polygon, const glm::vec4& colour, std::optional<EffectView> camera,
                         const Viewport& viewport);  // lines

  // Every volume of the object, in its list order, as lines in the volume's debug colour.
  void DrawBoundingVolumes(const GameObject& object, std::optional<EffectView> camera, const Viewport& viewport);
  // The object's entry holding exactly this volume, drawn as above; nothing when the object does not hold it.
  void DrawBoundingVolume(const GameObject& object, const BoundingVolume& volume, std::optional<EffectView> camera,
                          const Viewport& viewport);

  // The curve through precision + 1 steps (the first of zero length) in curveColour, then for each control
  // point a filled blue sphere of radius 0.1 and the segment to the next point in controlColour. No points
  // queue nothing; a precision below 1 is reported and queues nothing.
  void DrawBezierCurve(const std::vector<glm::vec3>& controlPoints, int precision, const glm::vec4& curveColour,
                       const glm::vec4& controlColour, std::optional<EffectView> camera, const Viewport& viewport);

  // The preview of a curve component: its points at its precision, the curve orange (0.85, 0.55, 0.15) and
  // the control polygon blue.
  void DrawBezierCurve(const BezierCurveComp& curve, std::optional<EffectView> camera, const Viewport& viewport);

  // Draws every queued item in queue order, then empties the queue. An empty queue makes no GL call; a missing
  // "simple" program is reported and draws nothing.
  void Render(ShaderRegistry& shaders);

  // The queue as it stands.
  const std::vector<DebugDrawItem>& GetItems() const { return m_items; }
  // Empties the queue without drawing.
  void Clear() { m_items.clear(); }

 private:
  void QueueVolume(const BoundingVolume& volume, std::optional<EffectView> camera, const Viewport& viewport);
  void Queue(DebugDrawItem item, std::optional<EffectView> camera, const Viewport& viewport);

  std::vector<DebugDrawItem> m_items;
  std::uint32_t m_vertexArray = 0;
  std::uint32_t m_vertexBuffer = 0;
  bool m_reportedMissingProgram = false;
};
