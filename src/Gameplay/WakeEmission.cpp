/*
 * Turns fractional rates into whole particles: at rate 0.4 the third call emits 1 and carries
 * about 0.2.
 */
#include "Gameplay/WakeEmission.h"

#include <cmath>

#include "Graphics/ParticleSystem.h"

void WakeEmission::Emit(ParticleSystem* wake, float rate) {
  if (!wake) return;
  m_carry += rate;
  const float whole = std::floor(m_carry);
  m_carry -= whole;
  wake->ParticleAmount = static_cast<int>(whole);
}
