/*
 * Keeps the state that every peer needs whatever its role: sequence numbers, the outgoing queue
 * and the timers for repeated records. Outgoing records take their numbers from the peer's own
 * table entry, while incoming ones are checked against the sender's entry, which holds the lowest
 * number still acceptable. Records wait in the queue until FlushOutgoingQueue sends them. Times
 * are passed in as seconds and only compared with earlier ones, so a peer must use one clock
 * throughout.
 */
#include "Network/BaseNetwork.h"

#include <algorithm>
#include <chrono>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Gameplay/GameManager.h"
#include "Menus/PlayersTypeMenu.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetTransport.h"
#include "Network/NetworkManager.h"

namespace {
bool IsPlayerIndex(int index) { return index >= 0 && index < kNetMaxPlayers; }

// Stops at the top because signed overflow is undefined, and a number that wrapped to negative
// would be refused by every receiver.
void Advance(std::int32_t& entry) {
  if (entry < INT32_MAX) ++entry;
}
}  // namespace

BaseNetwork::BaseNetwork(int ownIndex) : m_ownIndex(ownIndex) {}

void BaseNetwork::Reset() {
  m_inGame = false;
  m_stateInterval = 0;
  m_stateCounter = 0;
  m_playerCount = 3;
  m_chalicesSpawned = false;
  NetworkManager::GetInstance().m_chosenLevelIndex = -1;
  m_startAcknowledgements = 0;
  m_outgoingQueue.clear();
  GameManager& match = GameManager::GetInstance();
  match.m_winnerName.clear();
  match.ClearPlayers();
}

// The pointer leads into this object, so changes made through it change the peer's own table.
BaseNetwork::SequenceEntries* BaseNetwork::Table(SequenceTable table) {
  switch (table) {
    case SequenceTable::Menu: return &m_menuSequence;
    case SequenceTable::Event: return &m_eventSequence;
    case SequenceTable::State: return &m_stateSequence;
    case SequenceTable::Score: return &m_scoreSequence;
    case SequenceTable::None: break;
  }
  return nullptr;
}

std::int32_t BaseNetwork::TakeSequence(SequenceTable table) {
  SequenceEntries* entries = Table(table);
  if (!entries || !IsPlayerIndex(m_ownIndex)) return 0;
  const std::int32_t stamped = (*entries)[m_ownIndex];
  Advance((*entries)[m_ownIndex]);
  return stamped;
}

// With an entry of 5, number 4 is refused; 5 passes and makes the entry 6, so a second copy of 5
// fails. Gaps are allowed: 9 then passes, the entry becomes 10, and a late 7 is dropped.
bool BaseNetwork::AcceptSequence(SequenceEntries& entries, int sender, std::int32_t sequence) {
  if (!IsPlayerIndex(sender) || sequence < entries[sender]) return false;
  entries[sender] = sequence;
  Advance(entries[sender]);
  return true;
}

// With an entry of 5, number 3 gives next 4 and changes nothing, while 7 raises the entry to 8.
void BaseNetwork::RaiseWatermark(SequenceEntries& entries, int sender, std::int32_t sequence) {
  if (!IsPlayerIndex(sender)) return;
  std::int32_t next = sequence;
  Advance(next);
  if (next > entries[sender]) entries[sender] = next;
}

void BaseNetwork::FlushOutgoingQueue(DatagramEndpoint& endpoint, const std::vector<Destination>& destinations) {
  while (!m_outgoingQueue.empty()) {
    NetMessage message = m_outgoingQueue.back();
    for (const Destination& destination : destinations) {
      if (message.sender == destination.playerIndex) continue;
      // Stamped inside the loop, so with an entry of 4 and two destinations the first gets 4 and
      // the second 5. Each receiver sees gaps, which AcceptSequence allows.
      if (message.sender == m_ownIndex) message.sequence = TakeSequence(SequenceTable::Score);
      SendNetMessageAsFlagged(endpoint, destination.address, message);
    }
    m_outgoingQueue.pop_back();
  }
}

const std::string& BaseNetwork::PlayerName(int playerIndex) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string none;
  return IsPlayerIndex(playerIndex) ? m_playerNames[playerIndex] : none;
}

double BaseNetwork::SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

NetMessage BaseNetwork::BuildKeepAlive(int ownIndex) {
  NetMessage message;
  message.type = static_cast<std::int32_t>(NetMessageType::JOIN);
  // A fixed 0 instead of TakeSequence, so keep-alives use up no numbers of any table.
  message.sequence = 0;
  message.sender = ownIndex;
  JoinPayload join;
  join.assignedIndex = ownIndex;
  WritePayload(message, join);
  return message;
}

bool BaseNetwork::SessionEnding() { return NetworkManager::GetInstance().IsSessionEndPending(); }

void BaseNetwork::RepeatOwnWin(double now) {
  const GameManager& match = GameManager::GetInstance();
  if (!match.m_matchOver || match.m_winnerName != PlayerName(m_ownIndex)) return;
  // m_lastWinRepeat starts far in the past, so the first call after a win is not held back.
  if (now - m_lastWinRepeat < kWinRepeatSeconds) return;
  m_lastWinRepeat = now;
  NetworkManager::QueueMessage(NetProtocol::BuildMessage(NetMessageType::MATCH_WON, this));
}

void BaseNetwork::StartOwnNumbering() {
  if (!IsPlayerIndex(m_ownIndex)) return;
  AcceptFirstRecordsOf(m_ownIndex);
}

void BaseNetwork::AcceptFirstRecordsOf(int playerIndex) {
  if (!IsPlayerIndex(playerIndex)) return;
  // An entry of -1 becomes 0 and one of 7 stays 7. The menu table is left out because its entries
  // already start at 0.
  for (SequenceEntries* entries : {&m_eventSequence, &m_scoreSequence, &m_stateSequence})
    (*entries)[playerIndex] = std::max((*entries)[playerIndex], 0);
}

NetMessage BaseNetwork::TakeOwnLobby(double now, int playerCount) {
  GameObject* controller = Scene::GetInstance().FindObjectByName("Menucontroller");
  auto* menu = controller ? controller->GetComponent<PlayersTypeMenu>() : nullptr;
  if (!menu || !IsPlayerIndex(m_ownIndex)) return NetMessage::Empty();
  if (!menu->m_changed && now - m_lastLobby < kLobbyRepeatSeconds) return NetMessage::Empty();
  // Cleared only once the record is certain to be built; clearing it before the checks above would
  // lose a change made while the peer has no index.
  menu->m_changed = false;
  m_lastLobby = now;
  const GameManager& match = GameManager::GetInstance();
  const int choice = menu->m_choices[static_cast<size_t>(m_ownIndex)];
  return NetProtocol::BuildLobbyMessage(NetworkManager::GetInstance().m_goToShipChoice, false, choice, playerCount,
                                        match.m_lobbyConfirmed.data(), true, this);
}
