#include "Menus/ShipType.h"

const std::array<ShipType, ShipType::kCount>& ShipType::All() {
  static const std::array<ShipType, kCount> types = {{
      {"data/archetypes/PhantomGalleon.json", "data/meshes/phantom_button.obj", "data/meshes/phantom_with_sails.obj",
       0.15f, -10.0f},
      {"data/archetypes/Frigate.json", "data/meshes/frigate_button.obj", "data/meshes/frigate.obj", 2.0f, -7.0f},
      {"data/archetypes/Galleon.json", "data/meshes/galleon_button.obj", "data/meshes/galleon_with_sails.obj", 0.15f,
       -7.0f},
      {"data/archetypes/Trirreme.json", "data/meshes/trirreme_button.obj", "data/meshes/our_trirreme.obj", 0.016f,
       -7.0f},
      {"data/archetypes/Junk.json", "data/meshes/junk_button.obj", "data/meshes/junk_with_sails.obj", 0.15f, -7.0f},
  }};
  return types;
}

const ShipType* ShipType::Find(int type) { return type >= 0 && type < kCount ? &All()[type] : nullptr; }
