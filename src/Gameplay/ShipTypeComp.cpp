/*
 * Turns a ship's name into its player's controls, camera and aim, and adds shared effects such as
 * sounds and parked chalices. Record looks the name up on each call, and FollowCamera, Pad and
 * KeyboardController build on its answer, so a missing player reaches them as null, -1 or false.
 * AdjustLob feeds AimAdjustInput and the frame time into an angle and a power that the caller
 * owns. The only state kept here is the tilt sound's timer and ready flag, which UpdateShipSounds
 * has to advance once per frame.
 */
#include "Gameplay/ShipTypeComp.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include <glm/vec4.hpp>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/GameObject.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/EditorLevel.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Projectiles.h"
#include "Graphics/SphericalCamera.h"
#include "Graphics/Window.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
constexpr float kTriggerRest = -0.3f;
constexpr float kStickDeadZone = 0.2f;
const glm::vec4 kPreviewColour{1.0f, 0.75f, 0.0f, 0.4f};
constexpr float kTiltSoundPause = 4.0f;
const char* const kKeyboardShip = "Player0";

// Released counts because the control was still down on the previous frame; Pressed does not,
// because it was up then.
bool WasDown(KeyState state) { return state == KeyState::Held || state == KeyState::Released; }
}  // namespace

bool IsDown(KeyState state) { return state == KeyState::Pressed || state == KeyState::Held; }

PlayerInfo* ShipTypeComp::Record() const {
  return owner ? GameManager::GetInstance().FindPlayer(owner->name) : nullptr;
}

SphericalCamera* ShipTypeComp::FollowCamera() const {
  const PlayerInfo* record = Record();
  // The cast also gives null when the player's camera is of another type, so callers need only one
  // check.
  return record ? dynamic_cast<SphericalCamera*>(record->m_followCamera.get()) : nullptr;
}

SoundEmitter* ShipTypeComp::Emitter() const { return owner ? owner->GetComponent<SoundEmitter>() : nullptr; }

void ShipTypeComp::PlayOnShip(const char* sound) const {
  if (SoundEmitter* emitter = Emitter()) emitter->Play(sound);
}

bool ShipTypeComp::Keyboard() const { return owner && owner->name == kKeyboardShip; }

// Goes by the record's index, whereas Keyboard goes by the ship's name; Control uses this test and
// KeyHeld the other.
bool ShipTypeComp::KeyboardController() const {
  const PlayerInfo* record = Record();
  return record && record->m_index == 0;
}

int ShipTypeComp::Pad() const {
  const PlayerInfo* record = Record();
  // The range check comes first, so the input manager is never asked about an index outside the
  // pad range.
  if (!record || record->m_index < 0 || record->m_index >= kPadCount) return -1;
  return Level::Input().IsPadPresent(record->m_index) ? record->m_index : -1;
}

bool ShipTypeComp::TriggerPulled(PadAxis trigger) const {
  const int pad = Pad();
  return pad >= 0 && Level::Input().GetPadAxis(pad, trigger) * 0.5f > kTriggerRest;
}

bool ShipTypeComp::KeyHeld(int key) const { return Keyboard() && IsDown(Level::Input().GetKey(static_cast<Key>(key))); }

KeyState ShipTypeComp::Control(PadButton button, Key key) const {
  const InputManager& input = Level::Input();
  const int pad = Pad();
  const KeyState padState = pad >= 0 ? input.GetPadButton(pad, button) : KeyState::Up;
  const KeyState keyState = KeyboardController() ? input.GetKey(key) : KeyState::Up;
  // The two sources are merged as down now and down before, not state by state. With the button
  // Held and the key just Pressed the result is Held, so the second press does not fire again;
  // letting go of one while the other stays down is Held too, not Released.
  const bool down = IsDown(padState) || IsDown(keyState);
  const bool wasDown = WasDown(padState) || WasDown(keyState);
  if (down) return wasDown ? KeyState::Held : KeyState::Pressed;
  return wasDown ? KeyState::Released : KeyState::Up;
}

bool ShipTypeComp::Afloat() const {
  const BoatStats* stats = owner ? owner->GetComponent<BoatStats>() : nullptr;
  return !stats || stats->m_alive;
}

glm::vec3 ShipTypeComp::Drift(float share) const {
  const RigidBody* body = owner ? owner->GetComponent<RigidBody>() : nullptr;
  const glm::vec3 velocity = body ? body->m_lastVelocity : glm::vec3(0.0f);
  // The vertical part is dropped, so a ship's bobbing does not alter its shots.
  return share * glm::vec3(velocity.x, 0.0f, velocity.z);
}

void ShipTypeComp::Preview(const glm::vec3& edgeA, const glm::vec3& edgeB, const glm::vec3& launch) const {
  const PlayerInfo* record = Record();
  const auto& viewports = Window::GetInstance().GetViewports();
  const auto viewport = viewports.find(owner->name);
  if (record && viewport != viewports.end())
    DrawTrajectory(edgeA, edgeB, launch, kPreviewColour, record->m_followCamera, viewport->second);
}

float ShipTypeComp::AimAdjustInput() const {
  const int pad = Pad();
  const float stick = pad >= 0 ? Level::Input().GetPadAxis(pad, PadAxis::RightY) : 0.0f;
  // Beyond the dead zone the stick is passed on unscaled and overrides the keys: a reading of 0.5
  // gives -0.5.
  if (std::fabs(stick) > kStickDeadZone) return -stick;
  if (KeyHeld(static_cast<int>(Key::Up))) return 1.0f;
  if (KeyHeld(static_cast<int>(Key::Down))) return -1.0f;
  return 0.0f;
}

glm::vec3 ShipTypeComp::AdjustLob(float& angle, float& power, const LobAim& aim) const {
  const float change = AimAdjustInput();
  const float dt = FrameTimer::GetInstance().dt();
  // One input drives both values in opposite directions: a positive change lowers the angle and
  // raises the power. Each low limit in aim must not exceed its high one, as std::clamp requires.
  angle = std::clamp(angle - change * aim.angleRate * dt, aim.lowestAngle, aim.steepestAngle);
  power = std::clamp(power + change * aim.powerRate * dt, aim.powerLow, aim.powerHigh);
  const SphericalCamera* camera = FollowCamera();
  const BoatMovement* movement = owner->GetComponent<BoatMovement>();
  const glm::vec3 heading = movement ? movement->m_forward : glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 look = camera ? glm::normalize(camera->front) : heading;
  // The view's own vertical part is replaced by the sine of the angle; normalising afterwards
  // makes the launch speed exactly the power.
  return power * glm::normalize(glm::vec3(look.x, std::sin(angle), look.z));
}

void ShipTypeComp::MakeParkedChalice(const char* chaliceName, int chaliceId) {
  if (!owner || !owner->space || GameStateManager::GetInstance().CurrentIs<EditorLevel>()) return;
  // Looked for and made in the ship's own Space, so two ships of a type share one.
  Space& space = *owner->space;
  if (space.FindObjectByName(chaliceName)) return;
  GameObject* chalice = space.CreateObject(GameManager::kChaliceArchetype);
  // This name is what the search above finds when the next ship of the type asks, so it must be
  // set here.
  chalice->name = chaliceName;
  const glm::vec3 ship = PositionOf(*owner);
  if (Transform* transform = chalice->GetComponent<Transform>())
    transform->SetPosition(glm::vec3(ship.x, Chalice::kParkedY, ship.z));
  if (Chalice* cup = chalice->GetComponent<Chalice>()) cup->m_id = chaliceId;
}

Transform* ShipTypeComp::AttachPart(const char* archetype) {
  if (!owner || !owner->space) return nullptr;
  GameObject* part = owner->space->CreateObject(archetype);
  owner->AddChild(part);
  return part->GetComponent<Transform>();
}

void ShipTypeComp::ChangeCameraOnce(SphericalCamera& camera, float distance, float pitch, float time) {
  // The goals are compared exactly, so callers should pass the same constants every frame. The
  // time is not compared: a new duration for a running goal is ignored, while a new distance or
  // pitch starts a new change.
  const bool running = camera.zooming && camera.zoomPitch && camera.zoomEndDistance == distance &&
                       camera.zoomEndPitch == pitch;
  if (!running) camera.StartDistanceAndPitchChange(distance, pitch, time);
}

void ShipTypeComp::UpdateShipSounds(const BoatMovement& movement) {
  if (movement.m_gearRaised) PlayOnShip(movement.m_gear == 1 ? "data/sfx/Sail_Initial.mp3" : "data/sfx/Sails.mp3");
  // The pause is advanced before the tilt is tested, so a lean that starts on the frame the 4 s
  // run out is heard. A lean that starts during the pause stays silent and is not played later.
  if (!m_tiltSoundReady) {
    m_tiltSoundTimer += FrameTimer::GetInstance().dt();
    if (m_tiltSoundTimer >= kTiltSoundPause) {
      m_tiltSoundReady = true;
      m_tiltSoundTimer = 0.0f;
    }
  }
  if (movement.m_tiltStarted && m_tiltSoundReady) {
    PlayOnShip("data/sfx/Tilt.mp3");
    m_tiltSoundReady = false;
  }
}

void ShipTypeComp::OnCollisionStarted(const CollisionStartedEvent& event) {
  // Reacts only to events that list this ship as A.
  if (!owner || event.A != owner || !event.B) return;
  BoatMovement* movement = owner->GetComponent<BoatMovement>();
  if (movement && event.B->GetComponent<BoatStats>()) movement->StopOnContact();
}
