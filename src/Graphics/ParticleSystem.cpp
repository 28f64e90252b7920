/*
 * Emits particles into a fixed ring, moves and ages them, and draws the live ones as instanced
 * points. Emit overwrites slots at ringIndex, and Advance moves the spawner with its owner and
 * steps the live particles; both mark the instance data stale. Render uploads that data only when
 * stale, so several views of one state share an upload. Size and colour are not stored per step
 * but worked out from the life left at upload.
 */
#include "Graphics/ParticleSystem.h"

#include <GL/glew.h>
#include <imgui.h>

#include <algorithm>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Transform.h"
#include "Core/Log.h"
#include "Graphics/EffectsManager.h"
#include "Graphics/ShaderRegistry.h"
#include "Math/RandomEngine.h"

namespace {
// What the "particle" program reads per instance: attributes 7 (position), 8 (size) and 9 (colour).
struct ParticleInstance {
  glm::vec3 position;
  float size;
  glm::vec4 colour;
};
// 12 bytes of position, 4 of size and 16 of colour; UploadInstances relies on the offsets 0, 12
// and 16 that follow from this.
static_assert(sizeof(ParticleInstance) == 32, "instance attributes are laid out for 32-byte records");

constexpr GLuint kPositionAttribute = 7;
constexpr GLuint kSizeAttribute = 8;
constexpr GLuint kColourAttribute = 9;

// Never below 0.01, so a particle whose life has gone below zero, or whose life time is 0, keeps
// nearly its end look instead of extrapolating past it. A life of 0.5 out of 2 gives 0.25.
float LifeShare(const Particle& particle) {
  const float share = particle.maxLife > 0.0f ? particle.life / particle.maxLife : 0.0f;
  return std::clamp(share, 0.01f, 1.0f);
}
}  // namespace

// The ring gets its full size here, so Emit can index it without growing it.
ParticleSystem::ParticleSystem() : particles(kRingSize) { EffectsManager::GetInstance().Add(this); }

ParticleSystem::~ParticleSystem() {
  EffectsManager::GetInstance().Remove(this);
  if (vertexArray != 0) glDeleteVertexArrays(1, &vertexArray);
  if (vertexBuffer != 0) glDeleteBuffers(1, &vertexBuffer);
}

bool ParticleSystem::HasPlacement() const { return owner && owner->GetComponent<Transform>(); }

void ParticleSystem::ReportMissingTransform() {
  if (m_reportedNoTransform) return;
  // Emit may fail again and again without a Transform; the flag limits the log to one message per
  // system.
  m_reportedNoTransform = true;
  Log::CoreError("ParticleSystem on \"" + (owner ? owner->name : std::string("no object")) +
                 "\" has no Transform to emit from; it is not drawn");
}

// Also run by Advance and Edit, so the spawner follows the owner. It replaces SpawnerPosition, so
// a position read from JSON lasts only until the next call that finds a Transform.
void ParticleSystem::OnAttach() {
  const Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr;
  if (!transform) {
    ReportMissingTransform();
    return;
  }
  SpawnerPosition = transform->position + PositionOffset;
}

// Fills the next ParticleAmount slots and takes them whether or not their particles still live, so
// the oldest go first when the ring is full.
void ParticleSystem::Emit() {
  if (ParticleAmount <= 0) return;
  if (!HasPlacement()) {
    ReportMissingTransform();
    return;
  }
  for (std::int32_t n = 0; n < ParticleAmount; ++n) {
    Particle& particle = particles[ringIndex];
    // With emitting off the slots are still overwritten, but as dead ones, so calls to Emit then
    // clear old particles as ringIndex moves on.
    particle.alive = emitting;
    // Drawn in separate statements because the order in which constructor arguments are evaluated
    // is unspecified; x, y and z thus take the random numbers in a fixed order.
    const float x = RandomFloat(SpawnerOffsetL.x, SpawnerOffsetH.x);
    const float y = RandomFloat(SpawnerOffsetL.y, SpawnerOffsetH.y);
    const float z = RandomFloat(SpawnerOffsetL.z, SpawnerOffsetH.z);
    particle.position = SpawnerPosition + glm::vec3(x, y, z);
    // DeltaVelocity is the full width of the spread: 4 on an axis adds between -2 and 2 to
    // Velocity.
    const float vx = RandomFloat(-0.5f, 0.5f) * DeltaVelocity.x;
    const float vy = RandomFloat(-0.5f, 0.5f) * DeltaVelocity.y;
    const float vz = RandomFloat(-0.5f, 0.5f) * DeltaVelocity.z;
    particle.velocity = Velocity + glm::vec3(vx, vy, vz);
    particle.deathColour = ColorBegin;
    particle.birthColour = ColorEnd;
    particle.maxLife = particle.life = LifeTime;
    // Only the starting size varies: a SizeBegin of 5 with a DeltaSize of 2 gives 4 to 6.
    particle.sizeBegin = SizeBegin + RandomFloat(-0.5f, 0.5f) * DeltaSize;
    particle.sizeEnd = SizeEnd;
    ringIndex = ringIndex + 1 == kRingSize ? 0 : ringIndex + 1;
  }
  m_instancesStale = true;
}

void ParticleSystem::Advance(float dt) {
  OnAttach();
  for (Particle& particle : particles) {
    if (!particle.alive) continue;
    // Tested before the life is lowered, so a particle that runs out in this step is shown once
    // more and dies in the next one.
    if (particle.life <= 0.0f) {
      particle.alive = false;
      continue;
    }
    particle.life -= dt;
    particle.position += particle.velocity * dt;
  }
  m_instancesStale = true;
}

// The weight on birthColour is the life left, and Emit fills birthColour from ColorEnd: a new
// particle shows ColorEnd and moves towards ColorBegin.
glm::vec4 ParticleSystem::ColourOf(const Particle& particle) {
  const float l = LifeShare(particle);
  return particle.birthColour * l + particle.deathColour * (1.0f - l);
}

float ParticleSystem::SizeOf(const Particle& particle) {
  const float l = LifeShare(particle);
  return particle.sizeBegin * l + particle.sizeEnd * (1.0f - l);
}

std::size_t ParticleSystem::LiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(particles.begin(), particles.end(), [](const Particle& particle) { return particle.alive; }));
}

// Makes the GL objects on first use, with room for the whole ring, so the live particles fit at
// every later upload and the buffer is never resized.
void ParticleSystem::UploadInstances() {
  if (vertexArray == 0) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kRingSize * sizeof(ParticleInstance)), nullptr,
                 GL_STREAM_DRAW);
    const GLsizei stride = sizeof(ParticleInstance);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(kSizeAttribute, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
    glVertexAttribPointer(kColourAttribute, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
    for (GLuint attribute : {kPositionAttribute, kSizeAttribute, kColourAttribute}) {
      glEnableVertexAttribArray(attribute);
      // One record per instance; each particle is a single point, so nothing is read per vertex.
      glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
  }
  std::vector<ParticleInstance> instances;
  instances.reserve(kRingSize);
  // Packs the live particles together in ring order, so that the instance count alone tells the
  // draw how many to show; they are not sorted by depth.
  for (const Particle& particle : particles)
    if (particle.alive) instances.push_back({particle.position, SizeOf(particle), ColourOf(particle)});
  m_instanceCount = instances.size();
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)),
                  instances.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  m_instancesStale = false;
}

// Returns before touching GL state when there is no Transform, no usable program or no live
// particle.
void ParticleSystem::Render(const EffectView& camera, ShaderRegistry& shaders) {
  if (!HasPlacement()) return;
  const Shader& shader = shaders.FindOrAdd("particle");
  if (!shader.IsValid() || shader.m_shaderProgramHandle == 0) return;
  if (m_instancesStale) UploadInstances();
  if (m_instanceCount == 0) return;
  const EffectsManager::Locations& locations = EffectsManager::GetInstance().LocationsFor(shader);
  shader.Use();
  shader.SetUniform("cameraPos", camera.position);
  shader.SetUniform("W2C", camera.view);
  shader.SetUniform("C2P", camera.projection);
  shader.SetUniform("viewport", camera.viewport);
  shader.SetUniform("enabled", 1);
  // Particle positions are already in world space, so the model matrix must leave them unchanged.
  const glm::mat4 identity(1.0f);
  if (locations.m2w != -1) glUniformMatrix4fv(locations.m2w, 1, GL_FALSE, &identity[0][0]);
  // The fog draws with the same program and sets this to 1, so it has to be set back for
  // particles.
  if (locations.isFog != -1) glUniform1i(locations.isFog, 0);
  // Lets the vertex shader set the point size; without it OpenGL uses the fixed glPointSize value.
  glEnable(GL_PROGRAM_POINT_SIZE);
  glBindVertexArray(vertexArray);
  glDrawArraysInstanced(GL_POINTS, 0, 1, static_cast<GLsizei>(m_instanceCount));
  glBindVertexArray(0);
  glUseProgram(0);
}

void ParticleSystem::Edit() {
  ImGui::ColorEdit4("Color Begin", &ColorBegin.x);
  ImGui::ColorEdit4("Color End", &ColorEnd.x);
  ImGui::DragFloat3("Position Offset", &PositionOffset.x, 0.5f, -500.0f, 500.0f, "%.3f");
  // Applies an edited offset to SpawnerPosition at once instead of at the next Advance.
  OnAttach();
  ImGui::DragFloat3("Position Change L", &SpawnerOffsetL.x, 0.5f, -500.0f, 0.0f, "%.3f");
  ImGui::DragFloat3("Position Change H", &SpawnerOffsetH.x, 0.5f, 0.0f, 500.0f, "%.3f");
  ImGui::DragFloat3("Velocity", &Velocity.x, 0.5f, -100.0f, 100.0f, "%.3f");
  ImGui::DragFloat3("Delta Velocity", &DeltaVelocity.x, 0.5f, -100.0f, 100.0f, "%.3f");
  ImGui::DragFloat("Size Begin", &SizeBegin, 0.1f, 0.0f, 10.0f, "%f");
  ImGui::DragFloat("Size End", &SizeEnd, 0.1f, 0.0f, 10.0f, "%f");
  ImGui::DragFloat("Delta Size", &DeltaSize, 0.1f, 0.0f, 10.0f, "%f");
  ImGui::DragFloat("Life Time", &LifeTime, 0.1f, 0.0f, 10.0f, "%f");
  ImGui::DragInt("Particle amount", &ParticleAmount, 0.1f, 1, 10, "%d");
}

// On a non-const object nlohmann's operator[] adds a missing key with a null value, so reading can
// add keys to the caller's JSON.
void ParticleSystem::FromJson(nlohmann::json& value) {
  ReadVec3(value["SpawnerPosition"], SpawnerPosition);
  ReadVec3(value["SpawnerOffsetH"], SpawnerOffsetH);
  ReadVec3(value["SpawnerOffsetL"], SpawnerOffsetL);
  ReadVec3(value["Velocity"], Velocity);
  ReadVec3(value["DeltaVelocity"], DeltaVelocity);
  ReadVec4(value["ColorBegin"], ColorBegin);
  ReadVec4(value["ColorEnd"], ColorEnd);
  ReadFloat(value["SizeBegin"], SizeBegin);
  ReadFloat(value["SizeEnd"], SizeEnd);
  ReadFloat(value["DeltaSize"], DeltaSize);
  ReadFloat(value["LifeTime"], LifeTime);
  ReadVec3(value["PositionOffset"], PositionOffset);
  ReadInt(value["ParticleAmount"], ParticleAmount);
}

// Writes the same keys that FromJson reads; a new setting has to be added to both to survive
// saving and loading.
void ParticleSystem::ToJson(nlohmann::json& value) {
  WriteVec3(value["SpawnerPosition"], SpawnerPosition);
  WriteVec3(value["SpawnerOffsetH"], SpawnerOffsetH);
  WriteVec3(value["SpawnerOffsetL"], SpawnerOffsetL);
  WriteVec3(value["Velocity"], Velocity);
  WriteVec3(value["DeltaVelocity"], DeltaVelocity);
  WriteVec4(value["ColorBegin"], ColorBegin);
  WriteVec4(value["ColorEnd"], ColorEnd);
  value["SizeBegin"] = SizeBegin;
  value["SizeEnd"] = SizeEnd;
  value["DeltaSize"] = DeltaSize;
  value["LifeTime"] = LifeTime;
  WriteVec3(value["PositionOffset"], PositionOffset);
  value["ParticleAmount"] = ParticleAmount;
}
