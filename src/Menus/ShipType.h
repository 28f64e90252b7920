#pragma once

#include <array>

// One of the five ship types of the ship choice, numbered by its place in the archetype list: 0 phantom
// galleon, 1 frigate, 2 galleon, 3 trireme, 4 junk.
struct ShipType {
  // Number of ship types.
  static constexpr int kCount = 5;

  // The types in order.
  static const std::array<ShipType, kCount>& All();
  // The type of that number, or null outside 0 to 4.
  static const ShipType* Find(int type);

  // The ship's archetype file.
  const char* archetype;
  // The ship choice's name plate.
  const char* plateMesh;
  // The whole-ship menu mesh.
  const char* shipMesh;
  // Scale (all three axes) and height (y) of the ship on the ship choice's stand.
  float scale;
  float height;
};
