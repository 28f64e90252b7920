#pragma once

#include <memory>
#include <string>
#include <vector>

class Camera;
class GameObject;

// One player of the running match as the cameras and the frame renderer need it.
struct MatchPlayer {
  // The players-map key, "Player0" to "Player3" (also the name of the player's boat and viewport).
  std::string name;
  // The player's index: its gamepad and its torpedo-view target.
  unsigned int index = 0;
  // The player's boat; null while it has none.
  GameObject* ship = nullptr;
  // The boat carries a Frigate component.
  bool shipIsFrigate = false;
  // The frigate's own torpedo is running (network view: the whole window is used).
  bool ownTorpedoRunning = false;
  std::shared_ptr<Camera> followCamera;
  std::shared_ptr<Camera> cinematicCamera;
};

// What the match holds about its players, filled by the game manager whenever its players change; the
// follow cameras and the scene pass read it. Empty outside a match.
struct MatchPlayers {
  // The program's record.
  static MatchPlayers& Current();

  // The player whose follow camera is camera, or null.
  const MatchPlayer* FindPlayerByCamera(const Camera* camera) const;

  // A local (split-screen) game; false in a network game.
  bool localGame = true;
  // In a network game, the local player's name as the network layer holds it.
  std::string localPlayerName;
  // Every player, in name order.
  std::vector<MatchPlayer> players;
};
