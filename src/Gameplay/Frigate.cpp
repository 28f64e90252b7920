/*
 * Runs a frigate's turning parts, turret and torpedo. For a ship driven on this machine, Update
 * first follows a running explosion, then either runs the torpedo or lets the turret fire and a
 * new run begin. StartTorpedoRun halts the ship and launches; RunTorpedo waits for a press, the
 * end of the torpedo's life or the loss of the ship; ExplodeTorpedo makes the blast and resets the
 * state, and a collision of the torpedo leads there as well. m_torpedo tells whether a torpedo
 * exists, and m_torpedoRunning whether the ship's controls are given over to it.
 */
#include "Gameplay/Frigate.h"

#include <glm/geometric.hpp>
#include <imgui.h>

#include "Audio/AudioSettings.h"
#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Scene.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/EditorLevel.h"
#include "Core/Factory.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatParticles.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/MatchRecords.h"
#include "Gameplay/Projectiles.h"
#include "Gameplay/TorpedoMovement.h"
#include "Gameplay/WeaponBlast.h"
#include "Graphics/ParticleSystem.h"
#include "Graphics/Renderer.h"
#include "Graphics/SphericalCamera.h"
#include "Graphics/Window.h"
#include "Model/Model.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
const char* const kBeepSound = "data/sfx/torpedo_beeps.mp3";
const char* const kLaunchSound = "data/sfx/Torpedo_Launch.mp3";
const char* const kTurretSound = "data/sfx/Turret_Shoot.mp3";
const char* const kBlastSound = "data/sfx/Torpedo_Explosion.mp3";
const char* const kTorpedoMesh = "data/meshes/our_torpedo.obj";
const char* const kLevelSpace = "level";
const char* const kPartArchetypes[] = {"data/archetypes/FrigateHelixLeft.json", "data/archetypes/FrigateHelixRight.json",
                                       "data/archetypes/FrigateSonar.json"};
// What a torpedo or ball runs through without going off: hazards, chalices, turrets, frigates, flames, blasts
// and projectiles.
const char* const kTorpedoPassed[] = {"Pusher",     "Chalice",      "Guardian",          "CoralReef", "Frigate",
                                      "Flamethrower", "FireworkExplosion", "Explotion", "Bullet"};
constexpr float kTurretSpeed = 100.0f;
// Seconds of shot travel by which the muzzle lies ahead of the ship: a shot at 100 starts 15 units
// out.
constexpr float kMuzzleLead = 0.15f;
constexpr float kMuzzleHeight = 5.0f;
constexpr float kTorpedoDepth = 20.0f;
constexpr float kTorpedoScale = 0.7f;
constexpr float kMinimumRun = 1.0f;
constexpr float kTorpedoCameraDistance = 100.0f;
constexpr float kShipCameraDistance = 70.0f;
constexpr float kBlastScale = 30.0f;
constexpr float kHelixSpin = 500.0f;
constexpr float kSonarSpin = 80.0f;

// Turns 0 to 255 channels into 0 to 1: (49, 44, 229, 255) becomes about (0.19, 0.17, 0.90, 1).
glm::vec4 Colour255(float r, float g, float b, float a) { return glm::vec4(r, g, b, a) / 255.0f; }

// The Space named "level", or the ship's own when the scene has none of that name.
Space* TorpedoSpace(const GameObject& ship) {
  for (Space* space : Scene::GetInstance().spaces)
    if (space->name == kLevelSpace) return space;
  return ship.space;
}

// Behind the object, looking the way it heads (yaw in degrees).
float YawBehind(float headingYaw) { return 180.0f - headingYaw; }

float YawOf(const GameObject& object) {
  const Transform* transform = object.GetComponent<Transform>();
  return transform ? transform->rotation.y : 0.0f;
}

// The cast gives null when the name creates some other type, so typeName and T must agree.
template <typename T>
T* Make(const char* typeName) {
  return dynamic_cast<T*>(Factory::GetInstance().Create(typeName));
}

// Sent twice for a torpedo that RunTorpedo sets off: with false at the detonation, and with true
// when FollowExplosion has finished with the blast.
void QueueTorpedoExplode(bool timedOut) {
  TorpedoExplodePayload payload;
  payload.timedOut = timedOut;
  NetworkManager::QueueMessage(
      NetProtocol::BuildMessage(NetMessageType::TORPEDO_EXPLODE, NetworkManager::CurrentPeer(), payload));
}

void AddWake(GameObject& torpedo) {
  auto* wake = Make<ParticleSystem>("ParticleSystem");
  wake->ColorBegin = Colour255(248.0f, 241.0f, 243.0f, 255.0f);
  wake->ColorEnd = Colour255(49.0f, 44.0f, 229.0f, 255.0f);
  wake->PositionOffset = glm::vec3(-13.0f, 5.0f, 0.0f);
  wake->SpawnerOffsetL = glm::vec3(0.0f, 0.0f, -3.0f);
  wake->SpawnerOffsetH = glm::vec3(0.0f, 5.0f, 3.0f);
  wake->Velocity = glm::vec3(-57.5f, 30.0f, 0.0f);
  wake->DeltaVelocity = glm::vec3(3.0f, 10.0f, 12.0f);
  wake->SizeBegin = 3.0f;
  wake->SizeEnd = 1.0f;
  wake->DeltaSize = 0.1f;
  wake->LifeTime = 1.2f;
  wake->ParticleAmount = 7;
  torpedo.AddComponent(wake);
  auto* turner = Make<BoatParticles>("BoatParticles");
  torpedo.AddComponent(turner);
  turner->Initialize();
}
}  // namespace

bool Frigate::TorpedoPassesThrough(const GameObject& other) {
  for (const char* typeName : kTorpedoPassed)
    if (other.HasComponentNamed(typeName)) return true;
  return false;
}

bool Frigate::AnyTorpedoRunning() {
  // Looks at all players because the renderer's torpedoFired flag is shared: one frigate's blast
  // must not clear it while another's torpedo still runs.
  for (const auto& [playerName, record] : GameManager::GetInstance().m_players) {
    const Frigate* frigate = record.m_boat ? record.m_boat->GetComponent<Frigate>() : nullptr;
    if (frigate && frigate->m_torpedo && record.m_boat->GetComponent<BoatMovement>()) return true;
  }
  return false;
}

void Frigate::Initialize() {
  if (!owner) return;
  MakeParkedChalice("ChaliceFrigate", 4);
  if (SoundEmitter* emitter = Emitter()) emitter->AddSound(kBeepSound, kBeepSound);
  m_torpedoLifeTimer = 0.0f;
  // The parts belong only on a ship that can move, outside the editor. A sonar already attached
  // means an earlier call made them, so they are not attached twice.
  if (!owner->GetComponent<BoatMovement>() || GameStateManager::GetInstance().CurrentIs<EditorLevel>() || m_sonar)
    return;
  m_leftHelix = AttachPart(kPartArchetypes[0]);
  m_rightHelix = AttachPart(kPartArchetypes[1]);
  m_sonar = AttachPart(kPartArchetypes[2]);
}

void Frigate::Update() {
  BoatMovement* movement = owner ? owner->GetComponent<BoatMovement>() : nullptr;
  if (!movement) return;
  UpdateParts();
  const GameManager& match = GameManager::GetInstance();
  // The parts keep turning during a cinematic and after the match, but the timers, weapons and
  // explosion camera stand still.
  if (match.m_cinematic || match.m_matchOver) return;
  // In a local game each frigate is driven here; otherwise only the one named after the local
  // player.
  if (!match.m_localGame && owner->name != MatchRecords::LocalPlayerName()) return;
  const bool afloat = Afloat();
  // Latched, so that a sinking during a run still forces the detonation if the ship is afloat
  // again by the time RunTorpedo checks.
  if (!afloat) m_dead = true;
  FollowExplosion();
  const float dt = FrameTimer::GetInstance().dt();
  m_turretTimer += dt;
  if (!Record()) return;
  // A run returns before the cooldown and the turret. The cooldown, zeroed at launch, therefore
  // counts from the detonation, and the turret cannot fire meanwhile, though its timer goes on.
  if (m_torpedoRunning) {
    RunTorpedo();
    return;
  }
  m_torpedoCooldownTimer += dt;
  // A sunk ship still recovers its torpedo cooldown but cannot shoot.
  if (!afloat) return;
  FireTurret();
  if (m_torpedoCooldownTimer >= m_torpedoCooldown && Control(PadButton::Y, Key::Space) == KeyState::Pressed)
    StartTorpedoRun();
}

void Frigate::UpdateParts() {
  const float dt = FrameTimer::GetInstance().dt();
  const BoatMovement* movement = owner->GetComponent<BoatMovement>();
  if (movement && movement->m_gear != 0 && m_leftHelix && m_rightHelix) {
    // Both helices take the left one's angle, so they stay in step. At 500 degrees per second a
    // 0.02 s frame adds 10 degrees.
    float angle = m_leftHelix->rotation.x + kHelixSpin * dt;
    if (angle >= 360.0f) angle = 0.0f;
    for (Transform* helix : {m_leftHelix, m_rightHelix})
      helix->SetRotation(glm::vec3(angle, helix->rotation.y, helix->rotation.z));
  }
  if (m_sonar) m_sonar->SetRotation(m_sonar->rotation + glm::vec3(0.0f, kSonarSpin * dt, 0.0f));
}

void Frigate::FollowExplosion() {
  if (!m_explosion) return;
  m_explosionTimer += FrameTimer::GetInstance().dt();
  // The flag makes this happen once per blast instead of on each frame until the follow time ends.
  if (m_explosionTimer >= m_cameraReturnDelay && !m_cameraReturned) {
    CameraToShip();
    m_cameraReturned = true;
  }
  if (m_explosionTimer < m_explosionFollowTime) return;
  m_explosion = nullptr;
  m_explosionTimer = 0.0f;
  m_cameraReturned = false;
  QueueTorpedoExplode(true);
}

void Frigate::CameraToShip() {
  // A ship heading 30 degrees gives a camera yaw of 150.
  if (SphericalCamera* camera = FollowCamera()) camera->SetTarget(*owner, kShipCameraDistance, YawBehind(YawOf(*owner)));
}

void Frigate::FireTurret() {
  // A press during the cooldown is ignored, not kept for later.
  if (m_turretTimer < m_turretCooldown || Control(PadButton::X, Key::N) != KeyState::Pressed || !owner->space) return;
  m_turretTimer = 0.0f;
  const RigidBody* body = owner->GetComponent<RigidBody>();
  const BoatMovement* movement = owner->GetComponent<BoatMovement>();
  // The shot inherits the ship's motion: with a unit m_forward, a ship doing 20 ahead fires at
  // 120. The result is kept in a member because LaunchTorpedo takes its starting direction from
  // it.
  m_shotVelocity = (body ? body->m_lastVelocity : glm::vec3(0.0f)) + kTurretSpeed * movement->m_forward;
  m_shotVelocity.y = 0.0f;
  PlayOnShip(kTurretSound);
  const glm::vec3 position = PositionOf(*owner);
  const glm::vec3 muzzle = position + kMuzzleLead * m_shotVelocity + glm::vec3(0.0f, kMuzzleHeight, 0.0f);
  SpawnTurretBullet(m_turretShotRenderSettings, muzzle, m_shotVelocity, "FrigateTurret" + owner->name, *owner->space,
                    m_bulletDamage);
  // The message carries the ship's position, not the muzzle point computed above.
  NetworkManager::QueueMessage(NetProtocol::BuildFireMessage(m_bulletDamage, m_shotVelocity, position,
                                                             FireKind::TURRET_SHOT, NetworkManager::CurrentPeer()));
}

void Frigate::StartTorpedoRun() {
  m_torpedoCooldownTimer = 0.0f;
  // The ship is stopped here because its BoatMovement is switched off below and will not steer it
  // during the run.
  if (RigidBody* body = owner->GetComponent<RigidBody>()) body->m_velocity = glm::vec3(0.0f);
  if (SoundEmitter* emitter = Emitter()) {
    emitter->Play(kLaunchSound);
    emitter->SetVolume(kBeepSound, AudioSettings::GetInstance().GetEffectsVolume());
    emitter->SetPaused(kBeepSound, false);
    emitter->SetLooping(kBeepSound, false);
    emitter->SetPositional(kBeepSound, true);
    emitter->Play(kBeepSound);
  }
  LaunchTorpedo();
  NetworkManager::QueueMessage(NetProtocol::BuildFireMessage(0.0f, glm::vec3(0.0f), glm::vec3(0.0f),
                                                             FireKind::TORPEDO_LAUNCH, NetworkManager::CurrentPeer()));
  // Must follow LaunchTorpedo, which sets m_torpedo; before it there is nothing for the camera to
  // target.
  if (SphericalCamera* camera = FollowCamera(); camera && m_torpedo)
    camera->SetTarget(*m_torpedo, kTorpedoCameraDistance, YawBehind(YawOf(*m_torpedo)));
  // ExplodeTorpedo switches it back on if the ship is afloat. Update has already checked that the
  // component exists.
  owner->GetComponent<BoatMovement>()->enabled = false;
  m_torpedoRunning = true;
  // A sinking before this launch says nothing about this torpedo.
  m_dead = false;
  m_timeSinceLaunch = 0.0f;
  m_torpedoLifeTimer = 0.0f;
}

void Frigate::RunTorpedo() {
  const float dt = FrameTimer::GetInstance().dt();
  m_timeSinceLaunch += dt;
  m_torpedoLifeTimer += dt;
  if (m_torpedo) NetworkManager::QueueMessage(NetProtocol::BuildTorpedoMessage(NetworkManager::CurrentPeer()));
  // Launch and detonation share a button, so presses in the first second are ignored. Forced
  // detonations wait as well: a ship lost 0.3 s after launch sets its torpedo off at 1 s.
  if (m_timeSinceLaunch < kMinimumRun) return;
  const bool forced = m_dead || m_torpedoLifeTimer >= m_torpedoLife;
  if (!forced && Control(PadButton::Y, Key::Space) != KeyState::Pressed) return;
  ExplodeTorpedo();
  QueueTorpedoExplode(false);
}

void Frigate::LaunchTorpedo() {
  // One torpedo per ship: a call while one exists changes nothing.
  if (m_torpedo || !owner) return;
  auto* torpedo = Make<GameObject>("GameObject");
  auto* transform = Make<Transform>("Transform");
  if (const Transform* ship = owner->GetComponent<Transform>()) {
    transform->position = ship->position - glm::vec3(0.0f, kTorpedoDepth, 0.0f);
    transform->rotation = glm::vec3(0.0f, ship->rotation.y, 0.0f);
    transform->scale = glm::vec3(kTorpedoScale);
  }
  torpedo->AddComponent(transform);

  auto* body = Make<RigidBody>("RigidBody");
  torpedo->AddComponent(body);
  // Only the direction of the last turret shot is used, giving a starting speed of 1. Without a
  // shot speed the velocity is zero, which avoids dividing by zero.
  const float shotSpeed = glm::length(m_shotVelocity);
  body->m_velocity = shotSpeed > 0.0f ? m_shotVelocity / shotSpeed : glm::vec3(0.0f);
  body->m_invMass = 1.0f;
  body->m_drag = 0.0f;
  body->m_ignoreGravity = true;
  body->m_state = RigidBodyState::Dynamic;
  body->Initialize();

  auto* model = Make<Model>("Model");
  torpedo->AddComponent(model);
  model->SetMesh(kTorpedoMesh, FilledSettings("light", glm::vec4(1.0f)));
  // The box is built from the model, so the mesh has to be set first.
  torpedo->AddAABBFromModel(GHOST);
  // OnCollisionStarted compares against this name to ignore objects that share it.
  torpedo->name = "Torpedo" + owner->name;

  auto* steering = Make<TorpedoMovement>("TorpedoMovement");
  steering->m_shipName = owner->name;
  steering->m_rotation = transform->rotation;
  torpedo->AddComponent(steering);
  AddWake(*torpedo);
  if (Space* space = TorpedoSpace(*owner)) space->AddObject(torpedo);
  m_torpedo = torpedo;

  // A ship without BoatMovement gets its torpedo but leaves the viewports and the renderer flag
  // alone.
  if (!owner->GetComponent<BoatMovement>()) return;
  GameManager& match = GameManager::GetInstance();
  Window& window = Window::GetInstance();
  if (match.m_localGame)
    window.SetupViewports(static_cast<unsigned int>(match.m_numPlayers));
  else
    window.SetSingleViewport(owner->name);
  Renderer::GetInstance().torpedoFired = true;
}

void Frigate::ExplodeTorpedo() {
  // Makes a repeated call harmless, since the first one clears m_torpedo.
  if (!m_torpedo || !owner) return;
  if (SoundEmitter* emitter = Emitter()) emitter->SetPaused(kBeepSound, true);
  m_timeSinceLaunch = 0.0f;
  WeaponBlast blast;
  // Undoes the launch depth: a torpedo running at -20 puts its blast at 0.
  blast.position = PositionOf(*m_torpedo) + glm::vec3(0.0f, kTorpedoDepth, 0.0f);
  blast.scale = glm::vec3(kBlastScale);
  blast.name = "Explosion" + owner->name;
  blast.damage = m_explosionDamage;
  // Never shorter than the camera's look at it.
  blast.activeTime = std::max(0.0f, m_explosionDuration);
  blast.sound = kBlastSound;
  Space* space = TorpedoSpace(*owner);
  // Without a Space this is null, and FollowExplosion then has nothing to do.
  m_explosion = space ? SpawnWeaponBlast(blast, *space) : nullptr;
  // Restarts the count for this blast, even if an earlier one was still being followed.
  m_explosionTimer = 0.0f;
  m_cameraReturned = false;

  // The camera must not stay on the torpedo, which is freed at the end of the frame.
  SphericalCamera* camera = FollowCamera();
  // A camera aimed at anything else is left alone. Passing on its current yaw keeps the view from
  // swinging round when the target changes.
  if (camera && camera->target == m_torpedo) {
    if (m_explosion)
      camera->SetTarget(*m_explosion, kTorpedoCameraDistance, camera->yaw);
    else
      CameraToShip();
  }
  // Comes after the position has been read and the camera moved, as both need the torpedo.
  m_torpedo->Destroy();
  m_torpedo = nullptr;
  m_dead = false;
  m_torpedoRunning = false;
  m_torpedoLifeTimer = 0.0f;
  BoatMovement* movement = owner->GetComponent<BoatMovement>();
  // A ship that sank during the run stays without its movement.
  if (movement && Afloat()) movement->enabled = true;
  // Has to come after m_torpedo is cleared, or this ship would count itself and the flag would
  // stay on.
  Renderer::GetInstance().torpedoFired = AnyTorpedoRunning();
}

void Frigate::OnCollisionStarted(const CollisionStartedEvent& event) {
  ShipTypeComp::OnCollisionStarted(event);
  // Only contacts reported with the torpedo as A matter here; the ship's own were left to the base
  // class above.
  if (!owner || !m_torpedo || event.A != m_torpedo || !event.B) return;
  const GameObject& other = *event.B;
  if (&other == owner || other.name == m_torpedo->name || TorpedoPassesThrough(other)) return;
  // Moving the camera first means ExplodeTorpedo no longer finds it on the torpedo, so after a hit
  // the view goes straight to the ship instead of watching the blast.
  if (owner->GetComponent<BoatMovement>()) CameraToShip();
  ExplodeTorpedo();
}

void Frigate::Edit() {
  ImGui::InputFloat("Bullet damage", &m_bulletDamage, 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("Explotion damage", &m_explosionDamage, 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("Explotion duration", &m_explosionDuration, 0.0f, 0.0f, "%.3f");
}

// The spelling of the keys is part of the saved format and must stay the same as in ToJson.
void Frigate::FromJson(nlohmann::json& value) {
  ReadFloat(value["Bullet damage"], m_bulletDamage);
  ReadFloat(value["Explotion damage"], m_explosionDamage);
  ReadFloat(value["Explotion duration"], m_explosionDuration);
}

void Frigate::ToJson(nlohmann::json& value) {
  value["Bullet damage"] = static_cast<double>(m_bulletDamage);
  value["Explotion damage"] = static_cast<double>(m_explosionDamage);
  value["Explotion duration"] = static_cast<double>(m_explosionDuration);
}
