/*
 * Turns an object's placement and the requested playback state into calls on the slot's channel,
 * recording each volume, pause and loop value as it is applied.
 */
#include "Audio/ChannelSlot.h"

#include <cfloat>

#include "Audio/AudioSettings.h"
#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Physics/RigidBody/RigidBody.h"

SoundPlacement SoundPlacement::At(const GameObject& object) {
  SoundPlacement placement;
  if (const Transform* transform = object.GetComponent<Transform>()) placement.position = transform->position;
  if (const RigidBody* body = object.GetComponent<RigidBody>()) placement.velocity = body->m_lastVelocity;
  return placement;
}

void ChannelSlot::Update3D(const std::optional<SoundPlacement>& placement, float minDistance, float maxDistance) {
  if (!HasChannel()) return;
  if (placement) {
    m_channel.Set3DAttributes(placement->position, placement->velocity);
    m_channel.Set3DMinMaxDistance(minDistance, maxDistance);
    m_channel.Set3DDopplerLevel(1.0f);
  } else {
    // With both distances at FLT_MAX the listener stays within the minimum, so fall-off never
    // begins. Position and velocity keep their earlier values; the zero Doppler level stops that
    // velocity from shifting the pitch.
    m_channel.Set3DMinMaxDistance(FLT_MAX, FLT_MAX);
    m_channel.Set3DDopplerLevel(0.0f);
  }
}

void ChannelSlot::ApplyVolume(float volume) {
  // The clamped value is both stored and sent, so a request of 1.5 leaves 1 in each.
  m_volume = AudioSettings::ClampVolume(volume);
  m_channel.SetVolume(m_volume);
}

void ChannelSlot::ApplyPaused(bool paused) {
  m_paused = paused;
  m_channel.SetPaused(paused);
}

void ChannelSlot::ApplyLooping(bool looping) {
  m_looping = looping;
  m_channel.SetLoopCount(looping ? -1 : 0);
}
