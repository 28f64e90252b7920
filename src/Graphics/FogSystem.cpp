/*
 * Builds a bank of textured planes at random points, ages it, and draws it for one camera at a
 * time as instances of one mesh. SpawnPlanes turns a pending rebuild into planes and marks the GL
 * buffers stale; Advance then lowers each plane's life, from which size and alpha are derived. For
 * each view PrepareDraw must run before Draw: it sorts the planes, writes the matrices of those
 * that may show to the front of instanceMatrices and keeps their count and alpha, which Draw
 * uploads and uses. The GL buffers are made in Draw, so building and ageing need no GL context.
 */
#include "Graphics/FogSystem.h"

#include <GL/glew.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/Log.h"
#include "Graphics/EffectsManager.h"
#include "Graphics/ShaderRegistry.h"
#include "Math/ViewFrustum.h"
#include "Math/RandomEngine.h"
#include "Model/Mesh.h"
#include "Resources/ResourceMgr.h"

namespace {
// A mat4 attribute takes four consecutive locations, one per column, so the instance matrix fills
// 3 to 6. The "particle" program reads the particles' own instance data from 7 on.
constexpr GLuint kFirstMatrixAttribute = 3;

// The fog program discards fragments whose alpha (texel alpha, at most 1, times the bank's alpha) is below
// this: a bank with a smaller alpha shows nothing.
constexpr float kDiscardedAlpha = 0.003f;

// Left squared, as sorting by distance needs only the order and so no square root.
float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

// Distance from the mesh origin to its farthest vertex: a plane of size s lies within s times this of its centre.
float MeshRadius(const std::vector<Vertex>& vertices) {
  // Compares squared lengths and takes one root at the end. A farthest vertex at (1, 0, 1) gives
  // about 1.41, so a plane of size 40 fits a sphere of radius 56.6; no vertices give 0.
  float farthest = 0.0f;
  for (const Vertex& vertex : vertices) farthest = std::max(farthest, glm::dot(vertex.position, vertex.position));
  return std::sqrt(farthest);
}
}  // namespace

FogSystem::FogSystem() { EffectsManager::GetInstance().Add(this); }

// Once Draw has made buffers, their GL context must be current here; before that the names are 0
// and no GL call is made.
FogSystem::~FogSystem() {
  EffectsManager::GetInstance().Remove(this);
  DeleteBuffers();
}

// Half extents (3.9, 12.7, 5) give 12 planes. The upper bound is tested before the cast because
// converting a float too large for int is undefined.
int FogSystem::PlaneCountFor(const glm::vec3& halfExtents) {
  const float largest = std::max({halfExtents.x, halfExtents.y, halfExtents.z});
  // An empty fit has half extents of -infinity; NaN fails both comparisons and gives 0 too.
  if (!(largest >= 1.0f)) return 0;
  if (largest >= static_cast<float>(kMaxPlanes)) return kMaxPlanes;
  return static_cast<int>(largest);
}

std::optional<glm::vec3> FogSystem::FirstVolumeHalfExtents() const {
  if (!owner || owner->boundingVolumes.empty() || !owner->boundingVolumes.front().volume) return std::nullopt;
  return owner->boundingVolumes.front().volume->GetHalfExtents();
}

// Does nothing unless a build is pending. After a build the flag is cleared even if the mesh or
// the volume was missing, so a later change to either shows only once rebuild is set again.
void FogSystem::SpawnPlanes() {
  if (!rebuild) return;
  const Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr;
  if (!transform) {
    // The build stays pending and is tried at every call, so this flag keeps the log to one
    // message.
    if (!m_reportedNoTransform)
      Log::CoreError("FogSystem on \"" + (owner ? owner->name : std::string("no object")) +
                     "\" has no Transform to place its planes in; it is not drawn");
    m_reportedNoTransform = true;
    return;
  }
  // Cleared first, so that without the mesh no vertices of an earlier build remain; the drawing
  // methods treat an empty list as nothing to show.
  planeVertices.clear();
  if (const Mesh* plane = ResourceMgr::GetInstance().GetPayload<Mesh>("data/meshes/plane.obj"))
    if (!plane->subMeshes.empty()) planeVertices = plane->subMeshes.front().vertices;
  const std::optional<glm::vec3> extents = FirstVolumeHalfExtents();
  planeCount = extents ? PlaneCountFor(*extents) : 0;
  planes.assign(static_cast<std::size_t>(planeCount), FogPlane{});
  // One matrix per plane: PrepareDraw writes by index without growing the vector, and MakeBuffers
  // sizes the instance buffer from it.
  instanceMatrices.assign(static_cast<std::size_t>(planeCount), glm::mat4(0.0f));
  m_buffersStale = true;
  rebuild = false;
  // The scale serves as half the box's size: position 100 and scale 20 on an axis spread the
  // planes from 80 to 120.
  const glm::vec3 low = transform->position - transform->scale;
  const glm::vec3 high = transform->position + transform->scale;
  for (FogPlane& plane : planes) {
    plane.alive = true;
    const float x = RandomFloat(low.x, high.x);
    const float y = RandomFloat(low.y, high.y);
    const float z = RandomFloat(low.z, high.z);
    plane.position = {x, y, z};
    plane.alphaAtDeath = alphaAtDeath;
    plane.alphaAtBirth = 0.0f;
    plane.maxLife = plane.life = lifeTime;
    plane.scaleAtBirth = scaleAtBirth;
    plane.scaleAtDeath = scaleAtDeath;
  }
}

// Life stops at 0, and the plane is marked dead only at the following step. With the match over, a
// life of 2.05 and a dt of 0.1 leave 1.95, and the next step ends it. A dead plane is skipped from
// then on, so its life stays where it was.
void FogSystem::Advance(float dt, bool matchOver) {
  const float threshold = matchOver ? 2.0f : 0.0f;
  for (FogPlane& plane : planes) {
    if (!plane.alive) continue;
    if (plane.life <= threshold)
      plane.alive = false;
    else
      plane.life = std::min(std::max(plane.life - dt, 0.0f), plane.maxLife);
  }
}

float FogSystem::LifeShare(const FogPlane& plane) {
  if (plane.maxLife <= 0.0f) return 1.0f;
  return std::clamp(plane.life / plane.maxLife, 0.0f, 1.0f);
}

// Blends from the birth value to the death value as life runs out. With 5 of 20 seconds left the
// share is 0.25, and sizes 30 to 50 give 50 + (30 - 50) * 0.25 = 45.
float FogSystem::SizeOf(const FogPlane& plane) {
  return plane.scaleAtDeath + (plane.scaleAtBirth - plane.scaleAtDeath) * LifeShare(plane);
}

// SpawnPlanes sets the birth alpha to 0, so with a death alpha of 1 and a 20 second life a bank
// passes kDiscardedAlpha after about 0.06 seconds.
float FogSystem::AlphaOf(const FogPlane& plane) {
  return plane.alphaAtDeath + (plane.alphaAtBirth - plane.alphaAtDeath) * LifeShare(plane);
}

// Builds a right-handed basis whose z axis points from the plane to the camera, with the camera's
// up vector keeping it upright.
glm::mat4 FogSystem::FacingMatrix(const FogPlane& plane, const EffectView& camera) {
  const glm::vec3 cameraUp = glm::normalize(glm::cross(camera.right, camera.front));
  glm::vec3 zAxis = camera.position - plane.position;
  // A plane exactly at the camera has no direction to it, and normalising a zero vector would put
  // NaN into the matrix.
  zAxis = glm::dot(zAxis, zAxis) > 0.0f ? glm::normalize(zAxis) : -camera.front;
  glm::vec3 xAxis = glm::cross(cameraUp, zAxis);
  // Looking straight along the camera's up vector leaves no sideways axis; the camera's right stands in.
  xAxis = glm::dot(xAxis, xAxis) > 1e-12f ? glm::normalize(xAxis) : glm::normalize(camera.right);
  const glm::vec3 yAxis = glm::normalize(glm::cross(zAxis, xAxis));
  glm::mat4 facing(glm::vec4(xAxis, 0.0f), glm::vec4(yAxis, 0.0f), glm::vec4(zAxis, 0.0f),
                   glm::vec4(plane.position, 1.0f));
  // The scale is multiplied on the right, so it acts on the mesh's vertices before rotation and
  // translation and leaves the plane's position alone.
  return glm::scale(facing, glm::vec3(SizeOf(plane)));
}

void FogSystem::DeleteBuffers() {
  if (vertexArray != 0) glDeleteVertexArrays(1, &vertexArray);
  if (vertexBuffer != 0) glDeleteBuffers(1, &vertexBuffer);
  if (instanceBuffer != 0) glDeleteBuffers(1, &instanceBuffer);
  // Zeroed names make a second call harmless and keep MakeBuffers and the destructor from deleting
  // the same objects twice.
  vertexArray = vertexBuffer = instanceBuffer = 0;
}

// Remakes everything, since a new build can change both the vertex count and the number of
// matrices.
void FogSystem::MakeBuffers() {
  DeleteBuffers();
  glGenVertexArrays(1, &vertexArray);
  glGenBuffers(1, &vertexBuffer);
  glGenBuffers(1, &instanceBuffer);
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(planeVertices.size() * sizeof(Vertex)), planeVertices.data(),
               GL_STATIC_DRAW);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(0);
  // Two floats from byte 24 of Vertex; the offset is a plain number, so a change to the layout of
  // Vertex must be carried over here.
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(24));
  glEnableVertexAttribArray(1);
  // glVertexAttribPointer records the buffer bound at the call, so the instance buffer must be
  // bound before the matrix columns are set up. Null data only reserves the storage, which Draw
  // fills for each view.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceMatrices.size() * sizeof(glm::mat4)), nullptr,
               GL_DYNAMIC_DRAW);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(kFirstMatrixAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                          reinterpret_cast<const void*>(sizeof(glm::vec4) * column));
    glEnableVertexAttribArray(kFirstMatrixAttribute + column);
    // Advances the column once per instance instead of once per vertex, so that all vertices of a
    // plane share its matrix.
    glVertexAttribDivisor(kFirstMatrixAttribute + column, 1);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindVertexArray(0);
  m_buffersStale = false;
}

bool FogSystem::MayShowIn(const EffectView& camera) const {
  // The empty test must come before front(). One plane's alpha answers for the bank because
  // SpawnPlanes gives them all the same life and alphas and Advance ages them alike.
  if (rebuild || planes.empty() || planeVertices.empty() || AlphaOf(planes.front()) < kDiscardedAlpha) return false;
  const ViewFrustum frustum(camera.projection * camera.view);
  const float meshRadius = MeshRadius(planeVertices);
  return std::any_of(planes.begin(), planes.end(), [&](const FogPlane& plane) {
    return frustum.MayShowSphere(plane.position, SizeOf(plane) * meshRadius);
  });
}

bool FogSystem::PrepareDraw(const EffectView& camera, ShaderRegistry& shaders) {
  // Reset before any early return, so that a Draw after a failed preparation does not repeat the
  // previous view's planes.
  m_drawnPlanes = 0;
  if (rebuild || planes.empty() || planeVertices.empty()) return false;
  const Shader& shader = shaders.FindOrAdd("particle");
  if (!shader.IsValid() || shader.m_shaderProgramHandle == 0) return false;
  for (FogPlane& plane : planes) plane.sortKey = SquaredDistance(camera.position, plane.position);
  // Blending depends on order, so the farthest planes come first. This reorders planes itself, and
  // the next view sorts it again for its own camera.
  std::sort(planes.begin(), planes.end(), [](const FogPlane& a, const FogPlane& b) { return a.sortKey > b.sortKey; });
  // Planes wholly outside this view cover none of its pixels: only the others go into the draw, still far to
  // near. A bank faded out to nothing (its every fragment discarded) is not drawn at all.
  const ViewFrustum frustum(camera.projection * camera.view);
  const float meshRadius = MeshRadius(planeVertices);
  std::size_t drawn = 0;
  for (const FogPlane& plane : planes) {
    m_drawAlpha = AlphaOf(plane);  // every plane shares its life, so the last value stands for all
    if (!frustum.MayShowSphere(plane.position, SizeOf(plane) * meshRadius)) continue;
    // Packs the visible matrices without gaps, so Draw can upload one run from the start. With
    // planes 0, 2 and 5 visible they land in slots 0, 1 and 2.
    instanceMatrices[drawn++] = FacingMatrix(plane, camera);
  }
  if (m_drawAlpha < kDiscardedAlpha) drawn = 0;
  m_drawnPlanes = drawn;
  return drawn != 0;
}

// Needs the same camera as the PrepareDraw before it, since the matrices already face that camera
// and hold only the planes its frustum may show.
void FogSystem::Draw(const EffectView& camera, ShaderRegistry& shaders, std::uint32_t fogTexture) {
  if (m_drawnPlanes == 0) return;
  const Shader& shader = shaders.FindOrAdd("particle");
  if (m_buffersStale) MakeBuffers();
  const EffectsManager::Locations& locations = EffectsManager::GetInstance().LocationsFor(shader);
  shader.Use();
  shader.SetUniform("W2C", camera.view);
  shader.SetUniform("C2P", camera.projection);
  shader.SetUniform("viewport", camera.viewport);
  glBindVertexArray(vertexArray);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fogTexture);
  if (locations.isFog != -1) glUniform1i(locations.isFog, 1);
  if (locations.alpha != -1) glUniform1f(locations.alpha, m_drawAlpha);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Uploads only the readied matrices; their count never exceeds the planes the buffer was sized
  // for.
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_drawnPlanes * sizeof(glm::mat4)),
                  instanceMatrices.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glEnable(GL_BLEND);
  // Colour blends as ever; alpha gathers the coverage that a fog layer is laid over the view with.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBlendEquation(GL_FUNC_ADD);
  glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(planeVertices.size()),
                        static_cast<GLsizei>(m_drawnPlanes));
  // Gives alpha the same factors as colour again; blending itself stays enabled.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
  glUseProgram(0);
}

// SpawnPlanes copies the life time into each plane, so a new value takes effect at the next build.
void FogSystem::Edit() { ImGui::DragFloat("Life Time", &lifeTime, 0.1f, 0.0f, 10.0f, "%f"); }
