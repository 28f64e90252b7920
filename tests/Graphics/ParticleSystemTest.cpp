/*
 * Follows particles through a ParticleSystem: emission into a fixed ring of slots, aging, colour
 * and size over life, and the JSON keys. Some tests call Emit and Advance directly to isolate one
 * step; others run whole frames through EffectsManager::Update, which does both. The spawn origin
 * is stored in the system and refreshed by Advance and OnAttach, so after a change to the
 * Transform or PositionOffset one of them must run before Emit uses the new place. Emission draws
 * from the shared RandomEngine, so exact values can be expected only after seeding it.
 */
#include "Graphics/ParticleSystem.h"

#include <algorithm>

#include "Composition/Transform.h"
#include "Graphics/EffectsManager.h"
#include "Math/RandomEngine.h"
#include "support/LogCapture.h"
#include "support/ObjectModelFixture.h"

namespace {
class ParticleSystemTest : public ObjectModelTest {
 protected:
  // A system made by the Factory on an object at position, with a Transform unless told otherwise.
  ParticleSystem* MakeSystem(const glm::vec3& position = glm::vec3(0.0f), bool withTransform = true) {
    GameObject* object = MakeObject("Emitter");
    if (withTransform) Attach<Transform>(object, "Transform")->position = position;
    return Attach<ParticleSystem>(object, "ParticleSystem");
  }

  static void Frame(float dt) { EffectsManager::GetInstance().Update(dt, false); }

  // Blended colours are not exact in float, so each component may differ by just under 1e-4.
  static bool Near(const glm::vec4& a, const glm::vec4& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-4f))); }
};
}  // namespace

TEST_F(ParticleSystemTest, SystemsJoinTheEffectsListWhileTheyLive) {
  auto& list = EffectsManager::GetInstance().particleSystems;
  // The list belongs to a singleton, so the test compares against its size at the start instead of
  // assuming it is empty.
  const std::size_t before = list.size();
  ParticleSystem* system = MakeSystem();
  EXPECT_EQ(list.size(), before + 1);
  EXPECT_EQ(list.back(), system);
  system->owner->RemoveComponent(system);
  EXPECT_EQ(list.size(), before);
  EXPECT_EQ(std::find(list.begin(), list.end(), system), list.end());
}

TEST_F(ParticleSystemTest, EachFrameEmitsTheAmountIntoTheRingAndWrapsIt) {
  ParticleSystem* system = MakeSystem();
  // The 334 frames last under 6 seconds, so with this life time no particle dies and the ring ends
  // up full. Each frame emits the default amount of 3.
  system->LifeTime = 100.0f;
  for (int frame = 0; frame < 334; ++frame) Frame(1.0f / 60.0f);
  EXPECT_EQ(system->ringIndex, 2u);  // 1002 particles written into 1000 slots
  EXPECT_EQ(system->LiveCount(), ParticleSystem::kRingSize);
  system->ParticleAmount = 0;
  system->Emit();
  EXPECT_EQ(system->ringIndex, 2u);
}

TEST_F(ParticleSystemTest, ParticlesStartInTheBoxAroundTheOwnerWithTheVelocitySpread) {
  ParticleSystem* system = MakeSystem({10.0f, 0.0f, -5.0f});
  system->PositionOffset = {0.0f, 2.0f, 0.0f};
  system->SpawnerOffsetL = {-1.0f, 0.0f, -3.0f};
  system->SpawnerOffsetH = {1.0f, 0.5f, 3.0f};
  system->Velocity = {0.0f, 4.0f, 0.0f};
  system->DeltaVelocity = {2.0f, 0.0f, 1.0f};
  system->ParticleAmount = 50;
  // The system was attached before these fields were set, so its origin is computed anew: the
  // owner's place plus the offset gives (10, 2, -5), and the two spawner offsets bound the box
  // around that point.
  system->OnAttach();
  system->Emit();
  for (std::size_t i = 0; i < 50; ++i) {
    const Particle& p = system->particles[i];
    SCOPED_TRACE(i);
    EXPECT_TRUE(p.alive);
    EXPECT_TRUE(p.position.x >= 9.0f && p.position.x < 11.0f);
    EXPECT_TRUE(p.position.y >= 2.0f && p.position.y < 2.5f);
    EXPECT_TRUE(p.position.z >= -8.0f && p.position.z < -2.0f);
    // Each velocity component is Velocity plus DeltaVelocity times a draw from -0.5 to 0.5, so a
    // delta of 2 spreads x by 1 either way, and a delta of 0 leaves y at exactly 4.
    EXPECT_TRUE(p.velocity.x >= -1.0f && p.velocity.x < 1.0f);
    EXPECT_EQ(p.velocity.y, 4.0f);
    EXPECT_TRUE(p.sizeBegin >= 2.95f && p.sizeBegin < 3.05f);
  }
}

TEST_F(ParticleSystemTest, EmissionDrawsSevenNumbersPerParticleInOrder) {
  ParticleSystem* system = MakeSystem();
  system->SpawnerOffsetL = glm::vec3(-1.0f);
  system->SpawnerOffsetH = glm::vec3(1.0f);
  system->ParticleAmount = 1;
  // The expected numbers are drawn first, with the same ranges Emit uses, and the second seeding
  // rewinds the engine so that Emit gets the same sequence. The order is position x, y, z, then
  // velocity x, y, z, then size; a draw added or moved in Emit shifts the values after it and
  // fails the test.
  RandomEngine::GetInstance().seed(99);
  float draws[7];
  for (int i = 0; i < 3; ++i) draws[i] = RandomFloat(-1.0f, 1.0f);
  for (int i = 3; i < 7; ++i) draws[i] = RandomFloat(-0.5f, 0.5f);
  RandomEngine::GetInstance().seed(99);
  system->Emit();
  const Particle& p = system->particles[0];
  // Nothing but the draws remains in the position, because the owner stands at the origin and the
  // default PositionOffset is zero. The factors 3 and 0.1 below are the default DeltaVelocity and
  // DeltaSize.
  EXPECT_EQ(p.position, glm::vec3(draws[0], draws[1], draws[2]));
  EXPECT_EQ(p.velocity, glm::vec3(draws[3], draws[4], draws[5]) * 3.0f);
  EXPECT_EQ(p.sizeBegin, 3.0f + draws[6] * 0.1f);
}

TEST_F(ParticleSystemTest, AParticleLivesItsLifeTimeInRealSecondsAndIsNotAgedByTheLogicWalk) {
  ParticleSystem* system = MakeSystem();
  system->ParticleAmount = 1;
  system->LifeTime = 2.0f;
  system->Emit();
  const float dt = 0.25f;
  int steps = 0;
  // The limit of 100 turns a particle that never dies into a failed count instead of an endless
  // loop. If UpdateAll aged it as well, it would lose 0.5 s a pass and die before the ninth.
  while (system->particles[0].alive && steps < 100) {
    system->Advance(dt);
    LogicComp::UpdateAll();  // a Level's component walk must not step it a second time
    ++steps;
  }
  // Aged to 0 after 8 steps of 0.25 s, drawn once more, and dead at the ninth.
  EXPECT_EQ(steps, 9);
}

TEST_F(ParticleSystemTest, ColourRunsFromColorEndAtBirthTowardsColorBegin) {
  Particle p;
  p.deathColour = {1.0f, 0.0f, 0.0f, 1.0f};  // ColorBegin
  p.birthColour = {0.0f, 1.0f, 0.0f, 0.5f};  // ColorEnd
  p.sizeBegin = 3.0f;
  p.sizeEnd = 1.0f;
  p.maxLife = 2.0f;
  struct Case {
    const char* name;
    float life;
    glm::vec4 colour;
    float size;
  };
  // The birth value's share is life / maxLife, but never below 0.01. At the end that leaves size 1
  // + 0.01 * (3 - 1) = 1.02 and alpha 1 - 0.01 * 0.5 = 0.995, and a negative life gives the same
  // result.
  const Case cases[] = {
      {"birth", 2.0f, {0.0f, 1.0f, 0.0f, 0.5f}, 3.0f},
      {"half", 1.0f, {0.5f, 0.5f, 0.0f, 0.75f}, 2.0f},
      {"end", 0.0f, {0.99f, 0.01f, 0.0f, 0.995f}, 1.02f},
      {"past the end", -0.5f, {0.99f, 0.01f, 0.0f, 0.995f}, 1.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.life = c.life;
    EXPECT_TRUE(Near(ParticleSystem::ColourOf(p), c.colour));
    EXPECT_NEAR(ParticleSystem::SizeOf(p), c.size, 1e-5f);
  }
  p.maxLife = 0.0f;  // a life time of 0 gives no NaN
  p.life = 0.0f;
  EXPECT_TRUE(Near(ParticleSystem::ColourOf(p), {0.99f, 0.01f, 0.0f, 0.995f}));
}

TEST_F(ParticleSystemTest, ClearingEmittingEmptiesTheRingAtTheAmountPerFrame) {
  ParticleSystem* system = MakeSystem();
  system->LifeTime = 100.0f;
  for (int frame = 0; frame < 334; ++frame) Frame(0.01f);
  EXPECT_EQ(system->LiveCount(), 1000u);
  // With emission off, each frame still frees three particles, so two frames leave 1000 - 6 = 994.
  // Age plays no part, as they have over 96 seconds left.
  system->emitting = false;
  Frame(0.01f);
  Frame(0.01f);
  EXPECT_EQ(system->LiveCount(), 994u);
}

TEST_F(ParticleSystemTest, TheOriginFollowsTheOwnerAtEachStep) {
  ParticleSystem* system = MakeSystem({1.0f, 2.0f, 3.0f});
  system->PositionOffset = {0.0f, 1.0f, 0.0f};
  // Stores the owner's position plus PositionOffset: (1, 2, 3) + (0, 1, 0) = (1, 3, 3).
  system->Advance(0.01f);
  EXPECT_EQ(system->SpawnerPosition, glm::vec3(1.0f, 3.0f, 3.0f));
  system->owner->GetComponent<Transform>()->position = {5.0f, 0.0f, 0.0f};
  system->Emit();  // still from where the owner was at the last step
  EXPECT_EQ(system->SpawnerPosition, glm::vec3(1.0f, 3.0f, 3.0f));
  system->Advance(0.01f);
  EXPECT_EQ(system->SpawnerPosition, glm::vec3(5.0f, 1.0f, 0.0f));
}

TEST_F(ParticleSystemTest, ASystemWithoutTransformIsReportedOnceAndEmitsNothing) {
  LogCapture log;
  ParticleSystem* system = MakeSystem(glm::vec3(0.0f), false);
  for (int frame = 0; frame < 5; ++frame) Frame(0.1f);
  // Attaching again is one more chance to log the same error; the count below must still be one.
  system->OnAttach();
  EXPECT_EQ(system->LiveCount(), 0u);
  EXPECT_FALSE(system->HasPlacement());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("\"Emitter\" has no Transform"));
}

TEST_F(ParticleSystemTest, FileKeysReadAndWriteTheSameValues) {
  ParticleSystem* system = MakeSystem();
  // The fractions used here are exact in binary, so they pass through float fields and back
  // without rounding and can be compared for equality.
  nlohmann::json value = nlohmann::json::parse(R"({
    "SpawnerPosition": {"x": 1.0, "y": 2.0, "z": 3.0}, "SpawnerOffsetH": {"x": 1.5, "y": 0.5, "z": 1.0},
    "SpawnerOffsetL": {"x": -1.5, "y": 0.0, "z": -1.0}, "Velocity": {"x": 0.0, "y": 9.0, "z": 0.0},
    "DeltaVelocity": {"x": 2.0, "y": 1.0, "z": 2.0}, "ColorBegin": {"x": 1.0, "y": 0.5, "z": 0.0, "w": 1.0},
    "ColorEnd": {"x": 0.25, "y": 0.25, "z": 0.25, "w": 0.0}, "SizeBegin": 4.0, "SizeEnd": 0.5,
    "DeltaSize": 0.25, "LifeTime": 1.5, "PositionOffset": {"x": 0.0, "y": -1.0, "z": 0.0}, "ParticleAmount": 7
  })");
  // Copied before FromJson receives value, so the comparison does not depend on what that call
  // leaves in it.
  const nlohmann::json original = value;
  system->FromJson(value);
  EXPECT_EQ(system->ParticleAmount, 7);
  EXPECT_EQ(system->ColorEnd, glm::vec4(0.25f, 0.25f, 0.25f, 0.0f));
  nlohmann::json saved;
  system->ToJson(saved);
  // Comparing whole objects also catches a key that ToJson drops or adds.
  EXPECT_EQ(saved, original);
  nlohmann::json empty = nlohmann::json::object();
  system->FromJson(empty);  // missing keys keep the values
  EXPECT_EQ(system->LifeTime, 1.5f);
}
