#pragma once

class GameObject;

// How long a projectile may fly and how deep it may fall before it is removed unspent: a ball that flies
// without gravity, or leaves the sea's water volume, would otherwise live to the end of the level.
struct ProjectileExpiry {
  // Seconds of flight after which a projectile is removed.
  static constexpr float kLifetime = 10.0f;
  // A projectile below this height is removed (a ship under water fires from as deep as -45).
  static constexpr float kKillHeight = -100.0f;

  // Ages the projectile by dt seconds; true once it has flown kLifetime or its Transform is below kKillHeight.
  bool Advance(float dt, const GameObject* projectile);

  // Seconds flown.
  float m_age = 0.0f;
};
