/*
 * Pulses a billboard on a child of a ship while that ship holds at least the winning number of
 * chalices. Initialize captures the resting scale, and Update swings between it and its double.
 */
#include "Gameplay/ChalliceBillboard.h"

#include "Composition/GameObject.h"
#include "Core/FrameTimer.h"
#include "Core/Log.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Chalice.h"
#include "Graphics/Billboard.h"
#include "Math/Interpolation.h"

void ChalliceBillboard::Initialize() {
  m_billboard = owner ? owner->GetComponent<Billboard>() : nullptr;
  if (m_billboard)
    m_baseScale = m_billboard->Scale;
  else if (owner)
    Log::CoreWarn("ChalliceBillboard on \"" + owner->name + "\" has no Billboard to pulse");
  m_pulseScale = 2.0f * m_baseScale;
}

void ChalliceBillboard::Update() {
  // A billboard can only have been found through an owner, so this test also covers the
  // owner->name used below.
  if (!m_billboard) return;
  const GameObject* ship = owner ? owner->parent : nullptr;
  const BoatStats* stats = ship ? ship->GetComponent<BoatStats>() : nullptr;
  if (!stats && !m_reportedNoShip) {
    Log::CoreWarn("ChalliceBillboard on \"" + owner->name + "\" is not on a ship with BoatStats; it never pulses");
    m_reportedNoShip = true;
  }
  // Only the scale is reset here. Elapsed time and direction are kept, so a later pulse resumes
  // where this one stopped.
  if (!stats || stats->m_chalices < Chalice::WinningCount()) {
    m_billboard->SetScale(m_baseScale);
    return;
  }
  // The time runs up and down between 0 and the duration, and any overshoot is cut off at the
  // ends. Halfway through, the easing gives 0.5, which is 1.5 times the resting scale.
  m_pulseElapsed += static_cast<float>(m_pulseDirection) * FrameTimer::GetInstance().dt();
  if (m_pulseElapsed > m_pulseDuration) {
    m_pulseElapsed = m_pulseDuration;
    m_pulseDirection = -1;
  } else if (m_pulseElapsed < 0.0f) {
    m_pulseElapsed = 0.0f;
    m_pulseDirection = 1;
  }
  m_billboard->SetScale(LerpVec3(m_baseScale, m_pulseScale, m_pulseElapsed, m_pulseDuration, EaseInOutQuad));
}
