/*
 * Builds the objects that weapons fire, spawns the bursts they leave and draws a preview of their
 * flight. Balls are put together component by component in SpawnBall, while fireworks and mortar
 * balls come from archetypes through SpawnFromArchetype; both ways end with the object in the
 * caller's space. SpawnBurst takes its direction from the projectile it is given, and
 * DrawTrajectory uses plain ballistics of its own without touching a spawned object.
 */
#include "Gameplay/Projectiles.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Composition/CollisionListener.h"
#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Gameplay/Bullet.h"
#include "Gameplay/MortarShot.h"
#include "Graphics/Camera.h"
#include "Graphics/DebugDraw.h"
#include "Graphics/EffectView.h"
#include "Graphics/ParticleSystem.h"
#include "Graphics/RenderSettings.h"
#include "Model/Model.h"
#include "Physics/BoundingVolume.h"
#include "Physics/RigidBody/RigidBody.h"
#include "Physics/Segment.h"
#include "Physics/Triangle.h"

namespace {
constexpr float kBallScale = 0.25f;
constexpr float kTurretLift = 2.0f;
constexpr float kBurstSpeed = 8.0f;
// The preview's own gravity: twice it, its inverse and its half.
constexpr float kTwoG = 19.614f;
// All three follow from g = 9.807 and have to change together, or the landing time and the drawn
// curve no longer agree.
constexpr float kInverseG = 0.10196798f;
constexpr float kHalfG = 4.9035f;
constexpr float kStrip = 0.1f;

// typeName has to name T or a type derived from it: the cast gives null for anything else, and the
// callers use the result directly.
template <typename T>
T* Make(const char* typeName) {
  return dynamic_cast<T*>(Factory::GetInstance().Create(typeName));
}

// Archetype objects start in the first Space when there is one, so they are moved just when the
// caller named another.
void MoveIntoSpace(GameObject& object, Space& space) {
  if (object.space == &space) return;
  object.SetSpace(&space);
}

GameObject* SpawnBall(RenderSettings& renderSettings, const glm::vec3& position, const glm::vec3& velocity,
                      const std::string& name, Space& space, float damage, bool ignoreGravity) {
  GameObject* ball = Make<GameObject>("GameObject");
  renderSettings = FilledSettings("light", glm::vec4(1.0f));

  auto* transform = Make<Transform>("Transform");
  transform->position = position;
  transform->scale = glm::vec3(kBallScale);
  ball->AddComponent(transform);

  auto* body = Make<RigidBody>("RigidBody");
  ball->AddComponent(body);
  body->Initialize();
  body->m_velocity = velocity;
  body->m_invMass = 1.0f;
  body->m_drag = 0.0f;
  body->m_ignoreGravity = ignoreGravity;
  body->m_state = RigidBodyState::Dynamic;

  auto* model = Make<Model>("Model");
  ball->AddComponent(model);
  model->SetMesh(kCannonBallMesh, renderSettings);

  // The box is fitted to the model, so the mesh has to be set first.
  ball->AddAABBFromModel(GHOST);
  ball->name = name;
  auto* bullet = Make<Bullet>("Bullet");
  bullet->m_damage = damage;
  ball->AddComponent(bullet);
  ball->AddComponent(Make<CollisionListener>("CollisionListener"));
  MoveIntoSpace(*ball, space);
  return ball;
}

// An object from archetype in the first Space (space itself when the scene has none), placed and launched.
GameObject* SpawnFromArchetype(const char* archetype, const glm::vec3& position, const glm::vec3& velocity,
                               const std::string& name, Space& space) {
  Space* first = FirstSpace();
  GameObject* object = (first ? *first : space).CreateObject(archetype);
  if (Transform* transform = object->GetComponent<Transform>()) transform->SetPosition(position);
  if (RigidBody* body = object->GetComponent<RigidBody>()) body->m_velocity = velocity;
  object->name = name;
  return object;
}
}  // namespace

glm::vec3 PositionOf(const GameObject& object) {
  const Transform* transform = object.GetComponent<Transform>();
  return transform ? transform->position : glm::vec3(0.0f);
}

Space* FirstSpace() {
  const auto& spaces = Scene::GetInstance().spaces;
  return spaces.empty() ? nullptr : spaces.front();
}

void SpawnBurst(const std::string& archetype, const glm::vec3& position, const GameObject& projectile) {
  Space* space = FirstSpace();
  if (!space) return;
  SpawnTransform spawn;
  spawn.position = position;
  GameObject* burst = space->CreateObject(archetype, spawn);
  ParticleSystem* particles = burst->GetComponent<ParticleSystem>();
  if (!particles) return;
  const RigidBody* body = projectile.GetComponent<RigidBody>();
  const glm::vec3 velocity = body ? body->m_lastVelocity : glm::vec3(0.0f);
  // A ball at rest has no direction of flight: its burst rises.
  const glm::vec3 direction = glm::length(velocity) > 0.0f ? glm::normalize(velocity) : glm::vec3(0.0f, -1.0f, 0.0f);
  // A ball flying along (1, 0, 0) sends its burst at (-8, 0, 0); one at rest sends it at (0, 8,
  // 0).
  particles->Velocity = direction * -kBurstSpeed;
}

GameObject* SpawnCannonBall(RenderSettings& renderSettings, const glm::vec3& position, const glm::vec3& velocity,
                            const std::string& name, Space& space, float damage) {
  return SpawnBall(renderSettings, position, velocity, name, space, damage, false);
}

GameObject* SpawnTurretBullet(RenderSettings& renderSettings, const glm::vec3& position, const glm::vec3& velocity,
                              const std::string& name, Space& space, float damage) {
  return SpawnBall(renderSettings, position + glm::vec3(0.0f, kTurretLift, 0.0f), velocity, name, space, damage, true);
}

GameObject* SpawnFirework(const glm::vec3& position, const glm::vec3& velocity, const std::string& name, Space& space,
                          float damage) {
  GameObject* firework = SpawnFromArchetype(kFireworkArchetype, position, velocity, name, space);
  // If the component is refused, this Bullet is given back to the Factory and damage has no effect
  // on the shot.
  auto* bullet = Make<Bullet>("Bullet");
  bullet->m_damage = damage;
  // An archetype that already holds a Bullet keeps its own.
  if (!firework->AddComponent(bullet)) Factory::GetInstance().Destroy(bullet);
  MoveIntoSpace(*firework, space);
  return firework;
}

GameObject* SpawnMortarBullet(const glm::vec3& position, const glm::vec3& velocity, const std::string& name,
                              Space& space, float damage) {
  GameObject* mortar = SpawnFromArchetype(kMortarBulletArchetype, position, velocity, name, space);
  if (MortarShot* shot = mortar->GetComponent<MortarShot>()) shot->m_damage = damage;
  MoveIntoSpace(*mortar, space);
  return mortar;
}

void DrawTrajectory(const glm::vec3& edgeA, const glm::vec3& edgeB, const glm::vec3& velocity, const glm::vec4& colour,
                    const std::shared_ptr<Camera>& camera, const Viewport& viewport) {
  if (!camera) return;
  // This is the square of the vertical speed at sea level. From a height of -45 a shot needs a
  // velocity.y of about 29.7 to reach the sea, since 19.614 * 45 = 882.6.
  const float reach = velocity.y * velocity.y + kTwoG * edgeA.y;
  // A launch from below the sea that never climbs to it has no landing.
  if (!(reach >= 0.0f)) return;
  // The later root of y + vy * t - g / 2 * t * t = 0. From height 5 with no vertical speed it is
  // sqrt(98.07) / 9.807, about 1.01 s.
  float landing = (velocity.y + std::sqrt(reach)) * kInverseG;
  // An infinite landing time would keep the loop below running for ever, because taking 0.1 off it
  // changes nothing.
  if (!std::isfinite(landing)) return;
  const EffectView view = EffectViewOf(*camera, viewport);
  // Both paths share edgeA's landing time, so edgeB's ends on the sea just when the two start at
  // equal height.
  const auto pathA = [&](float s) { return edgeA + velocity * s + glm::vec3(0.0f, -kHalfG * s * s, 0.0f); };
  const auto pathB = [&](float s) { return edgeB + velocity * s + glm::vec3(0.0f, -kHalfG * s * s, 0.0f); };
  const glm::vec4 edgeColour(colour.r, colour.g, colour.b, 1.0f);
  DebugDraw& draw = DebugDraw::GetInstance();
  // Works back from the landing, so a remainder shorter than one strip is left out at the launch
  // end: a flight of 1.01 s gives ten strips and leaves the first 0.01 s undrawn. A negative
  // landing time, from a fall that starts below the sea, draws nothing.
  for (float start = landing - kStrip; start > 0.0f; start -= kStrip, landing -= kStrip) {
    const glm::vec3 aEnd = pathA(landing), aStart = pathA(start);
    const glm::vec3 bEnd = pathB(landing), bStart = pathB(start);
    draw.DrawTriangle(Triangle(aEnd, aStart, bEnd), colour, view, viewport);
    draw.DrawTriangle(Triangle(bEnd, aStart, bStart), colour, view, viewport);
    draw.DrawSegment(Segment(aStart, aEnd), edgeColour, view, viewport);
    draw.DrawSegment(Segment(bStart, bEnd), edgeColour, view, viewport);
  }
}
