#pragma once

#include <memory>

#include "Network/BaseNetwork.h"
#include "Network/DatagramEndpoint.h"

// A machine that joins a LAN game: it asks the host for a player index, follows the host through the menus,
// answers its START and plays the match, sending its ship's state to the host and taking every other
// player's records from it. Only datagrams from the host's address are read. A host not heard from for the
// liveness time-out ends the session in the main menu with a notice.
class Client : public BaseNetwork {
 public:
  // A client that talks through endpoint; without one, Open makes a UDP socket on a port the system picks.
  explicit Client(std::unique_ptr<DatagramEndpoint> endpoint = nullptr);

  // The host's address from the NetworkManager's IP text and host port; the socket unless an endpoint was
  // given. A text that is no IPv4 address is logged and the client never sends.
  void Open() override;
  // One step of the phase the client is in: joining, menus, waiting for the start or the match.
  void Update() override;
  // Closes the socket.
  void Close() override;

  // The endpoint, null before Open or after Close.
  DatagramEndpoint* Endpoint() const { return m_endpoint.get(); }
  // Where the host is; valid once Open found an address.
  const NetAddress& HostAddress() const { return m_hostAddress; }

  // The join handshake completed.
  bool m_connected = false;

 private:
  void UpdateJoining(double now);
  void UpdateMenus(double now);
  void UpdateWaiting();
  void UpdateMatch(double now);
  // Reads one record from the host; the empty record when nothing usable came.
  NetMessage ReceiveFromHost(int timeoutMicroseconds, double now);
  bool SendToHost(const NetMessage& message);

  std::unique_ptr<DatagramEndpoint> m_endpoint;
  NetAddress m_hostAddress;
  bool m_hostAddressValid = false;
  double m_lastHeard = 0.0;
  double m_lastKeepAlive = -1.0e9;
};
