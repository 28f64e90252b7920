/*
 * Collects debug shapes and draws them together in one Render call. The Draw methods turn shapes
 * into DebugDrawItems, holding either their own points or a matrix that places a shared mesh, and
 * pass them to Queue. The items hold copies, so the shapes may be gone by the time Render runs.
 * CreateBuffers must come before Render, which uploads each item into the one vertex buffer, draws
 * it and finally empties the queue.
 */
#include "Graphics/DebugDraw.h"

#include <GL/glew.h>

#include <glm/gtc/matrix_transform.hpp>

#include "Composition/GameObject.h"
#include "Core/Log.h"
#include "Graphics/ShaderRegistry.h"
#include "Math/BezierCurveComp.h"
#include "Math/Interpolation.h"
#include "Model/PrimitiveMeshes.h"
#include "Physics/AABB.h"
#include "Physics/ConvexPolygon.h"
#include "Physics/OBB.h"
#include "Physics/Segment.h"
#include "Physics/Sphere.h"
#include "Physics/Triangle.h"

namespace {
// Scales first, then moves: with scale 2 and translation (5, 0, 0) the mesh point (1, 0, 0) lands
// at (7, 0, 0).
glm::mat4 TranslateScale(const glm::vec3& translation, const glm::vec3& scale) {
  return glm::scale(glm::translate(glm::mat4(1.0f), translation), scale);
}
}  // namespace

DebugDraw& DebugDraw::GetInstance() {
  // Allocated and not deleted, so no destructor runs at exit; the GL objects are released through
  // DeleteBuffers, while the context is still current.
  static DebugDraw* instance = new DebugDraw();
  return *instance;
}

void DebugDraw::CreateBuffers() {
  // A second call while the buffers exist would otherwise overwrite their names and leak them.
  if (m_vertexArray != 0) return;
  glGenVertexArrays(1, &m_vertexArray);
  glGenBuffers(1, &m_vertexBuffer);
}

void DebugDraw::DeleteBuffers() {
  if (m_vertexBuffer != 0) glDeleteBuffers(1, &m_vertexBuffer);
  if (m_vertexArray != 0) glDeleteVertexArrays(1, &m_vertexArray);
  // Zeroed names let CreateBuffers run again and make Render take its early exit instead of
  // drawing with deleted objects.
  m_vertexBuffer = m_vertexArray = 0;
}

// An item queued without a camera is accepted, but Render skips it and drops it with the rest.
void DebugDraw::Queue(DebugDrawItem item, std::optional<EffectView> camera, const Viewport& viewport) {
  item.camera = std::move(camera);
  item.viewport = viewport;
  m_items.push_back(std::move(item));
}

void DebugDraw::DrawSegment(const Segment& segment, const glm::vec4& colour, std::optional<EffectView> camera,
                            const Viewport& viewport) {
  DebugDrawItem item;
  item.kind = ShapeKind::Segment;
  item.points = {segment.a, segment.b};
  item.colour = colour;
  item.polygonMode = GL_LINE;
  Queue(std::move(item), std::move(camera), viewport);
}

void DebugDraw::DrawTriangle(const Triangle& triangle, const glm::vec4& colour, std::optional<EffectView> camera,
                             const Viewport& viewport) {
  DebugDrawItem item;
  item.kind = ShapeKind::Triangle;
  item.points = {triangle.a, triangle.b, triangle.c};
  item.colour = colour;
  item.polygonMode = GL_FILL;
  // A lone triangle has no inside, so it is shown from both sides.
  item.cullingOff = true;
  Queue(std::move(item), std::move(camera), viewport);
}

void DebugDraw::DrawAABB(const AABB& box, const glm::vec4& colour, std::uint32_t polygonMode,
                         std::optional<EffectView> camera, const Viewport& viewport) {
  DebugDrawItem item;
  item.kind = ShapeKind::AABB;
  // Scaling by half extents gives the right size for a cube mesh that spans -1 to 1 on each axis.
  item.modelToWorld = TranslateScale(box.GetWorldCenter(), box.GetHalfExtents());
  item.colour = colour;
  item.polygonMode = polygonMode;
  Queue(std::move(item), std::move(camera), viewport);
}

// The matrix applies the box's own centre and size first, then the rotation, then the owner's
// position. With the owner at (10, 0, 0) and the centre at (2, 0, 0), a half turn about y puts the
// box around (8, 0, 0).
void DebugDraw::DrawOBB(const OBB& box, const glm::vec4& colour, std::optional<EffectView> camera,
                        const Viewport& viewport) {
  DebugDrawItem item;
  item.kind = ShapeKind::OBB;
  // Turned about the owner-frame origin, as the collision tests place the box's corners.
  item.modelToWorld = glm::translate(glm::mat4(1.0f), box.GetOwnerPosition()) * box.GetRotationMatrix() *
                      TranslateScale(box.GetCenter(), box.GetHalfExtents());
  item.colour = colour;
  item.polygonMode = GL_LINE;
  Queue(std::move(item), std::move(camera), viewport);
}

void DebugDraw::DrawSphere(const Sphere& sphere, const glm::vec4& colour, std::uint32_t polygonMode,
                           std::optional<EffectView> camera, const Viewport& viewport) {
  DebugDrawItem item;
  item.kind = ShapeKind::Sphere;
  item.modelToWorld = TranslateScale(sphere.GetWorldCenter(), glm::vec3(sphere.radius));
  item.colour = colour;
  item.polygonMode = polygonMode;
  Queue(std::move(item), std::move(camera), viewport);
}

void DebugDraw::DrawConvexPolygon(const ConvexPolygon& polygon, const glm::vec4& colour,
                                  std::optional<EffectView> camera, const Viewport& viewport) {
  DebugDrawItem item;
  item.kind = ShapeKind::ConvexPolygon;
  // The points are in the owner's frame and the matrix below carries them into the world. Render
  // draws them as GL_TRIANGLES, so they are read in threes: 6 points make 2 triangles.
  item.points = polygon.GetPoints();
  item.modelToWorld = glm::translate(glm::mat4(1.0f), polygon.GetOwnerPosition()) * polygon.GetOwnerRotationMatrix();
  item.colour = colour;
  item.polygonMode = GL_LINE;
  Queue(std::move(item), std::move(camera), viewport);
}

void DebugDraw::QueueVolume(const BoundingVolume& volume, std::optional<EffectView> camera,
                            const Viewport& viewport) {
  // The kind picks the case and the cast confirms it; a volume whose kind and class disagree
  // queues nothing.
  switch (volume.volumeKind) {
    case VolumeKind::AABB:
      if (const auto* box = dynamic_cast<const AABB*>(&volume))
        DrawAABB(*box, volume.debugColour, GL_LINE, std::move(camera), viewport);
      break;
    case VolumeKind::OBB:
      if (const auto* box = dynamic_cast<const OBB*>(&volume)) DrawOBB(*box, volume.debugColour, std::move(camera), viewport);
      break;
    case VolumeKind::Sphere:
      if (const auto* sphere = dynamic_cast<const Sphere*>(&volume))
        DrawSphere(*sphere, volume.debugColour, GL_LINE, std::move(camera), viewport);
      break;
    case VolumeKind::ConvexPolygon:
      if (const auto* polygon = dynamic_cast<const ConvexPolygon*>(&volume))
        DrawConvexPolygon(*polygon, volume.debugColour, std::move(camera), viewport);
      break;
  }
}

void DebugDraw::DrawBoundingVolumes(const GameObject& object, std::optional<EffectView> camera,
                                    const Viewport& viewport) {
  // The camera is copied for each volume, since moving it would leave the later ones without a
  // view.
  for (const BoundingVolumeEntry& entry : object.boundingVolumes)
    if (entry.volume) QueueVolume(*entry.volume, camera, viewport);
}

void DebugDraw::DrawBoundingVolume(const GameObject& object, const BoundingVolume& volume,
                                   std::optional<EffectView> camera, const Viewport& viewport) {
  // Matches by address, so a volume that does not belong to object draws nothing, even if it
  // equals one that does.
  for (const BoundingVolumeEntry& entry : object.boundingVolumes)
    if (entry.volume.get() == &volume) {
      QueueVolume(volume, std::move(camera), viewport);
      return;
    }
}

void DebugDraw::DrawBezierCurve(const std::vector<glm::vec3>& controlPoints, int precision,
                                const glm::vec4& curveColour, const glm::vec4& controlColour,
                                std::optional<EffectView> camera, const Viewport& viewport) {
  if (controlPoints.empty()) return;
  // The precision becomes the curve's duration below, so 0 would leave no time span to sample.
  if (precision < 1) {
    Log::CoreWarn("DebugDraw: a Bezier curve needs a precision of at least 1, not " + std::to_string(precision));
    return;
  }
  glm::vec3 previous = controlPoints.front();
  const float duration = static_cast<float>(precision);
  // Both ends are sampled: precision 4 takes times 0 to 4 and queues five segments, the first
  // running from the first control point to the sample at time 0.
  for (int step = 0; step <= precision; ++step) {
    const glm::vec3 point = BezierPoint(controlPoints, static_cast<float>(step), duration);
    DrawSegment(Segment(previous, point), curveColour, camera, viewport);
    previous = point;
  }
  // Three control points give three spheres and two joining lines. The spheres have a fixed
  // colour; controlColour applies to the lines alone.
  for (std::size_t j = 0; j < controlPoints.size(); ++j) {
    DrawSphere(Sphere(controlPoints[j], 0.1f), {0.0f, 0.0f, 1.0f, 1.0f}, GL_FILL, camera, viewport);
    if (j + 1 < controlPoints.size())
      DrawSegment(Segment(controlPoints[j], controlPoints[j + 1]), controlColour, camera, viewport);
  }
}

void DebugDraw::DrawBezierCurve(const BezierCurveComp& curve, std::optional<EffectView> camera,
                                const Viewport& viewport) {
  DrawBezierCurve(curve.controlPoints, curve.precision, {0.85f, 0.55f, 0.15f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f},
                  std::move(camera), viewport);
}

void DebugDraw::Render(ShaderRegistry& shaders) {
  if (m_items.empty()) return;
  const Shader* shader = shaders.GetShader("simple");
  if (!shader || !shader->IsValid() || shader->m_shaderProgramHandle == 0 || m_vertexArray == 0) {
    // The flag keeps a lasting failure from logging an error on every call.
    if (!m_reportedMissingProgram)
      Log::CoreError("DebugDraw: no \"simple\" program or no debug buffers; debug shapes are not drawn");
    m_reportedMissingProgram = true;
    // Dropped even though nothing was drawn, or the queue would grow for as long as the program is
    // missing.
    m_items.clear();
    return;
  }
  for (const DebugDrawItem& item : m_items) {
    if (!item.camera) continue;
    // Segments, triangles and polygons use their own tightly packed points; boxes and spheres
    // switch to a shared mesh below.
    const void* data = item.points.data();
    std::size_t bytes = item.points.size() * sizeof(glm::vec3);
    GLsizei stride = sizeof(glm::vec3);
    GLsizei count = static_cast<GLsizei>(item.points.size());
    if (item.kind == ShapeKind::AABB || item.kind == ShapeKind::OBB) {
      data = CubeVertices.data();
      bytes = sizeof(CubeVertices);
      count = static_cast<GLsizei>(CubeVertices.size());
    } else if (item.kind == ShapeKind::Sphere) {
      data = SphereVertices.data();
      bytes = SphereVertices.size() * sizeof(Vertex);
      // Sphere vertices carry more than a position, so the stride steps over a whole Vertex. The
      // attribute offset is 0 for all shapes, which requires the position to be the first member
      // of Vertex.
      stride = sizeof(Vertex);
      count = static_cast<GLsizei>(SphereVertices.size());
    }
    // Reached by a polygon without points, for instance, which has nothing to upload.
    if (count == 0) continue;
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Replaces the previous item's data, which its draw call has already consumed as far as GL's
    // ordering is concerned.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(0);
    // The vertex array recorded the buffer when the attribute pointer was set, so unbinding it
    // here does not affect the draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    shader->Use();
    shader->SetUniform("M2W", item.modelToWorld);
    shader->SetUniform("W2C", item.camera->view);
    shader->SetUniform("C2P", item.camera->projection);
    shader->SetUniform("uniform_color", item.colour);
    if (item.kind == ShapeKind::Segment || item.kind == ShapeKind::Triangle) glPointSize(4.0f);
    glPolygonMode(GL_FRONT_AND_BACK, item.polygonMode);
    // The viewport is not put back afterwards, so whatever draws next has to set its own.
    glViewport(item.viewport.x, item.viewport.y, static_cast<GLsizei>(item.viewport.width),
               static_cast<GLsizei>(item.viewport.height));
    if (item.cullingOff) glDisable(GL_CULL_FACE);
    // Segments are read as point pairs and everything else as triangles; boxes and other outlines
    // appear as lines through the polygon mode, not the primitive type.
    glDrawArrays(item.kind == ShapeKind::Segment ? GL_LINES : GL_TRIANGLES, 0, count);
    // Polygon mode is global state, so fill is restored for the drawing that follows.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Turns culling on rather than restoring an earlier state, so Render expects it to be on when
    // called.
    if (item.cullingOff) glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
  }
  m_items.clear();
}
