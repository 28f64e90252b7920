/*
 * Applies other players' weapon and movement records to this machine's copies of their ships.
 * Except in RamDamage and for guardian shots, the sender's ship or component is looked up through
 * RemoteSender, and a missing one ends the call. What remains is copied from the payload into
 * components or handed to a spawn function. Fire picks a helper by the record's kind number.
 * MortarAim works across several records: the last aim point is kept in NetProtocol until the aim
 * ends.
 */
#include "Network/NetEventHandling.h"

#include <string>

#include "Audio/AudioSettings.h"
#include "Composition/GameObject.h"
#include "Composition/SoundData.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Gameplay/BarrelShooting.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Deathable.h"
#include "Gameplay/FastShip.h"
#include "Gameplay/Frigate.h"
#include "Gameplay/Galleon.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Junk.h"
#include "Gameplay/PhantomGalleon.h"
#include "Gameplay/Projectiles.h"
#include "Gameplay/TorpedoMovement.h"
#include "Network/BaseNetwork.h"
#include "Network/BoatMovementNetworking.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"
#include "Network/RemoteSender.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
// The ship type number of the galleon; the other broadside ship is the phantom galleon.
constexpr int kGalleonType = 2;
// Added to the origin in the record: a shot from (10, 1, 4) starts at (10, 6, 4).
const glm::vec3 kMortarLift(0.0f, 5.0f, 0.0f);
// Added to the ship's position on this machine, because Firework takes no origin from its record.
const glm::vec3 kRocketLift(0.0f, 5.0f, 0.0f);

void PlayOn(GameObject& ship, const char* sound) {
  if (SoundEmitter* emitter = ship.GetComponent<SoundEmitter>()) emitter->Play(sound);
}

// True while the sound has a channel that plays (not paused, not yet finished).
bool IsPlaying(SoundEmitter& emitter, const char* sound) {
  // A sound without data or without a channel slot counts as not playing, so TriremeEvent starts
  // it.
  const SoundData* data = emitter.GetSound(sound);
  const ChannelSlot* slot = data ? data->GetSlot() : nullptr;
  return slot && !slot->m_paused;
}

void FireMortar(const FirePayload& fire, GameObject& ship, Space& space) {
  SpawnMortarBullet(fire.origin.Get() + kMortarLift, fire.velocity, "Mortar" + ship.name, space, fire.damage);
  // The shot ends the aim, so the marker that MortarAim showed is hidden here too.
  if (Galleon* galleon = ship.GetComponent<Galleon>()) galleon->ShowWarning(false);
  PlayOn(ship, NetEventHandling::kMortarAimSound);
}

void FireBroadside(const NetMessage& message, const FirePayload& fire, GameObject& ship, Space& space) {
  // The sender must already be a valid player index: a cast -1 would become a huge subscript.
  const int shipType = NetworkManager::GetInstance().m_shipTypes[static_cast<size_t>(message.sender.Get())];
  BroadsideShip* broadside = nullptr;
  // The ship type, filled in by the lobby's ship choice, selects which component to ask for. Type
  // 2 asks for Galleon, and every other number asks for PhantomGalleon, so a ship with neither
  // match ends in the null check below.
  if (shipType == kGalleonType)
    broadside = ship.GetComponent<Galleon>();
  else
    broadside = ship.GetComponent<PhantomGalleon>();
  if (!broadside) {
    RemoteSender::Ignore(message, "ship type " + std::to_string(shipType) + " but the ship has no such broadside");
    return;
  }
  // Unlike the mortar and turret shots, the record's damage is not passed on here.
  broadside->FireBroadside(fire.origin, fire.velocity, "CannonBall" + ship.name, space);
  PlayOn(ship, NetEventHandling::kCannonAimSound);
}

void FireGuardianShot(const NetMessage& message, const FirePayload& fire) {
  // A guardian turret belongs to the level and not to a player's ship, so its ball goes into the
  // Space "level" and is named by index: guardian 2 fires "turret2".
  Space* level = RemoteSender::LevelSpace();
  if (!level) {
    RemoteSender::Ignore(message, "the scene has no Space \"level\" for the turret's ball");
    return;
  }
  const std::string name = "turret" + std::to_string(fire.guardianIndex.Get());
  SpawnCannonBall(NetProtocol::GetInstance().m_remoteBallSettings, fire.origin, fire.velocity, name, *level,
                  fire.damage);
}

void FireTurretShot(const FirePayload& fire, GameObject& ship, Space& space) {
  SpawnTurretBullet(NetProtocol::GetInstance().m_remoteBallSettings, fire.origin, fire.velocity,
                    "FrigateTurret" + ship.name, space, fire.damage);
  PlayOn(ship, NetEventHandling::kTurretSound);
}

void LaunchTorpedo(const NetMessage& message, GameObject& ship) {
  // Checked before anything else, so a sender without a frigate here is neither stopped nor heard.
  Frigate* frigate = ship.GetComponent<Frigate>();
  if (!frigate) {
    RemoteSender::Ignore(message, "the sender has no frigate here");
    return;
  }
  // The launch stops the mirrored ship by clearing its velocity.
  if (RigidBody* body = ship.GetComponent<RigidBody>()) body->m_velocity = glm::vec3(0.0f);
  if (SoundEmitter* emitter = ship.GetComponent<SoundEmitter>()) {
    emitter->Play(NetEventHandling::kTorpedoLaunchSound);
    const char* beeps = NetEventHandling::kTorpedoBeepsSound;
    // The beeps are given their volume, unpaused, and set to play once and from a position in the
    // world before Play is called on them.
    emitter->SetVolume(beeps, AudioSettings::GetInstance().GetEffectsVolume());
    emitter->SetPaused(beeps, false);
    emitter->SetLooping(beeps, false);
    emitter->SetPositional(beeps, true);
    emitter->Play(beeps);
  }
  frigate->LaunchTorpedo();
}
}  // namespace

void NetEventHandling::TorpedoState(const NetMessage& message, BaseNetwork& peer) {
  const Frigate* frigate = RemoteSender::Component<Frigate>(message, peer);
  // The torpedo belongs to the frigate's m_torpedo, which is null while none runs, so a state
  // record that comes before the launch or after the explosion changes nothing.
  GameObject* torpedo = frigate ? frigate->m_torpedo : nullptr;
  if (!torpedo) return;  // none running here (yet, or any more)
  const auto state = ReadPayload<TorpedoStatePayload>(message);
  if (Transform* transform = torpedo->GetComponent<Transform>()) transform->SetPosition(state.position);
  if (TorpedoMovement* steering = torpedo->GetComponent<TorpedoMovement>()) {
    // Heading and rotation go to the steering component, while the position above is set directly
    // on the transform.
    steering->m_heading = state.direction;
    steering->m_rotation = state.rotation;
  }
}

void NetEventHandling::TorpedoExplode(const NetMessage& message, BaseNetwork& peer) {
  if (Frigate* frigate = RemoteSender::Component<Frigate>(message, peer)) frigate->ExplodeTorpedo();
}

void NetEventHandling::Fire(const NetMessage& message, BaseNetwork& peer) {
  const auto fire = ReadPayload<FirePayload>(message);
  // The cast accepts numbers outside the enumeration; those reach the default case of the switch
  // and are ignored.
  const auto kind = static_cast<FireKind>(fire.kind.Get());
  // Handled before the ship lookup, because a guardian's shot needs no ship of the sender. Its
  // case in the switch below is therefore not reached.
  if (kind == FireKind::GUARDIAN_SHOT) {
    FireGuardianShot(message, fire);
    return;
  }
  GameObject* ship = RemoteSender::Ship(message, peer);
  Space* space = ship ? ship->space : nullptr;
  if (!space) {
    RemoteSender::Ignore(message, "the sender has no ship here");
    return;
  }
  switch (kind) {
    case FireKind::MORTAR: FireMortar(fire, *ship, *space); break;
    case FireKind::BROADSIDE: FireBroadside(message, fire, *ship, *space); break;
    case FireKind::TURRET_SHOT: FireTurretShot(fire, *ship, *space); break;
    case FireKind::TORPEDO_LAUNCH: LaunchTorpedo(message, *ship); break;
    case FireKind::GUARDIAN_SHOT: break;
    default: RemoteSender::Ignore(message, "unknown fire kind " + std::to_string(fire.kind.Get())); break;
  }
}

void NetEventHandling::MortarAim(const NetMessage& message, BaseNetwork& peer) {
  Galleon* galleon = RemoteSender::Required<Galleon>(message, peer, "galleon");
  if (!galleon) return;
  const auto aim = ReadPayload<MortarAimPayload>(message);
  NetProtocol& protocol = NetProtocol::GetInstance();
  // While aiming, each record moves the marker and stores the point. The record that ends the aim
  // takes only its warning time from the payload, and the landing marker uses the stored point.
  if (aim.aiming) {
    if (Transform* marker = galleon->m_warning ? galleon->m_warning->GetComponent<Transform>() : nullptr)
      marker->SetPosition(aim.aimPoint);
    galleon->ShowWarning(true);
    protocol.m_lastAimPoint = aim.aimPoint;
    return;
  }
  galleon->ShowWarning(false);
  const float warningTime = aim.warningTime;
  // A warning time of -1 means the aim ended without a shot, so no landing marker is made.
  Space* first = warningTime != -1.0f ? FirstSpace() : nullptr;
  if (!first) return;  // the aim was cancelled
  GameObject* landing = first->CreateObject(Galleon::kLandingMarkerArchetype);
  if (Transform* transform = landing->GetComponent<Transform>()) transform->SetPosition(protocol.m_lastAimPoint);
  // Half the warning time plus 2: a warning time of 6 gives the marker a lifetime of 5.
  if (Deathable* deathable = landing->GetComponent<Deathable>()) deathable->m_lifetime = warningTime * 0.5f + 2.0f;
}

void NetEventHandling::TriremeEvent(const NetMessage& message, BaseNetwork& peer) {
  FastShip* trireme = RemoteSender::Required<FastShip>(message, peer, "trireme");
  if (!trireme) return;
  GameObject* ship = trireme->owner;
  const auto event = ReadPayload<TriremeEventPayload>(message);
  // The flag follows each record, so a record with paddling off ends the dash even if it also
  // drops a barrel.
  trireme->m_dashing = event.paddling;
  SoundEmitter* emitter = ship->GetComponent<SoundEmitter>();
  // The record comes every frame of a dash: the sound is started, not restarted.
  if (event.paddling && emitter && !IsPlaying(*emitter, kPaddlingSound)) emitter->Play(kPaddlingSound);
  if (!event.barrelShot) return;
  const BoatMovementNetworking* mirror = ship->GetComponent<BoatMovementNetworking>();
  // The heading is the last one received for this ship; without the mirror component a zero vector
  // is passed instead.
  const glm::vec3 forward = mirror ? mirror->m_receivedForward : glm::vec3(0.0f);
  BarrelShooting::DropBarrel(PositionOf(*ship), forward, kBarrelForce);
  if (emitter) emitter->Play(kBarrelSound);
}

void NetEventHandling::Firework(const NetMessage& message, BaseNetwork& peer) {
  Junk* junk = RemoteSender::Required<Junk>(message, peer, "junk");
  if (!junk) return;
  GameObject* ship = junk->owner;
  const auto firework = ReadPayload<FireworkPayload>(message);
  junk->m_flamesOn = firework.flameOn;
  // The flames are updated before the rocket check, so a record that only switches them still
  // takes effect.
  junk->ShowFlames(firework.flameOn);
  if (!firework.fire || !ship->space) return;
  // The damage comes from the junk component on this machine, not from the record.
  SpawnFirework(PositionOf(*ship) + kRocketLift, firework.velocity, "Firework" + ship->name, *ship->space,
                junk->m_fireworkDamage);
}

void NetEventHandling::RamDamage(const NetMessage& message, BaseNetwork& peer) {
  const auto ram = ReadPayload<RamDamagePayload>(message);
  // Compared first, so a record aimed at another player returns without an ignore note.
  if (ram.targetIndex != peer.m_ownIndex) return;  // another machine's ship was rammed
  // The ship hit is this machine's own, not the sender's, so it is found by player name in
  // GameManager instead of through RemoteSender.
  const PlayerInfo* own = GameManager::GetInstance().FindPlayer(peer.PlayerName(peer.m_ownIndex));
  BoatStats* stats = own && own->m_boat ? own->m_boat->GetComponent<BoatStats>() : nullptr;
  if (!stats) {
    RemoteSender::Ignore(message, "this machine's own ship is missing");
    return;
  }
  stats->TakeDamage(ram.damage);
}
