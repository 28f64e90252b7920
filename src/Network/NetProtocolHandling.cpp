#include <string>

#include "Network/BaseNetwork.h"
#include "Network/NetDropLog.h"
#include "Network/NetEventHandling.h"
#include "Network/NetKindInfo.h"
#include "Network/NetMenuHandling.h"
#include "Network/NetMessageValidator.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetScoreHandling.h"
#include "Network/RemoteSender.h"

namespace {
using Type = NetMessageType;

// JOIN, LOBBY, LEVEL_CURSOR and START belong to the lobby and the menus; every later kind to the match.
bool IsMatchKind(Type type) { return static_cast<std::int32_t>(type) > static_cast<std::int32_t>(Type::START); }

bool IsAppliedWhenOlder(const NetMessage& message) {
  if (message.Kind() == Type::CHALICE_PLACED) return true;
  return message.Kind() == Type::FIRE &&
         ReadPayload<FirePayload>(message).kind == static_cast<std::int32_t>(FireKind::GUARDIAN_SHOT);
}

// The kind's sequence rule; true when the record is to be applied. BOAT_STATE applies its own.
bool PassesSequenceRule(const NetMessage& message, const NetKindInfo& kind, BaseNetwork& peer) {
  switch (kind.type) {
    case Type::JOIN:
    case Type::START:
    case Type::BOAT_STATE:
    case Type::MATCH_WON:
    case Type::REMATCH:
    case Type::CHALICE_THRESHOLD:
      return true;
    default:
      break;
  }
  BaseNetwork::SequenceEntries* table = peer.Table(kind.stamp);
  if (!table) return true;
  if (kind.type == Type::HEALTH) return message.sequence >= (*table)[static_cast<size_t>(message.sender.Get())];
  if (IsAppliedWhenOlder(message)) {
    // A late record still counts, but a copy of one already applied does not, and the watermark never drops.
    if (!peer.m_lateRecordsApplied.Remember(message.type, message.sender, message.sequence)) return false;
    BaseNetwork::RaiseWatermark(*table, message.sender, message.sequence);
    return true;
  }
  return BaseNetwork::AcceptSequence(*table, message.sender, message.sequence);
}

// The reason a record is not for this machine now; empty when it is.
std::string WhyNotNow(const NetMessage& message, const NetKindInfo& kind, const BaseNetwork& peer) {
  if (!kind.anonymous && message.sender == peer.m_ownIndex) return "it carries this machine's own player index";
  const bool matchKind = IsMatchKind(kind.type);
  if (matchKind && !peer.m_inGame) return "no match is running";
  if (!matchKind && peer.m_inGame && kind.type != Type::START) return "a menu record during the match";
  return {};
}

void Apply(const NetMessage& message, BaseNetwork& peer) {
  switch (message.Kind()) {
    case Type::JOIN: NetMenuHandling::Join(message, peer); break;
    case Type::LOBBY: NetMenuHandling::Lobby(message, peer); break;
    case Type::LEVEL_CURSOR: NetMenuHandling::LevelCursor(message, peer); break;
    case Type::START: NetMenuHandling::Start(message, peer); break;
    case Type::BOAT_STATE: NetProtocol::ApplyBoatState(message, peer); break;
    case Type::TORPEDO_STATE: NetEventHandling::TorpedoState(message, peer); break;
    case Type::TORPEDO_EXPLODE: NetEventHandling::TorpedoExplode(message, peer); break;
    case Type::FIRE: NetEventHandling::Fire(message, peer); break;
    case Type::MORTAR_AIM: NetEventHandling::MortarAim(message, peer); break;
    case Type::CHALICE_TAKEN: NetScoreHandling::ChaliceTaken(message, peer); break;
    case Type::CHALICE_PLACED: NetScoreHandling::ChalicePlaced(message, peer); break;
    case Type::MATCH_WON: NetScoreHandling::MatchWon(message, peer); break;
    case Type::REMATCH: NetMenuHandling::Rematch(message, peer); break;
    case Type::CHALICE_THRESHOLD: NetScoreHandling::ChaliceThreshold(message, peer); break;
    case Type::TRIREME_EVENT: NetEventHandling::TriremeEvent(message, peer); break;
    case Type::FIREWORK: NetEventHandling::Firework(message, peer); break;
    case Type::CHALICE_COUNT: NetScoreHandling::ChaliceCount(message, peer); break;
    case Type::RAM_DAMAGE: NetEventHandling::RamDamage(message, peer); break;
    case Type::HEALTH: NetScoreHandling::Health(message, peer); break;
    case Type::EMPTY: break;
  }
}
}  // namespace

void NetProtocol::HandleMessage(const NetMessage& message, BaseNetwork& peer) {
  if (message.IsEmpty()) return;
  // The receive path checks every record already; a record that reaches here any other way is checked too.
  const std::string fault = NetMessageValidator::FindFault(message);
  if (!fault.empty()) {
    NetDropLog::Report("a received record", fault);
    return;
  }
  const NetKindInfo& kind = *FindNetKind(message.type);
  const std::string notNow = WhyNotNow(message, kind, peer);
  if (!notNow.empty()) {
    RemoteSender::Ignore(message, notNow);
    return;
  }
  if (!PassesSequenceRule(message, kind, peer)) return;  // an older record or a copy: routine
  Apply(message, peer);
}
