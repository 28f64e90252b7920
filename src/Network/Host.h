#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Network/BaseNetwork.h"
#include "Network/DatagramEndpoint.h"

// The machine that hosts a LAN game: player 0, the centre of the star. It admits up to three clients during
// the lobby (player indices 1 to 3), relays every client's records to the other clients, starts the match
// with each client and frees the slot of a client that falls silent. Only records from admitted clients'
// full addresses, claiming their own player index, are used; everything else is dropped.
class Host : public BaseNetwork {
 public:
  static constexpr int kMaxClients = 3;
  // One admitted client.
  struct ClientSlot {
    NetAddress address;
    // When it was last heard from (the peer's clock).
    double lastHeard = 0.0;
    // It has answered this match's START.
    bool started = false;
  };

  // A host that talks through endpoint; without one, Open binds a UDP socket to the NetworkManager's host
  // port on every interface.
  explicit Host(std::unique_ptr<DatagramEndpoint> endpoint = nullptr);

  // Makes the socket unless an endpoint was given.
  void Open() override;
  // One step of the phase the host is in: joining, menus, the start handshake or the match.
  void Update() override;
  // Forgets every client and closes the socket.
  void Close() override;

  // The START handshake: START to every client that has not answered yet, then the answers; once all have,
  // the match runs (in game, the chalice total of the player count, the chalices made).
  void StartMatch();
  // Sends message to every admitted client (twice when flagged).
  void SendToClients(const NetMessage& message);

  // Admitted clients.
  int ClientCount() const;
  // Where the outgoing queue goes: each admitted client with its player index.
  std::vector<Destination> ClientDestinations() const;
  // The slot of player index playerIndex (1..3), null when free.
  const ClientSlot* Client(int playerIndex) const;
  // The endpoint, null before Open or after Close.
  DatagramEndpoint* Endpoint() const { return m_endpoint.get(); }

  // The lobby is closed and the game moved on to the menus.
  bool m_started = false;

 private:
  // An index offered to a joining machine that has not acknowledged it yet.
  struct Offer {
    int playerIndex = 0;
    double offeredAt = 0.0;
  };

  void UpdateJoining(double now);
  void UpdateMenus(double now);
  void UpdateMatch(double now);
  // Answers a join request or takes its acknowledgement.
  void HandleJoinRecord(const NetMessage& message, const NetAddress& from, double now);
  // A match record of player playerIndex: relayed to the other clients, its ship made when missing, handled.
  void HandleMatchRecord(const NetMessage& message, int playerIndex);
  // Reads one record from an admitted client (or, while joining, from anybody); its player index in
  // playerIndex (0 when the source is not admitted). The empty record when nothing usable came.
  NetMessage ReceiveRecord(int timeoutMicroseconds, NetAddress& from, int& playerIndex, double now,
                           bool fromAnybody = false);
  // Sends message to every admitted client but player exceptIndex.
  void RelayToOthers(const NetMessage& message, int exceptIndex);
  // The player index of an admitted client's address; 0 when none.
  int IndexOf(const NetAddress& address) const;
  // The lowest player index neither admitted nor offered; 0 when all are taken.
  int FreeIndex() const;
  // Frees the slots of clients not heard from for the liveness time-out, and forgets stale offers.
  void DropSilentClients(double now);
  // A keep-alive to every client every kKeepAliveSeconds.
  void SendKeepAlives(double now);

  std::unique_ptr<DatagramEndpoint> m_endpoint;
  // Slot k is player k + 1.
  std::array<std::optional<ClientSlot>, kMaxClients> m_clients;
  std::map<NetAddress, Offer> m_offers;
  double m_lastKeepAlive = -1.0e9;
};
