#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Network/BaseNetwork.h"
#include "Network/NetMessage.h"

// The network game as a whole: owns the current peer and keeps what the menus and the lobby exchange. Made
// on first use by GetInstance and deleted at exit; the static calls below never make it just to ask.
class NetworkManager {
 public:
  // Records a peer's queue holds at most; queueing past that drops the oldest.
  static constexpr std::size_t kMaxQueuedMessages = 256;
  // Scenes a session ends in: after a lost connection, and when the lobby is left.
  static constexpr const char* kMainMenu = "MainMenu.json";
  static constexpr const char* kNetworkMenu = "NetworkMenu.json";

  // The manager, made on first use with every field at its initial value.
  static NetworkManager& GetInstance();

  // Gameplay's one way to send: in a network match (the GameManager's m_localGame false) with a current
  // peer, a copy of message goes to the back of the peer's outgoing queue, to leave at its next flush;
  // otherwise (and for the empty record) nothing happens.
  static void QueueMessage(const NetMessage& message);
  // True when a peer exists and the level update runs it.
  static bool IsNetworkActive();
  // True once GetInstance has made the manager.
  static bool Exists();
  // The current peer, null when none.
  static BaseNetwork* CurrentPeer();
  // The level update's network step: the current peer's Update while the network is active, then a session
  // end that was asked for during it.
  static void UpdateNetwork();
  // What a connection reset means: the session ends in "MainMenu.json" when the current peer is in a match.
  static void OnConnectionReset();

  // Starts a network game on this machine: role 1 a Client that joins the IP text, role 0 a Host (its
  // address looked up for the host window); then as StartSession.
  void CreateNetwork(int role);
  // Takes peer as the current peer (a previous one is closed and destroyed first), marks the network active,
  // sets the peer's player count to 3 and opens it.
  void StartSession(std::unique_ptr<BaseNetwork> peer);
  // The teardown every fatal network condition ends in: not joining, a local game; the peer closed,
  // destroyed and forgotten; inactive, countdown 0; one player with the one viewport "Player0"; IP text
  // "0.0.0.0" and an empty IP input; the players cleared; and the game changes to a new Level of sceneFile.
  // Asked for while the peer's own update runs, it happens right after that update returns (the first
  // request of the update wins).
  // A non-empty notice is shown over the menus for a few seconds afterwards.
  void EndSession(const std::string& sceneFile, const std::string& notice = "");
  // True while a session end asked for during the peer's update waits for that update to return.
  bool IsSessionEndPending() const { return m_pendingEndScene.has_value(); }
  // At program exit: closes and destroys the peer (the network is inactive afterwards); with
  // destroyInterface also the program's interface context that the lobby windows draw with.
  void Shutdown(bool destroyInterface = false);
  // The host leaves the lobby or the ship choice: LOBBY "host left" to every client (twice), then the
  // teardown into "NetworkMenu.json".
  void LeaveAsHost();

  // The IP text becomes this machine's first IPv4 address of an interface that is up and not loopback
  // (from the system's interface list); "0.0.0.0" when there is none.
  void LookUpLocalIp();
  // The lobby window of the frame ("ClientMenu.json"): the join window while joining, else the host window
  // in a network game. Makes the interface context on first use and runs one interface frame.
  void DrawLobbyWindow();
  // The join window's contents for this frame, inside an interface frame: typing the host's address,
  // connecting with its countdown, or connected and waiting.
  void ShowJoinWindow();
  // The host window's contents for this frame, inside an interface frame: the address, the client count,
  // the start (one client at least) and the way back.
  void ShowHostWindow();
  // The notice of the last session end, while it lasts (its own interface frame); nothing without one.
  void DrawNotice();
  // The notice's window for this frame, inside an interface frame; it goes once its seconds have passed.
  void ShowNotice();
  // True while a notice waits to be shown.
  bool HasNotice() const { return !m_notice.empty(); }

  // Seconds a notice stays on screen.
  static constexpr float kNoticeSeconds = 6.0f;
  // Seconds a joining machine waits for the host before it gives up.
  static constexpr float kJoinGiveUpSeconds = 20.0f;

  // The mirrored ship archetypes of the five ship types, by the type number (0 phantom galleon, 1 frigate,
  // 2 galleon, 3 trireme, 4 junk).
  static const std::array<const char*, 5> kRemoteShipArchetypes;
  // The ship of another machine's player ("Player" + index) in a network match: a player record with the
  // mirrored archetype of that player's ship type and one chalice, then its ship set up. Nothing (with a log
  // line) for an index outside 0..3, this machine's own index, a player whose ship is already here, or a
  // ship type outside 0..4.
  static void SpawnRemotePlayer(int playerIndex);
  // The arena chalices of a network match by the GameManager's chalice total N: 3, 4 or 5 chalices
  // "Chalice1".. (ids 5..) at the layout points of 2, 3 or 4 players for N = 5, 7 or 9; none for any other N.
  static void SpawnChalices();

  // Owned.
  std::unique_ptr<BaseNetwork> m_currentPeer;
  // The UDP port the host listens on and clients send to.
  std::uint16_t m_hostPort = 8001;
  // What the last session end says on screen, and for how much longer.
  std::string m_notice;
  float m_noticeSeconds = 0.0f;
  // A peer exists and the level update runs it.
  bool m_networkActive = false;
  // Host: its own address; client: the address to join.
  std::string m_ipText = "0.0.0.0";
  // What the joining player types.
  std::array<char, 128> m_ipInput{};
  // This machine joins (set by the network menu).
  bool m_joining = false;
  // Seconds since the joining machine started to connect.
  float m_joinCountdown = 0.0f;
  // The host window's start was pressed.
  bool m_hostStartRequest = false;
  // The network game has moved on to the ship choice.
  bool m_goToShipChoice = false;
  // 0..5 once chosen or received, -1 before.
  int m_chosenLevelIndex = -1;
  // Per player index: 0 phantom galleon, 1 frigate, 2 galleon, 3 trireme, 4 junk.
  std::array<int, kNetMaxPlayers> m_shipTypes{2, 1, 0, 2};

 private:
  NetworkManager() = default;
  friend struct std::default_delete<NetworkManager>;
  ~NetworkManager() = default;

  // The current peer's Update is on the stack.
  bool m_updating = false;
  // The scene of a session end asked for during the peer's update.
  std::optional<std::string> m_pendingEndScene;
  std::string m_pendingNotice;
};
