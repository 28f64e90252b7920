/*
 * Runs the galleon's mortar on top of the broadside it inherits. In a frame, UpdateMortarAimMode
 * may turn the aim on, then MortarStep moves the aim, works out the landing point, marks it here,
 * queues it for the network and fires when asked. The mortar aim does not start during a broadside
 * aim, and the broadside step does not run during a mortar aim. Initialize has to come first,
 * since it finds the BoatMovement that the aim mode needs and makes the warning marker.
 */
#include "Gameplay/Galleon.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <imgui.h>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/EditorLevel.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/Deathable.h"
#include "Gameplay/Projectiles.h"
#include "Graphics/SphericalCamera.h"
#include "Model/Model.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"

namespace {
const BroadsideShipStyle kGalleonStyle{
    "ChaliceGalleon",
    0,
    {"data/archetypes/GalleonRudder.json", "data/archetypes/GalleonBackSail.json",
     "data/archetypes/GalleonMidLowSail.json", "data/archetypes/GalleonMidHighSail.json",
     "data/archetypes/GalleonFrontLowSail.json", "data/archetypes/GalleonFrontHighSail.json"},
    0.01f,
    {0.12f, 0.09f},
    {0.06f, 0.1f},
    0.2f,
};
constexpr float kMortarDrift = 0.2f;
// Preview, landing point and ball all start from this distance ahead; only the ball is also
// raised, by kMuzzleHeight.
constexpr float kMuzzleReach = 30.0f;
constexpr float kMuzzleHeight = 5.0f;
// Fixed y of the landing point; only its x and z are worked out from the shot.
constexpr float kMarkerHeight = 3.5f;
constexpr float kMarkerSpread = 5.0f;
constexpr float kAngleRate = 0.5f;
constexpr float kPowerRate = 20.0f;
constexpr float kPowerLow = 40.0f;
constexpr float kPowerHigh = 80.0f;
constexpr float kAimPitch = 40.0f;
constexpr float kRestPitch = 20.0f;
constexpr float kAimExtraDistance = 20.0f;
constexpr float kCameraTime = 1.0f;
constexpr float kShakeTime = 0.3f;
constexpr float kShakeIntensity = 0.3f;

void QueueMortarAim(bool aiming, const glm::vec3& aimPoint, float warningTime) {
  NetworkManager::QueueMessage(
      NetProtocol::BuildMortarAimMessage(aiming, aimPoint, warningTime, NetworkManager::CurrentPeer()));
}
}  // namespace

Galleon::Galleon() : BroadsideShip(kGalleonStyle) {}

// Depends on the upward speed alone: y = 30 gives (sqrt(49.614 * 30) + 30) * 0.0909, about 6.23,
// and y = 0 gives 0. A y between -19.614 and 0 would put a negative number under the root, so v
// must not point down.
float Galleon::MortarFlightValue(const glm::vec3& velocity) {
  return (std::sqrt((velocity.y + 19.614f) * velocity.y) + velocity.y) * 0.09090909f;
}

// The steering is looked up even in the level editor; everything that creates objects comes after
// the return. The test of m_warning keeps a second call from making a second marker.
void Galleon::Initialize() {
  m_movement = owner ? owner->GetComponent<BoatMovement>() : nullptr;
  const bool editing = GameStateManager::GetInstance().CurrentIs<EditorLevel>();
  if (editing || !owner) return;
  MakeParkedChalice();
  if (!m_warning && owner->space) {
    m_warning = owner->space->CreateObject(kWarningArchetype);
    ShowWarning(false);
  }
  if (m_movement) SpawnParts();
}

void Galleon::ShowWarning(bool shown) {
  if (Model* model = m_warning ? m_warning->GetComponent<Model>() : nullptr) model->shouldRender = shown;
}

// Both timers grow in each afloat frame, also while aiming and without a player record, so a
// weapon reloads whatever the player does.
void Galleon::Update() {
  if (!BeginFrame() || !Afloat()) return;
  UpdateCannonAim(m_aimingMortar);
  UpdateMortarAimMode();
  const float dt = FrameTimer::GetInstance().dt();
  m_broadsideTimer += dt;
  m_mortarTimer += dt;
  if (!Record()) return;
  if (m_aimingMortar) {
    MortarStep();
    return;
  }
  ShowWarning(false);
  // Repeated in each frame without a mortar aim, with a zero point and -1 where an aim would carry
  // its flight value.
  QueueMortarAim(false, glm::vec3(0.0f), -1.0f);
  if (m_aimingBroadside) BroadsideStep();
}

// Turns the aim on and hands the camera over and back. It sets m_aimingMortar only after the test
// of m_movement, which is why MortarStep can use m_movement without a test of its own.
void Galleon::UpdateMortarAimMode() {
  if (!m_movement || !Record()) return;
  const InputManager& input = Level::Input();
  const int pad = Pad();
  const KeyState shoulder = pad >= 0 ? input.GetPadButton(pad, PadButton::LeftShoulder) : KeyState::Up;
  const KeyState space = Keyboard() ? input.GetKey(Key::Space) : KeyState::Up;
  SphericalCamera* camera = FollowCamera();
  if (m_aimingMortar) {
    // Letting go gives back only the camera; the flag stays set until MortarStep has fired.
    // Clearing it here would lose the Space shot, because Update calls MortarStep later in the
    // same frame and only while the flag is set.
    if (IsDown(shoulder) || IsDown(space)) return;
    m_movement->m_cameraFollowsGear = true;
    if (camera) {
      // Asked every frame while the button is up: a return already under way is left to run.
      ChangeCameraOnce(*camera, m_movement->m_cameraDistances[static_cast<size_t>(m_movement->m_gear)], kRestPitch,
                       kCameraTime);
      camera->pitchLocked = false;
    }
    return;
  }
  if (m_aimingBroadside) return;
  if (shoulder != KeyState::Pressed && space != KeyState::Pressed) return;
  m_movement->m_recentring = false;
  m_movement->m_cameraIdleTime = 0.0f;
  m_aimingMortar = true;
  // Switched off while aiming, so that the gear's camera distance does not compete with the
  // pulled-back one set below; the release branch switches it on again.
  m_movement->m_cameraFollowsGear = false;
  if (camera) {
    camera->StartDistanceAndPitchChange(m_movement->m_cameraDistances[BoatMovement::kGearCount - 1] + kAimExtraDistance,
                                        kAimPitch, kCameraTime);
    camera->pitchLocked = true;
  }
  PlayOnShip("data/sfx/Aim_Mortar.mp3");
}

void Galleon::AdjustMortarAngle() {
  const LobAim aim{kLowestAngle, kSteepestAngle, kAngleRate, kPowerLow, kPowerHigh, kPowerRate};
  m_mortarVelocity = AdjustLob(m_mortarAngle, m_mortarPower, aim);
}

// One frame of the mortar aim. The aim is adjusted before the cooldown test, so it can be moved
// during reloading, but marker, preview and shot wait until the mortar is ready.
void Galleon::MortarStep() {
  if (!owner->space) return;
  AdjustMortarAngle();
  const glm::vec3 v = m_mortarVelocity;
  const float flight = MortarFlightValue(v);
  const glm::vec3 launch = v + Drift(kMortarDrift);
  const glm::vec3 position = PositionOf(*owner);
  const glm::vec3 forward = m_movement->m_forward;
  const glm::vec3 muzzle = position + kMuzzleReach * forward;
  // The flight value scales the horizontal speed: with muzzle.x = 100, launch.x = 20 and a flight
  // of 6.23 the marker stands at x = 224.6. The drift is part of launch, so it shifts the point
  // too, while the flight itself comes from v.
  const glm::vec3 aimPoint(muzzle.x + launch.x * flight, kMarkerHeight, muzzle.z + launch.z * flight);
  if (m_mortarCooldown > m_mortarTimer) return;

  const glm::vec3 across = glm::vec3(-v.z, 0.0f, v.x);
  if (glm::length(across) > 0.0f) {
    const glm::vec3 spread = kMarkerSpread * glm::normalize(across);
    Preview(muzzle - spread, muzzle + spread, launch);
  }
  if (Transform* marker = m_warning ? m_warning->GetComponent<Transform>() : nullptr) marker->SetPosition(aimPoint);
  ShowWarning(true);
  QueueMortarAim(true, aimPoint, flight);

  const InputManager& input = Level::Input();
  const int pad = Pad();
  // The pad fires while the button is down and the key on its release. Clearing m_aimingMortar
  // below keeps a held button from firing again until a new aim starts.
  const bool padFire = pad >= 0 && IsDown(input.GetPadButton(pad, PadButton::RightShoulder));
  const bool keyFire = Keyboard() && input.GetKey(Key::Space) == KeyState::Released;
  if (!padFire && !keyFire) return;

  m_mortarTimer = 0.0f;
  // Longer flights reload longer: a flight of 6.23 gives about 5.1 s. The landing marker below
  // gets the same number as its lifetime.
  m_mortarCooldown = flight * 0.5f + 2.0f;
  PlayOnShip("data/sfx/Mortar_Shoot.mp3");
  if (SphericalCamera* camera = FollowCamera()) camera->StartTimedShake(kShakeTime, kShakeIntensity);
  const glm::vec3 origin = muzzle + glm::vec3(0.0f, kMuzzleHeight, 0.0f);
  SpawnMortarBullet(origin, launch, "Mortar" + owner->name, *owner->space, m_mortarDamage);
  if (Space* first = FirstSpace()) {
    GameObject* landing = first->CreateObject(kLandingMarkerArchetype);
    if (Transform* transform = landing->GetComponent<Transform>()) transform->SetPosition(aimPoint);
    if (Deathable* deathable = landing->GetComponent<Deathable>()) deathable->m_lifetime = flight * 0.5f + 2.0f;
  }
  ShowWarning(false);
  NetworkManager::QueueMessage(NetProtocol::BuildFireMessage(m_mortarDamage, launch, origin, FireKind::MORTAR,
                                                             NetworkManager::CurrentPeer()));
  QueueMortarAim(false, glm::vec3(0.0f), flight);
  m_aimingMortar = false;
}

void Galleon::Edit() {
  ImGui::InputFloat("Bullet damage", &m_bulletDamage, 0.0f, 0.0f, "%.3f");
  ImGui::InputFloat("Mortar damage", &m_mortarDamage, 0.0f, 0.0f, "%.3f");
}

void Galleon::FromJson(nlohmann::json& value) {
  // On a non-const nlohmann object, operator[] adds a missing key as null, so reading can add keys
  // to value.
  ReadFloat(value["Bullet damage"], m_bulletDamage);
  ReadFloat(value["Mortar damage"], m_mortarDamage);
}

void Galleon::ToJson(nlohmann::json& value) {
  value["Bullet damage"] = static_cast<double>(m_bulletDamage);
  value["Mortar damage"] = static_cast<double>(m_mortarDamage);
}
