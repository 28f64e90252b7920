/*
 * Keeps the fixed table of ship types and looks them up by number. A type's number is its row, so
 * moving a row renumbers the types.
 */
#include "Menus/ShipType.h"

const std::array<ShipType, ShipType::kCount>& ShipType::All() {
  // The menu meshes have their waterline at y = 0 at these scales, so every ship floats at height 0.
  static const std::array<ShipType, kCount> types = {{
      {"data/archetypes/PhantomGalleon.json", "data/meshes/phantom_button.obj", "data/meshes/phantom_with_sails.obj",
       0.15f, 0.0f},
      {"data/archetypes/Frigate.json", "data/meshes/frigate_button.obj", "data/meshes/frigate.obj", 2.0f, 0.0f},
      {"data/archetypes/Galleon.json", "data/meshes/galleon_button.obj", "data/meshes/galleon_with_sails.obj", 0.15f,
       0.0f},
      {"data/archetypes/Trirreme.json", "data/meshes/trirreme_button.obj", "data/meshes/our_trirreme.obj", 0.016f,
       0.0f},
      {"data/archetypes/Junk.json", "data/meshes/junk_button.obj", "data/meshes/junk_with_sails.obj", 0.15f, 0.0f},
  }};
  return types;
}

// Checks the range before indexing: 4 gives the last row, -1 and 5 give null. The pointer stays
// valid because the table is static.
const ShipType* ShipType::Find(int type) { return type >= 0 && type < kCount ? &All()[type] : nullptr; }
