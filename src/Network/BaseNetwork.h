#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Network/DatagramEndpoint.h"
#include "Network/NetKindInfo.h"
#include "Network/NetMessage.h"
#include "Network/NetRecentRecords.h"

// What the host and client peers share: the player index, the four sequence tables, the player names, the
// match flags and counters, and the outgoing queue that gameplay fills and the peer's update flushes.
// Owned by the NetworkManager; never destroyed while its own Update runs.
class BaseNetwork {
 public:
  // Seconds on a monotonic clock; tests give a peer a clock they move themselves.
  using Clock = std::function<double()>;
  // A machine not heard from for this long has left the game (UDP reports no lost peer).
  static constexpr double kLivenessTimeoutSeconds = 10.0;
  // Every machine sends at least one record this often, whatever the phase, so the others hear it alive.
  static constexpr double kKeepAliveSeconds = 0.5;
  // The winner's machine repeats its win this often until the match is left, so no peer misses it.
  static constexpr double kWinRepeatSeconds = 0.25;
  // Records read in one update outside the match, so a backlog drains in a frame or two.
  static constexpr int kMenuReceivesPerUpdate = 32;

  // Four int32 entries, one per player index.
  using SequenceEntries = std::array<std::int32_t, kNetMaxPlayers>;
  // Where a flushed record goes: an address and the player index behind it.
  struct Destination {
    NetAddress address;
    int playerIndex = 0;
  };

  // A peer with that own index (host 0, a client -1 until the host assigns one).
  explicit BaseNetwork(int ownIndex);
  // Releases everything the peer owns.
  virtual ~BaseNetwork() = default;
  BaseNetwork(const BaseNetwork&) = delete;
  BaseNetwork& operator=(const BaseNetwork&) = delete;

  // Makes and binds the peer's socket.
  virtual void Open() = 0;
  // One network step, once a frame while the network is active.
  virtual void Update() = 0;
  // Closes the socket and forgets the other machines.
  virtual void Close() = 0;
  // True once this peer's place in the game is settled (the host always, a client from its join
  // handshake on); a JOIN reaching it then changes nothing. By default: once it has a player index.
  virtual bool HasJoined() const { return m_ownIndex >= 0; }

  // Back to the state before a match, keeping the connection: not in game, counters and start
  // acknowledgements 0, player count 3, chalices not spawned, the queue emptied, the NetworkManager's chosen
  // level -1, the GameManager's winner name empty and its players cleared. The own index and every sequence
  // entry stay: every peer's outgoing numbers only ever grow, so the next match's records pass anyway, and a
  // late copy from the match before cannot slip in behind a lowered watermark.
  void Reset();

  // The table of that kind, null for None.
  SequenceEntries* Table(SequenceTable table);
  // The number a builder stamps from the table: the own entry, which then grows by one (never past
  // INT32_MAX); 0 for None or while the peer has no player index.
  std::int32_t TakeSequence(SequenceTable table);
  // The receiver's rule: false when sequence is below entries[sender]; otherwise entries[sender] becomes
  // sequence + 1 (INT32_MAX stays INT32_MAX) and true. A sender outside 0..3 is refused.
  static bool AcceptSequence(SequenceEntries& entries, int sender, std::int32_t sequence);
  // For records applied even when older: entries[sender] becomes sequence + 1 when that is higher (it never
  // goes down, and INT32_MAX stays INT32_MAX); a sender outside 0..3 changes nothing.
  static void RaiseWatermark(SequenceEntries& entries, int sender, std::int32_t sequence);

  // Sends every queued record, newest first, to each destination but the one whose player made it, twice
  // when flagged, and empties the queue. The peer's own records take a fresh number from its score entry at
  // every transmission; records relayed for another player keep the number their sender gave them.
  void FlushOutgoingQueue(DatagramEndpoint& endpoint, const std::vector<Destination>& destinations);

  // "Player" + index, the GameManager's key for that player; empty outside 0..3.
  const std::string& PlayerName(int playerIndex) const;

  // A ship type as START carries it and back: 0 and 2 exchanged, the others kept.
  static int ExchangeShipCode(int shipType) { return shipType == 0 ? 2 : shipType == 2 ? 0 : shipType; }
  // The steady clock in seconds, the clock of every peer of the game.
  static double SteadySeconds();
  // The keep-alive record: a JOIN carrying the sender's own index (a connected machine's JOIN is never a
  // join request, so receivers take it as a sign of life only).
  static NetMessage BuildKeepAlive(int ownIndex);
  // True when a session end was asked for during this update: the peer must not touch anything more.
  static bool SessionEnding();

  // shipCode of the START record this client received.
  int m_shipCode = 0;
  // This peer's player index.
  int m_ownIndex;
  SequenceEntries m_menuSequence{0, 0, 0, 0};
  SequenceEntries m_eventSequence{-1, -1, -1, -1};
  SequenceEntries m_stateSequence{-1, -1, -1, -1};
  SequenceEntries m_scoreSequence{-1, -1, -1, -1};
  std::array<std::string, kNetMaxPlayers> m_playerNames{"Player0", "Player1", "Player2", "Player3"};
  // The match runs (set by the START handshake).
  bool m_inGame = false;
  // BOAT_STATE goes out on every (interval + 1)-th host update.
  int m_stateInterval = 0;
  int m_stateCounter = 0;
  // Players of the match, from START.
  int m_playerCount = 3;
  // Clients that echoed START (host).
  int m_startAcknowledgements = 0;
  // Receive attempts per in-game update.
  int m_receivesPerUpdate = 60;
  // Records queued by gameplay, oldest at the front.
  std::deque<NetMessage> m_outgoingQueue;
  // playerCount of the last LOBBY that led to the ship choice; viewport count at a rematch.
  int m_lobbyPlayerCount = 0;
  // The client has made its chalices.
  bool m_chalicesSpawned = false;
  // Receive time-outs in microseconds: in the match and the host's menus, and in handshakes and the
  // client's menus.
  float m_gameTimeout = 125.0f;
  float m_lobbyTimeout = 20000.0f;
  // The clock the peer reads its time-outs from.
  Clock m_clock = SteadySeconds;
  // The records of the kinds applied even when older (guardian shots, placed chalices) already applied, so
  // each copy of one applies once.
  NetRecentRecords m_lateRecordsApplied;

 protected:
  // Queues MATCH_WON again every kWinRepeatSeconds while this machine's player has won the match, so a peer
  // that lost both copies still ends it.
  void RepeatOwnWin(double now);
  // Own entries of the event, score and state tables go from "none yet" to 0, never down.
  void StartOwnNumbering();
  // Raises another player's event, score and state entries to at least 0 (its first records of the match
  // count), never lowering them.
  void AcceptFirstRecordsOf(int playerIndex);
  // A LOBBY of this machine's ship choice (the "Menucontroller" PlayersTypeMenu) when it changed or
  // kLobbyRepeatSeconds passed since the last one; the empty record otherwise or outside the ship choice.
  NetMessage TakeOwnLobby(double now, int playerCount);

  // The ship choice of a machine is sent again this often, so a lost LOBBY is mended.
  static constexpr double kLobbyRepeatSeconds = 1.0;

 private:
  double m_lastWinRepeat = -1.0e9;
  double m_lastLobby = -1.0e9;
};
