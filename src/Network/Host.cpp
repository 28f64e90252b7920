/*
 * Runs the hosting side of a LAN session, with Update stepping it from joining through the menus
 * and the start handshake to the match. m_clients holds the admitted machines and m_offers the
 * indices promised but not yet acknowledged; an address moves from the second to the first when
 * its acknowledgement matches. ReceiveRecord ties each datagram to a player by its source address,
 * and the phase steps relay a client's record to the other clients before handling it here. After
 * each phase step Update drops silent clients and sends keep-alives, so those two duties don't
 * depend on the phase.
 */
#include "Network/Host.h"

#include <algorithm>
#include <string>

#include "Composition/GameObject.h"
#include "Core/Log.h"
#include "Gameplay/GameManager.h"
#include "Network/BoatMovementNetworking.h"
#include "Network/NetDropLog.h"
#include "Network/NetKindInfo.h"
#include "Network/NetMessageValidator.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetTransport.h"
#include "Network/NetworkManager.h"
#include "Network/UdpSocket.h"

namespace {
// Chalices of a match by its number of clients.
int ChaliceTotalFor(int clientCount) {
  // Three chalices plus two for each client, so two clients give 7. The default also serves a
  // match whose clients all fell silent during the start handshake, which begins with 3.
  switch (clientCount) {
    case 1: return 5;
    case 2: return 7;
    case 3: return 9;
    default: return 3;
  }
}

// A ship that will get no more records stops where it is.
void StopShip(const std::string& playerName) {
  // The player, its boat or the component may be absent, for example when a client falls silent
  // before its ship was made; then nothing happens.
  const PlayerInfo* player = GameManager::GetInstance().FindPlayer(playerName);
  auto* mirror = player && player->m_boat ? player->m_boat->GetComponent<BoatMovementNetworking>() : nullptr;
  // Passing the last received forward again keeps the heading, while zero velocity and gear 0 end
  // the coasting.
  if (mirror) mirror->ApplyRemoteState(mirror->m_receivedForward, glm::vec3(0.0f), 0);
}
}  // namespace

// The host is player 0 from the start and needs no handshake for its index.
Host::Host(std::unique_ptr<DatagramEndpoint> endpoint) : BaseNetwork(0), m_endpoint(std::move(endpoint)) {}

void Host::Open() {
  if (m_endpoint) return;
  auto socket = std::make_unique<UdpSocket>();
  const std::uint16_t port = NetworkManager::GetInstance().m_hostPort;
  if (!socket->Open(NetAddress{0, port}, true))
    Log::CoreError("Hosting: port " + std::to_string(port) + " could not be opened; nobody can join");
  m_endpoint = std::move(socket);
}

void Host::Close() {
  for (std::optional<ClientSlot>& slot : m_clients) slot.reset();
  m_offers.clear();
  m_endpoint.reset();
}

int Host::ClientCount() const {
  return static_cast<int>(std::count_if(m_clients.begin(), m_clients.end(), [](const auto& slot) { return slot.has_value(); }));
}

std::vector<BaseNetwork::Destination> Host::ClientDestinations() const {
  std::vector<Destination> destinations;
  for (int k = 0; k < kMaxClients; ++k)
    if (m_clients[k]) destinations.push_back({m_clients[k]->address, k + 1});
  return destinations;
}

const Host::ClientSlot* Host::Client(int playerIndex) const {
  if (playerIndex < 1 || playerIndex > kMaxClients) return nullptr;
  const std::optional<ClientSlot>& slot = m_clients[playerIndex - 1];
  return slot ? &*slot : nullptr;
}

// Returns the slot number plus one, so 0 is free to mean "not admitted"; no client can have it, as
// it is the host's own index.
int Host::IndexOf(const NetAddress& address) const {
  for (int k = 0; k < kMaxClients; ++k)
    if (m_clients[k] && m_clients[k]->address == address) return k + 1;
  return 0;
}

// Offered indices count as taken, so two machines joining at once can't be promised the same one.
// With player 1 admitted and index 2 on offer, the result is 3.
int Host::FreeIndex() const {
  for (int index = 1; index <= kMaxClients; ++index) {
    const bool offered = std::any_of(m_offers.begin(), m_offers.end(),
                                     [index](const auto& offer) { return offer.second.playerIndex == index; });
    if (!m_clients[index - 1] && !offered) return index;
  }
  return 0;
}

void Host::SendToClients(const NetMessage& message) {
  if (!m_endpoint || message.IsEmpty()) return;
  for (const Destination& destination : ClientDestinations())
    SendNetMessageAsFlagged(*m_endpoint, destination.address, message);
}

// Unlike SendToClients this expects an endpoint; the callers run inside Update, which has checked
// for one.
void Host::RelayToOthers(const NetMessage& message, int exceptIndex) {
  for (const Destination& destination : ClientDestinations())
    if (destination.playerIndex != exceptIndex) SendNetMessageAsFlagged(*m_endpoint, destination.address, message);
}

// Works out who sent a record from its address and then checks that the record claims the same
// player. With fromAnybody set, a record from an address not admitted comes back unchecked with
// playerIndex 0, and the caller must judge it.
NetMessage Host::ReceiveRecord(int timeoutMicroseconds, NetAddress& from, int& playerIndex, double now,
                               bool fromAnybody) {
  playerIndex = 0;
  const NetSourceFilter admitted = [this](const NetAddress& source) { return IndexOf(source) != 0; };
  NetMessage message = ReceiveNetMessage(*m_endpoint, from, timeoutMicroseconds,
                                         fromAnybody ? NetSourceFilter() : admitted);
  if (message.IsEmpty()) return message;
  playerIndex = IndexOf(from);
  if (playerIndex == 0) return message;
  // Renewed before the claimed sender is checked, so a record dropped below still counts as a sign
  // of life from that address.
  m_clients[playerIndex - 1]->lastHeard = now;
  // A client speaks for itself only (a join request and a START echo may carry no index).
  const bool anonymous = message.sender == -1 && FindNetKind(message.type)->anonymous;
  if (message.sender != playerIndex && !anonymous) {
    NetDropLog::Report(from, "player " + std::to_string(playerIndex) + " claims to be player " +
                                 std::to_string(message.sender.Get()));
    return NetMessage::Empty();
  }
  return message;
}

void Host::Update() {
  if (!m_endpoint) return;
  const double now = m_clock();
  if (!m_started)
    UpdateJoining(now);
  else if (GameManager::GetInstance().m_inMenus)
    UpdateMenus(now);
  else if (m_inGame)
    UpdateMatch(now);
  else
    StartMatch();
  if (SessionEnding() || !m_endpoint) return;
  // Runs after the phase step, so records that were waiting have renewed lastHeard before silence
  // is judged.
  DropSilentClients(now);
  SendKeepAlives(now);
}

void Host::UpdateJoining(double now) {
  for (int attempt = 0; attempt < kMenuReceivesPerUpdate; ++attempt) {
    NetAddress from;
    int playerIndex = 0;
    const NetMessage message = ReceiveRecord(static_cast<int>(m_gameTimeout), from, playerIndex, now, true);
    if (message.IsEmpty()) break;
    // Includes the acknowledgements and keep-alives of joining clients; HandleJoinRecord tells
    // them apart by sender.
    if (message.Kind() == NetMessageType::JOIN) {
      HandleJoinRecord(message, from, now);
    } else if (playerIndex == 0) {
      NetDropLog::Report(from, "not a join request, from a machine that has not joined");
    }
  }
  NetworkManager& network = NetworkManager::GetInstance();
  // The request stays set while nobody has joined and takes effect in the first step that finds a
  // client.
  if (network.m_hostStartRequest && ClientCount() >= 1) {
    network.m_hostStartRequest = false;
    m_started = true;
    // A machine that was offered an index but never acknowledged it is left out: from here on,
    // records are read from admitted addresses only.
    m_offers.clear();
    // The added one is the host.
    m_lobbyPlayerCount = ClientCount() + 1;
    StartOwnNumbering();
    Log::CoreInfo("Hosting: the lobby is closed with " + std::to_string(ClientCount()) + " client(s)");
  }
}

// Sorts a join record by what is known of its address: admitted, offered an index, or new. Sender
// -1 marks a request and gets a reply; any other sender is an acknowledgement and gets none.
void Host::HandleJoinRecord(const NetMessage& message, const NetAddress& from, double now) {
  const int admittedIndex = IndexOf(from);
  const auto reply = [&](int index) {
    // The copy keeps the request's sequence and sender -1, which the client compares to recognise
    // its reply.
    NetMessage answer = message;
    JoinPayload join;
    join.assignedIndex = index;
    WritePayload(answer, join);
    SendNetMessage(*m_endpoint, from, answer);
  };
  // A record that names its sender is a keep-alive here, and ReceiveRecord has already noted the
  // time.
  if (admittedIndex != 0) {
    // An admitted machine asking again lost our answer: the same index, never a new one.
    if (message.sender == -1) reply(admittedIndex);
    return;
  }
  const auto offer = m_offers.find(from);
  if (message.sender == -1) {
    if (offer != m_offers.end()) {
      // The earlier reply may have been lost, so the same index goes out again. offeredAt stays as
      // it was, so repeated requests don't prolong an offer.
      reply(offer->second.playerIndex);
      return;
    }
    const int index = FreeIndex();
    if (index == 0) {
      NetDropLog::Report(from, "join request, but the game is full");
      return;
    }
    m_offers[from] = Offer{index, now};
    reply(index);
    return;
  }
  // The acknowledgement (or a keep-alive after a lost one) carries the index it was given.
  const int acknowledged = ReadPayload<JoinPayload>(message).assignedIndex;
  // The address, the sender and the payload must all agree with the offer. FreeIndex made the
  // offered index, so it lies in 1..3 and the slot number below is in range.
  if (offer == m_offers.end() || offer->second.playerIndex != message.sender ||
      acknowledged != offer->second.playerIndex) {
    NetDropLog::Report(from, "join acknowledgement without a matching offer");
    return;
  }
  m_clients[acknowledged - 1] = ClientSlot{from, now, false};
  m_offers.erase(offer);
  Log::CoreInfo("Hosting: player " + std::to_string(acknowledged) + " joined from " + from.ToString());
}

void Host::UpdateMenus(double now) {
  // Between matches: every client answers the next START anew.
  for (std::optional<ClientSlot>& slot : m_clients)
    if (slot) slot->started = false;
  for (int attempt = 0; attempt < kMenuReceivesPerUpdate && !SessionEnding(); ++attempt) {
    NetAddress from;
    int playerIndex = 0;
    const NetMessage message = ReceiveRecord(static_cast<int>(m_gameTimeout), from, playerIndex, now);
    if (message.IsEmpty()) break;
    if (message.Kind() == NetMessageType::JOIN) continue;  // a sign of life; the lobby is closed
    if (message.Kind() != NetMessageType::LOBBY) {
      NetDropLog::Report(from, std::string(FindNetKind(message.type)->name) + " is not taken in the menus");
      continue;
    }
    // Passed on as received, still under the client's own index, because the clients hear only
    // from the host.
    RelayToOthers(message, playerIndex);
    NetProtocol::HandleMessage(message, *this);
  }
  if (SessionEnding()) return;
  // The count includes the host. SendToClients ignores an empty record, so no test is needed here.
  SendToClients(TakeOwnLobby(now, ClientCount() + 1));
}

void Host::UpdateMatch(double now) {
  // The counter is compared before it is raised, so the state goes out on every (m_stateInterval +
  // 1)th step: with an interval of 2 it runs 0, 1, 2 and the third step sends. The outgoing queue
  // leaves at the same pace, while receiving goes on in every step.
  if (m_stateCounter >= m_stateInterval) {
    m_stateCounter = 0;
    SendToClients(NetProtocol::BuildBoatStateMessage(this));
    FlushOutgoingQueue(*m_endpoint, ClientDestinations());
  } else {
    ++m_stateCounter;
  }
  // Handling a record can end the session or the match, so both are checked again before each
  // read.
  for (int attempt = 0; attempt < m_receivesPerUpdate && !SessionEnding() && m_inGame; ++attempt) {
    NetAddress from;
    int playerIndex = 0;
    const NetMessage message = ReceiveRecord(static_cast<int>(m_gameTimeout), from, playerIndex, now);
    if (message.IsEmpty()) break;
    HandleMatchRecord(message, playerIndex);
  }
  if (!SessionEnding()) RepeatOwnWin(now);
}

void Host::HandleMatchRecord(const NetMessage& message, int playerIndex) {
  const NetMessageType kind = message.Kind();
  // Keep-alives and repeated START echoes are expected during a match and pass without a log
  // entry; their arrival has already been noted.
  if (kind == NetMessageType::START || kind == NetMessageType::JOIN) return;
  if (kind == NetMessageType::LOBBY || kind == NetMessageType::LEVEL_CURSOR || kind == NetMessageType::REMATCH) {
    // Menu records have no place in the match, and only the host starts a rematch.
    NetDropLog::Report(PlayerName(playerIndex), std::string(FindNetKind(message.type)->name) + " from a client during the match");
    return;
  }
  RelayToOthers(message, playerIndex);
  if (!GameManager::GetInstance().FindPlayer(PlayerName(playerIndex)))
    NetworkManager::GetInstance().SpawnRemotePlayer(playerIndex);
  NetProtocol::HandleMessage(message, *this);
}

// Called once per Update until every client has answered. Answers are read before START is sent,
// so a client whose echo is already waiting isn't sent another.
void Host::StartMatch() {
  NetworkManager& network = NetworkManager::GetInstance();
  const int level = network.m_chosenLevelIndex;
  // The level index goes into the START payload, so nothing is read or sent until it is within 0
  // to kLevelCount - 1.
  if (level < 0 || level >= NetMessageValidator::kLevelCount) return;
  const double now = m_clock();
  for (int attempt = 0; attempt < kMenuReceivesPerUpdate && !SessionEnding(); ++attempt) {
    NetAddress from;
    int playerIndex = 0;
    const NetMessage message = ReceiveRecord(static_cast<int>(m_gameTimeout), from, playerIndex, now);
    if (message.IsEmpty()) break;
    // Only admitted addresses are read here, so playerIndex is 1 to 3 and its slot is filled.
    ClientSlot& slot = *m_clients[playerIndex - 1];
    const NetMessageType kind = message.Kind();
    if (!slot.started && (kind == NetMessageType::START || kind == NetMessageType::BOAT_STATE)) {
      // The echo, or (when the echo was lost) the client already playing.
      slot.started = true;
      ++m_startAcknowledgements;
      AcceptFirstRecordsOf(playerIndex);
    }
    // A client that has answered may already be playing while others are still loading, so its
    // records are relayed and handled now. The START echo itself goes in too and is ignored there.
    if (slot.started) HandleMatchRecord(message, playerIndex);
  }
  if (SessionEnding()) return;
  // START is repeated in each step to those that haven't answered, which makes up for a lost START
  // or a lost echo.
  for (int k = 0; k < kMaxClients; ++k) {
    if (!m_clients[k] || m_clients[k]->started) continue;
    NetMessage start;
    start.type = static_cast<std::int32_t>(NetMessageType::START);
    start.sequence = 0;
    start.sender = -1;
    StartPayload payload;
    payload.inGame = true;
    payload.playerCount = ClientCount() + 1;
    payload.levelIndex = level;
    // Slot k belongs to player k + 1, and the ship types are indexed by player, with the host at
    // 0.
    payload.shipCode = ExchangeShipCode(network.m_shipTypes[static_cast<size_t>(k + 1)]);
    WritePayload(start, payload);
    SendNetMessage(*m_endpoint, m_clients[k]->address, start);
  }
  if (SessionEnding()) return;
  // An empty slot counts as answered, so a client dropped for silence during the handshake can't
  // hold up the others.
  const bool everyoneStarted =
      std::all_of(m_clients.begin(), m_clients.end(), [](const auto& slot) { return !slot || slot->started; });
  if (!everyoneStarted) return;
  // From the next Update on, this flag leads to UpdateMatch instead of back here.
  m_inGame = true;
  GameManager::GetInstance().m_totalChalices = ChaliceTotalFor(ClientCount());
  network.SpawnChalices();
  Log::CoreInfo("Hosting: the match starts with " + std::to_string(ClientCount()) + " client(s)");
}

void Host::DropSilentClients(double now) {
  for (auto offer = m_offers.begin(); offer != m_offers.end();) {
    // Counted from the first reply, so the index of a machine that never acknowledged becomes free
    // for another.
    if (now - offer->second.offeredAt > kLivenessTimeoutSeconds)
      offer = m_offers.erase(offer);
    else
      ++offer;
  }
  for (int k = 0; k < kMaxClients; ++k) {
    if (!m_clients[k] || now - m_clients[k]->lastHeard <= kLivenessTimeoutSeconds) continue;
    Log::CoreWarn("Hosting: player " + std::to_string(k + 1) + " at " + m_clients[k]->address.ToString() +
                  " has not been heard from for " + std::to_string(static_cast<int>(kLivenessTimeoutSeconds)) +
                  " seconds; its place is free");
    // Once the slot is empty its address is no longer admitted. The place can be taken again only
    // while the lobby is open, since later phases don't read from unknown addresses.
    m_clients[k].reset();
    StopShip(PlayerName(k + 1));
  }
}

void Host::SendKeepAlives(double now) {
  // m_lastKeepAlive starts far in the past, so the first call doesn't wait out an interval.
  // Clients get keep-alives in every phase, since otherwise a quiet lobby or menu would look to
  // them like a lost host.
  if (now - m_lastKeepAlive < kKeepAliveSeconds) return;
  m_lastKeepAlive = now;
  SendToClients(BuildKeepAlive(m_ownIndex));
}
