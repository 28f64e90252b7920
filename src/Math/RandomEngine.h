#pragma once

#include <random>

#include <glm/vec3.hpp>

// The process-wide random engine: one mt19937 seeded from the steady clock when first used.
class RandomEngine {
 public:
  // The shared engine, made on first use.
  static std::mt19937& GetInstance();
};

// A uniform float from lo up to hi; hi itself comes out rarely.
float RandomFloat(float lo, float hi);

// A point inside the box [min, max], upper faces included; min == max gives that point.
glm::vec3 RandomPointInBox(const glm::vec3& min, const glm::vec3& max);
