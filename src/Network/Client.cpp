/*
 * Runs the joining machine's side of a LAN session as a state machine that Update steps. The phase
 * steps read through ReceiveFromHost, which takes only datagrams from the host's address and
 * renews the liveness time, and they write through SendToHost. Joining sets m_connected, the menu
 * step ends when a START shows up, the waiting step echoes a START and loads the level, and the
 * match step exchanges game records. Since m_connected, m_inMenus and m_inGame pick the phase, a
 * step that fails leaves its phase unchanged and is tried again on a later Update. Open must come
 * first, because it finds the host's address.
 */
#include "Network/Client.h"

#include <string>

#include "Core/GameStateManager.h"
#include "Core/Level.h"
#include "Core/Log.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Window.h"
#include "Menus/LevelSelection.h"
#include "Network/NetDropLog.h"
#include "Network/NetKindInfo.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetTransport.h"
#include "Network/NetworkManager.h"
#include "Network/UdpSocket.h"

namespace {
bool IsMenuKind(NetMessageType kind) { return kind == NetMessageType::LOBBY || kind == NetMessageType::LEVEL_CURSOR; }
}  // namespace

// The index -1 stands until UpdateJoining takes the one the host assigns.
Client::Client(std::unique_ptr<DatagramEndpoint> endpoint) : BaseNetwork(-1), m_endpoint(std::move(endpoint)) {}

void Client::Open() {
  const NetworkManager& network = NetworkManager::GetInstance();
  const std::optional<NetAddress> host = NetAddress::Parse(network.m_ipText, network.m_hostPort);
  m_hostAddressValid = host.has_value();
  if (!host) {
    Log::CoreError("Joining: \"" + network.m_ipText + "\" is not an IPv4 address");
    return;
  }
  // Stored before the test for an existing endpoint, so a client that was given its endpoint also
  // learns where the host is.
  m_hostAddress = *host;
  if (m_endpoint) return;
  auto socket = std::make_unique<UdpSocket>();
  if (!socket->Open(NetAddress{0, 0}, false)) Log::CoreError("Joining: no socket could be opened");
  m_endpoint = std::move(socket);
}

void Client::Close() { m_endpoint.reset(); }

bool Client::SendToHost(const NetMessage& message) {
  return SendNetMessageAsFlagged(*m_endpoint, m_hostAddress, message);
}

NetMessage Client::ReceiveFromHost(int timeoutMicroseconds, double now) {
  NetAddress from;
  const NetSourceFilter fromHost = [this](const NetAddress& source) { return source == m_hostAddress; };
  NetMessage message = ReceiveNetMessage(*m_endpoint, from, timeoutMicroseconds, fromHost);
  if (message.IsEmpty()) return message;
  // Renewed before the sender is checked: even a record dropped below shows that the host is
  // alive. The receive loops can't tell that drop from a time-out, as both give the empty record,
  // and they stop for this Update on either.
  m_lastHeard = now;
  // Our own records never come back; one that claims to be ours is not the host's to send.
  if (m_connected && message.sender == m_ownIndex) {
    NetDropLog::Report(from, "a record in this machine's own name");
    return NetMessage::Empty();
  }
  return message;
}

void Client::Update() {
  if (!m_endpoint || !m_hostAddressValid) return;
  const double now = m_clock();
  if (!m_connected) {
    UpdateJoining(now);
    return;
  }
  // Tested before this step reads anything, so only records taken by earlier Updates count.
  // UpdateJoining sets m_lastHeard when it connects, which gives a new connection the full
  // time-out.
  if (now - m_lastHeard > kLivenessTimeoutSeconds) {
    Log::CoreWarn("Joined game: the host at " + m_hostAddress.ToString() + " has not been heard from for " +
                  std::to_string(static_cast<int>(kLivenessTimeoutSeconds)) + " seconds");
    NetworkManager::GetInstance().EndSession(NetworkManager::kMainMenu, "The connection to the host was lost");
    return;
  }
  if (GameManager::GetInstance().m_inMenus)
    UpdateMenus(now);
  else if (m_inGame)
    UpdateMatch(now);
  else
    UpdateWaiting();
  // The phase step may have ended the session or closed the endpoint, and SendToHost needs one.
  if (SessionEnding() || !m_endpoint) return;
  if (now - m_lastKeepAlive >= kKeepAliveSeconds) {
    m_lastKeepAlive = now;
    SendToHost(BuildKeepAlive(m_ownIndex));
  }
}

// One request and one wait for the reply per Update, repeated until a usable reply comes.
// Repeating does no harm, because the host answers the same address with the index it already
// offered.
void Client::UpdateJoining(double now) {
  NetMessage request;
  request.type = static_cast<std::int32_t>(NetMessageType::JOIN);
  request.sequence = 0;
  request.sender = -1;
  if (!SendToHost(request)) return;
  const NetMessage reply = ReceiveFromHost(static_cast<int>(m_lobbyTimeout), now);
  // The host answers with a copy of the request and changes only the payload, so a true reply
  // still has sender -1 and the request's sequence. A keep-alive, which carries its sender's
  // index, is passed over here.
  if (reply.Kind() != NetMessageType::JOIN || reply.sender != -1 || reply.sequence != request.sequence) return;
  const int assigned = ReadPayload<JoinPayload>(reply).assignedIndex;
  // Index 0 is the host itself, so a client's index starts at 1.
  if (assigned < 1 || assigned >= kNetMaxPlayers) {
    NetDropLog::Report(m_hostAddress, "join reply with player index " + std::to_string(assigned));
    return;
  }
  m_ownIndex = assigned;
  // The acknowledgement names the index it took, so the host cannot mistake it for another request.
  if (!SendToHost(BuildKeepAlive(m_ownIndex))) return;
  // Set without waiting for the host to confirm. If the acknowledgement is lost on the way, the
  // next keep-alive carries the same index and completes the admission on the host's side.
  m_connected = true;
  m_lastHeard = now;
  m_lastKeepAlive = now;
  StartOwnNumbering();
  Log::CoreInfo("Joined the game at " + m_hostAddress.ToString() + " as player " + std::to_string(m_ownIndex));
}

// Handles a bounded number of host records, then sends this machine's own lobby record if there is
// one to send. A START ends the step at once, before that record is built.
void Client::UpdateMenus(double now) {
  for (int attempt = 0; attempt < kMenuReceivesPerUpdate && !SessionEnding(); ++attempt) {
    const NetMessage message = ReceiveFromHost(static_cast<int>(m_gameTimeout), now);
    if (message.IsEmpty()) break;
    const NetMessageType kind = message.Kind();
    if (kind == NetMessageType::START) {
      // The match is chosen: the START itself is taken in the wait, as the host repeats it until answered.
      GameManager::GetInstance().m_inMenus = false;
      Window::GetInstance().SetSingleViewport("Player0");
      return;
    }
    if (IsMenuKind(kind)) NetProtocol::HandleMessage(message, *this);
  }
  if (SessionEnding()) return;
  const NetMessage lobby = TakeOwnLobby(now, -1);
  if (!lobby.IsEmpty()) SendToHost(lobby);
}

// Skips everything but a START. Taking one means handling it, echoing it, and only then replacing
// the players and loading the level; each way out after the START ends the step.
void Client::UpdateWaiting() {
  const double now = m_clock();
  for (int attempt = 0; attempt < kMenuReceivesPerUpdate; ++attempt) {
    const NetMessage message = ReceiveFromHost(static_cast<int>(m_gameTimeout), now);
    if (message.IsEmpty()) return;
    if (message.Kind() != NetMessageType::START) continue;
    NetProtocol::HandleMessage(message, *this);
    NetMessage echo = message;
    // The rest of the START goes back as it came, including sender -1, which the host accepts from
    // an admitted address for this kind.
    echo.sequence = 0;
    if (!SendToHost(echo)) {
      // Without an echo the host doesn't count this client as started, so the client stays in the
      // waiting phase and takes the START when it is repeated.
      m_inGame = false;
      return;
    }
    AcceptFirstRecordsOf(0);
    GameManager::GetInstance().ClearPlayers();
    NetworkManager& network = NetworkManager::GetInstance();
    // m_ownIndex is -1 before a join, so the range is checked before it becomes an array index.
    if (m_ownIndex >= 0 && m_ownIndex < kNetMaxPlayers)
      network.m_shipTypes[static_cast<size_t>(m_ownIndex)] = ExchangeShipCode(m_shipCode);
    const char* scene = LevelSelection::LevelScene(network.m_chosenLevelIndex);
    if (!scene) {
      Log::CoreError("Joined game: the host started level " + std::to_string(network.m_chosenLevelIndex) +
                     ", which is not one of the six");
      m_inGame = false;
      return;
    }
    GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(scene));
    return;
  }
}

void Client::UpdateMatch(double now) {
  NetworkManager& network = NetworkManager::GetInstance();
  if (!m_chalicesSpawned) {
    network.SpawnChalices();
    m_chalicesSpawned = true;
  }
  const NetMessage state = NetProtocol::BuildBoatStateMessage(this);
  // A failed send skips the rest of this step, receiving included; an empty state is no failure
  // and just isn't sent.
  if (!state.IsEmpty() && !SendToHost(state)) return;
  FlushOutgoingQueue(*m_endpoint, {Destination{m_hostAddress, 0}});
  for (int attempt = 0; attempt < m_receivesPerUpdate && !SessionEnding() && m_inGame; ++attempt) {
    const NetMessage message = ReceiveFromHost(static_cast<int>(m_gameTimeout), now);
    if (message.IsEmpty()) break;
    const NetMessageType kind = message.Kind();
    // A START can still arrive here when the echo was lost. It needs no second answer, since the
    // host also takes this client's ship state as one. Both kinds have already renewed
    // m_lastHeard.
    if (kind == NetMessageType::START || kind == NetMessageType::JOIN) continue;
    // Only player 0, the host, may call a rematch, and a match record must name its player,
    // because the sender picks the ship below.
    if (IsMenuKind(kind) || message.sender < 0 || (kind == NetMessageType::REMATCH && message.sender != 0)) {
      NetDropLog::Report(m_hostAddress, "not a match record");
      continue;
    }
    // The ship is made on the first record from its player, before that record is handled.
    if (!GameManager::GetInstance().FindPlayer(PlayerName(message.sender))) network.SpawnRemotePlayer(message.sender);
    NetProtocol::HandleMessage(message, *this);
  }
  if (!SessionEnding()) RepeatOwnWin(now);
}
