#pragma once

#include <memory>
#include <string>

class Camera;
class GameObject;

// One player of the coming or running match, kept by the GameManager under "Player0" to "Player3".
// A plain value: copying or dropping a record never touches the Renderer's camera list; the GameManager
// takes a record's cameras out of that list when it erases or overwrites the record.
struct PlayerInfo {
  // Path of the ship's archetype file, e.g. "data/archetypes/Galleon.json".
  std::string m_boatArchetype;
  // The player's chalice count as the match knows it; 1 when a record is made.
  int m_chaliceCount = 1;
  // Player index, also the number of the gamepad that steers this player.
  int m_index = 0;
  // The player's orbiting follow camera; empty until the match set-up makes it.
  std::shared_ptr<Camera> m_followCamera;
  // The player's camera for the match intro; empty until the match set-up makes it.
  std::shared_ptr<Camera> m_cinematicCamera;
  // The player's ship in the scene (not owned); null until the match set-up makes it.
  GameObject* m_boat = nullptr;
};
