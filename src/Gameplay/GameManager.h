#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "Gameplay/PlayerInfo.h"

class Camera;
class GameObject;
class SoundEmitter;

// The match as a whole: the arena's spawn layout, the players by name, the state flags every gameplay,
// menu, rendering and network part reads and writes directly, the winner and the menus' default cameras.
class GameManager {
 public:
  // Number of players a match holds at most.
  static constexpr int kMaxPlayers = 4;
  // Number of default cameras of the menu screens.
  static constexpr int kDefaultCameraCount = 5;

  // The match manager, made on first use and kept until exit; from then on every scene read or written
  // carries its spawn layout.
  static GameManager& GetInstance();

  // The menu track, path of the music that plays in the menus.
  static constexpr const char* kMenuMusic = "data/music/Main_Menu.mp3";
  // The combat track, path of the music that plays in a match.
  static constexpr const char* kCombatMusic = "data/music/Combat.wav";

  // Every member at its default, one whole-window viewport "Player0", and the music emitter (made through the
  // Factory, so SoundEmitter must be registered) holding both tracks, the menu track playing. The game uses
  // GetInstance.
  GameManager();
  // Destroys the music emitter if the engine's shutdown has not.
  ~GameManager();
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  // The record under name becomes a copy of record; cameras of a record it replaces that the new one does
  // not keep leave the Renderer's camera list.
  void SetPlayer(const std::string& playerName, const PlayerInfo& record);
  // The record of that name, or null.
  PlayerInfo* FindPlayer(const std::string& playerName);
  // The first record (in name order) whose follow camera is camera, or null.
  PlayerInfo* FindPlayerByCamera(const Camera* camera);
  // Erases every record, taking each one's cameras out of the Renderer's camera list.
  void ClearPlayers();
  // Names the winning ship.
  void SetWinnerName(const std::string& winnerName) { m_winnerName = winnerName; }
  // Makes the five default cameras of the menu screens and appends them to the Renderer's camera list; the
  // five made by an earlier call leave that list, so the list never grows.
  void CreateCameras();
  // Archetype of the arena chalices and of the follow arrow hung over every ship.
  static constexpr const char* kChaliceArchetype = "data/archetypes/Chalice.json";
  static constexpr const char* kFollowArrowArchetype = "data/archetypes/FollowArrow.json";
  // Id of the first arena chalice; the others count up from it.
  static constexpr int kFirstArenaChaliceId = 5;
  // One arena chalice per point in the scene's first Space: "Chalice1".. with the ids 5.., each placed at its
  // point (position and body target). Nothing without a Space.
  void SpawnArenaChalices(const std::vector<glm::vec3>& points);

  // Local game only: fixes the chalice total N by the number of players (3, 5, 7, 9 for one to four), makes
  // the arena chalices "Chalice1".. at the layout points (two for a lone player, so the match can be won,
  // then one more than the players), then every player's ship, named by its record's key, with its follow
  // arrow, spawn pose and cameras. Nothing without a Space to make them in.
  void SetupLocalMatch();
  // Network game only: the ship of the player of that name with its arrow and spawn pose; cameras only for
  // this machine's own player (localPlayerIndex). A name without a record gets an empty one first.
  void SetupNetworkPlayer(const std::string& playerName, int localPlayerIndex);

  // 0 to 3 for the player names "Player0" to "Player3", -1 for any other name.
  static int PlayerIndexOf(const std::string& playerName);

  // The ship archetypes of the five ship types, indexed by the type number the network uses (0 phantom
  // galleon, 1 frigate, 2 galleon, 3 trireme, 4 junk).
  static const std::array<const char*, 5> kShipTypeArchetypes;
  // A network match level on this machine: the players cleared, then this machine's own player ("Player" and
  // ownIndex, index 0 in its record) with the ship of shipType, one viewport for it, its ship set up with
  // one chalice. A ship type outside 0 to 4 is reported and gives no ship.
  void SetupOwnNetworkShip(int ownIndex, int shipType);

  // After a new window size: in a match every player's follow and cinematic camera takes the aspect of the
  // viewport named after the player (a player without one is passed over); in the menus the one-view camera
  // takes the aspect of "Player0".
  void RefreshCameraProjections();

  // Hands the players (names, indices, ships and cameras) to the cameras and the frame renderer.
  void PublishPlayers() const;

  // Reads the spawn-layout keys of a scene file's top-level object ("PlayerPosition0".., "PlayerRotation0"..,
  // "GenericChaliceHeight", "Chalice2p0".., "Chalice3p0".., "Chalice4p0.."); a missing or null key keeps
  // the member's value. Afterwards every chalice point stands at the generic chalice height.
  void LoadLayout(nlohmann::json& topLevel);
  // Writes every spawn-layout key into a scene file's top-level object.
  void SaveLayout(nlohmann::json& topLevel) const;

  // Switches to the menu track, restarted from its beginning; nothing while it is already on.
  void PlayMenuMusic();
  // Switches to the combat track, restarted from its beginning; nothing while it is already on.
  void PlayCombatMusic();
  // Destroys the music emitter through the Factory; the engine calls it before the sound system goes down.
  // The switches do nothing afterwards.
  void DestroyMusic();

  // Spawn position and rotation (Euler degrees) of player index 0 to 3.
  std::array<glm::vec3, kMaxPlayers> m_playerPositions;
  std::array<glm::vec3, kMaxPlayers> m_playerRotations;
  // Height written into every chalice point after a layout load.
  float m_genericChaliceHeight = 0.0f;
  // Chalice points of a two-, three- and four-player match.
  std::array<glm::vec3, 3> m_chaliceLayout2;
  std::array<glm::vec3, 4> m_chaliceLayout3;
  std::array<glm::vec3, 5> m_chaliceLayout4;
  // Per player index: that player has confirmed a ship in the network ship choice.
  std::array<bool, kMaxPlayers> m_lobbyConfirmed{};
  // GL names of the renderer's torpedo view; the match manager never touches them.
  unsigned int m_torpedoFramebuffer = 0;
  unsigned int m_torpedoTexture = 0;
  // The players by name; "Player0" comes first.
  std::map<std::string, PlayerInfo> m_players;
  // The emitter of the two music tracks, attached to no object; the menus play their sounds through it too.
  // Null once destroyed.
  SoundEmitter* m_music = nullptr;
  // Local split-screen game; false in a network game.
  bool m_localGame = true;
  // The match intro runs.
  bool m_introPlaying = false;
  // A scripted sequence runs: ship controls, weapons and the HUD are off.
  bool m_cinematic = false;
  // The match is in play.
  bool m_matchRunning = false;
  // A ship has won.
  bool m_matchOver = false;
  // The current scene is a menu scene.
  bool m_inMenus = false;
  // Name of the winning ship.
  std::string m_winnerName = "None";
  // N, the number of chalices of the match.
  int m_totalChalices = 0;
  // Number of players, which is also the number of viewports.
  int m_numPlayers = 1;
  // 0 host, 1 client.
  int m_networkRole = 0;
  // The default cameras of the menu screens.
  std::array<std::shared_ptr<Camera>, kDefaultCameraCount> m_cameras;

 private:
  // Makes the arena chalices of a local match of that many players and sets N.
  void MakeArenaChalices(size_t playerCount);
  // Makes one player's ship and arrow and places it at its spawn pose; null without a Space.
  GameObject* MakeShip(const std::string& playerName, PlayerInfo& record);
  // Gives the record a follow camera orbiting its ship and a cinematic camera.
  void MakePlayerCameras(PlayerInfo& record);
};
