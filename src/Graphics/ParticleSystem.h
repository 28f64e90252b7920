#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Composition/LogicComp.h"
#include "Graphics/EffectView.h"

class ShaderRegistry;

// One point of a particle system's ring.
struct Particle {
  glm::vec3 position{0.0f};
  // Units per second.
  glm::vec3 velocity{0.0f};
  // Colour at the end of life (the system's ColorBegin).
  glm::vec4 deathColour{0.0f};
  // Colour at birth (the system's ColorEnd).
  glm::vec4 birthColour{0.0f};
  float sizeBegin = 1.0f;
  float sizeEnd = 0.0f;
  // Life at birth and life left, in seconds.
  float maxLife = 1.0f;
  float life = 0.0f;
  bool alive = false;
};

// Sprays coloured points from a box around its owner: a fixed ring of 1000 particles, ParticleAmount new
// ones a frame overwriting the oldest. The EffectsManager emits and ages every system once per frame, in real
// seconds; the logic walk does not step it again. All live particles of a system are one instanced draw.
// A system whose owner has no Transform is reported once, emits nothing and draws nothing.
class ParticleSystem : public LogicComp {
 public:
  // Particles in the ring.
  static constexpr std::size_t kRingSize = 1000;

  // The defaults and 1000 dead particles; joins the EffectsManager's list. GL objects are made on first draw.
  ParticleSystem();
  // Leaves the EffectsManager's list and deletes the GL objects.
  ~ParticleSystem() override;

  void Initialize() override {}
  // Puts the emission origin at the owner's Transform position plus PositionOffset.
  void OnAttach() override;
  // Nothing: the EffectsManager steps particles once per frame (see Advance).
  void Update() override {}
  // Editor panel.
  void Edit() override;

  // Writes ParticleAmount particles into the ring at SpawnerPosition plus a random point of the emission box,
  // alive when emitting is set (dead otherwise, which empties the ring). Nothing for 0 or less, or without an
  // owner Transform.
  void Emit();
  // Follows the owner (OnAttach), then ages and moves every live particle by dt seconds; a particle whose life
  // has run out dies at the next step, having been drawn once more.
  void Advance(float dt);
  // Draws the live particles for one view with the "particle" program, as one instanced draw.
  void Render(const EffectView& camera, ShaderRegistry& shaders);

  // The colour and point size of a particle at its current life: its birth values at full life, moving
  // towards its death values, at most 99 % of the way.
  static glm::vec4 ColourOf(const Particle& particle);
  static float SizeOf(const Particle& particle);
  // Whether the owner has a Transform to emit from.
  bool HasPlacement() const;
  // The number of live particles.
  std::size_t LiveCount() const;

  void FromJson(nlohmann::json& value) override;
  void ToJson(nlohmann::json& value) override;

  bool emitting = true;
  std::vector<Particle> particles;
  glm::vec3 SpawnerPosition{0.0f};
  glm::vec3 SpawnerOffsetH{0.0f};
  glm::vec3 SpawnerOffsetL{0.0f};
  glm::vec3 Velocity{0.0f};
  glm::vec3 DeltaVelocity{3.0f};
  // Colour when a particle's life runs out; ColorEnd is its colour at birth.
  glm::vec4 ColorBegin{1.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 ColorEnd{0.0f, 1.0f, 0.0f, 1.0f};
  float SizeBegin = 3.0f;
  float SizeEnd = 0.0f;
  float DeltaSize = 0.1f;
  float LifeTime = 2.0f;
  glm::vec3 PositionOffset{0.0f};
  // Next slot to overwrite.
  std::uint32_t ringIndex = 0;
  std::uint32_t vertexArray = 0;
  std::uint32_t vertexBuffer = 0;
  std::int32_t ParticleAmount = 3;

 private:
  void ReportMissingTransform();
  void UploadInstances();

  bool m_instancesStale = true;
  bool m_reportedNoTransform = false;
  std::size_t m_instanceCount = 0;
};
