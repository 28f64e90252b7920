#pragma once

class ParticleSystem;

// A ship's wake emission at a rate in particles per frame: each frame the wake emits the whole particles the
// rate has built up, and the fraction carries over, so rates below one a frame still emit.
class WakeEmission {
 public:
  // Sets the wake's particle count for this frame from rate; nothing without a wake.
  void Emit(ParticleSystem* wake, float rate);
  // Forgets the carried fraction.
  void Reset() { m_carry = 0.0f; }

 private:
  float m_carry = 0.0f;
};
