/*
 * Screens one received record and returns a text about the first thing wrong with it, or an empty
 * string. FindFault looks up the kind, tests the header fields, then has CheckPayload read the
 * payload as that kind's struct and test its fields. The tests share one Checker, whose fault
 * text, once set, turns later tests into no-ops, so the order of the calls decides which fault is
 * reported. NetProtocol::HandleMessage logs and drops a record when the text is not empty.
 */
#include "Network/NetMessageValidator.h"

#include <cmath>
#include <cstdint>

#include "Network/NetKindInfo.h"
#include "Network/NetPayloads.h"

namespace {
// Collects the first fault of a record; each check names the field it looks at.
class Checker {
 public:
  // Both ends are allowed: gear 4 against 0..3 yields "gear 4 outside 0..3".
  void Range(const char* field, std::int32_t value, std::int32_t lo, std::int32_t hi) {
    if (m_fault.empty() && (value < lo || value > hi))
      m_fault = std::string(field) + " " + std::to_string(value) + " outside " + std::to_string(lo) + ".." +
                std::to_string(hi);
  }
  void Flag(const char* field, const WireFlag& flag) {
    if (m_fault.empty() && !flag.IsWellFormed())
      m_fault = std::string(field) + " flag holds " + std::to_string(flag.byte);
  }
  // The bounds are inclusive and the defaults allow both signs; callers that need a floor pass lo
  // themselves.
  void Float(const char* field, float value, float lo = -NetMessageValidator::kMaxMagnitude,
             float hi = NetMessageValidator::kMaxMagnitude) {
    // Written so that NaN fails too.
    if (m_fault.empty() && !(std::isfinite(value) && value >= lo && value <= hi))
      m_fault = std::string(field) + " " + std::to_string(value) + " is not a usable number";
  }
  // The three components share one field name, so the text shows the bad value but not its axis.
  void Vector(const char* field, const WireVec3& vector) {
    Float(field, vector.x);
    Float(field, vector.y);
    Float(field, vector.z);
  }
  void Fail(const std::string& fault) {
    if (m_fault.empty()) m_fault = fault;
  }
  const std::string& Fault() const { return m_fault; }

 private:
  // Empty means no fault so far, which is also what lets the next check run.
  std::string m_fault;
};

constexpr float kMax = NetMessageValidator::kMaxMagnitude;
constexpr std::int32_t kLastPlayer = kNetMaxPlayers - 1;

// type must be the message's own kind, since it picks the struct the payload bytes are read as.
// The switch has no default, so a compiler that warns about unhandled enumerators points out a
// kind added without its checks.
void CheckPayload(NetMessageType type, const NetMessage& message, Checker& check) {
  switch (type) {
    case NetMessageType::JOIN:
      check.Range("assignedIndex", ReadPayload<JoinPayload>(message).assignedIndex, 0, kLastPlayer);
      break;
    case NetMessageType::LOBBY: {
      const auto lobby = ReadPayload<LobbyPayload>(message);
      check.Flag("goToShipChoice", lobby.goToShipChoice);
      check.Flag("hostLeft", lobby.hostLeft);
      check.Flag("hasConfirmed", lobby.hasConfirmed);
      // These are tested even when hasConfirmed is clear, so a sender must leave well-formed bytes
      // there.
      for (const WireFlag& confirmed : lobby.confirmed) check.Flag("confirmed", confirmed);
      check.Range("shipChoice", lobby.shipChoice, -1, NetMessageValidator::kShipTypeCount - 1);
      // Clients send -1; the host sends its player count.
      if (lobby.playerCount != -1) check.Range("playerCount", lobby.playerCount, 1, kNetMaxPlayers);
      break;
    }
    case NetMessageType::LEVEL_CURSOR:
      check.Range("levelCursor", ReadPayload<LevelCursorPayload>(message).levelCursor, 0,
                  NetMessageValidator::kLevelCount - 1);
      break;
    case NetMessageType::START: {
      const auto start = ReadPayload<StartPayload>(message);
      check.Flag("inGame", start.inGame);
      check.Range("playerCount", start.playerCount, 1, kNetMaxPlayers);
      check.Range("levelIndex", start.levelIndex, 0, NetMessageValidator::kLevelCount - 1);
      // Exchanging 0 and 2 keeps a code inside 0..4, so the ship type's own range fits the code
      // too.
      check.Range("shipCode", start.shipCode, 0, NetMessageValidator::kShipTypeCount - 1);
      break;
    }
    case NetMessageType::BOAT_STATE: {
      const auto boat = ReadPayload<BoatStatePayload>(message);
      check.Vector("position", boat.position);
      check.Vector("velocity", boat.velocity);
      check.Vector("forward", boat.forward);
      check.Range("gear", boat.gear, 0, NetMessageValidator::kGearCount - 1);
      break;
    }
    case NetMessageType::TORPEDO_STATE: {
      const auto torpedo = ReadPayload<TorpedoStatePayload>(message);
      check.Vector("position", torpedo.position);
      check.Vector("direction", torpedo.direction);
      check.Vector("rotation", torpedo.rotation);
      break;
    }
    case NetMessageType::TORPEDO_EXPLODE:
      check.Flag("timedOut", ReadPayload<TorpedoExplodePayload>(message).timedOut);
      break;
    case NetMessageType::FIRE: {
      const auto fire = ReadPayload<FirePayload>(message);
      // TORPEDO_LAUNCH is the upper bound, so a FireKind numbered above it is refused until this
      // line changes.
      check.Range("kind", fire.kind, 0, static_cast<std::int32_t>(FireKind::TORPEDO_LAUNCH));
      // The digit that ends a turret's name; the other kinds do not read it.
      if (fire.kind == static_cast<std::int32_t>(FireKind::GUARDIAN_SHOT))
        check.Range("guardianIndex", fire.guardianIndex, 0, 9);
      // The floor is 0 instead of the default -kMax, so negative damage is refused.
      check.Float("damage", fire.damage, 0.0f, kMax);
      check.Vector("origin", fire.origin);
      check.Vector("velocity", fire.velocity);
      break;
    }
    case NetMessageType::MORTAR_AIM: {
      const auto aim = ReadPayload<MortarAimPayload>(message);
      check.Flag("aiming", aim.aiming);
      check.Vector("aimPoint", aim.aimPoint);
      // -1 cancels the aim; otherwise a duration.
      check.Float("warningTime", aim.warningTime, -1.0f, kMax);
      // The range above still lets values between -1 and 0 through: -0.5 passes it and fails here,
      // while -2 already failed there and keeps that text.
      if (aim.warningTime < 0.0f && aim.warningTime != -1.0f) check.Fail("warningTime is negative but not -1");
      break;
    }
    case NetMessageType::CHALICE_TAKEN:
      check.Range("chaliceId", ReadPayload<ChaliceTakenPayload>(message).chaliceId, 0,
                  NetMessageValidator::kMaxChaliceId);
      break;
    case NetMessageType::CHALICE_PLACED: {
      const auto placed = ReadPayload<ChalicePlacedPayload>(message);
      check.Range("chaliceId", placed.chaliceId, 0, NetMessageValidator::kMaxChaliceId);
      check.Vector("position", placed.position);
      break;
    }
    case NetMessageType::CHALICE_THRESHOLD: {
      const auto threshold = ReadPayload<ChaliceThresholdPayload>(message);
      check.Flag("belowThreshold", threshold.belowThreshold);
      // -1 names no player; NetScoreHandling::ChaliceThreshold returns early on it.
      check.Range("playerIndex", threshold.playerIndex, -1, kLastPlayer);
      break;
    }
    case NetMessageType::TRIREME_EVENT: {
      const auto trireme = ReadPayload<TriremeEventPayload>(message);
      check.Flag("barrelShot", trireme.barrelShot);
      check.Flag("paddling", trireme.paddling);
      break;
    }
    case NetMessageType::FIREWORK: {
      const auto firework = ReadPayload<FireworkPayload>(message);
      check.Flag("flameOn", firework.flameOn);
      check.Flag("fire", firework.fire);
      // Tested even when fire is 0, so a flame-only record needs finite numbers here too.
      check.Vector("velocity", firework.velocity);
      break;
    }
    case NetMessageType::CHALICE_COUNT:
      check.Range("chaliceCount", ReadPayload<ChaliceCountPayload>(message).chaliceCount, 0,
                  NetMessageValidator::kMaxChaliceCount);
      break;
    case NetMessageType::RAM_DAMAGE: {
      const auto ram = ReadPayload<RamDamagePayload>(message);
      check.Range("targetIndex", ram.targetIndex, 0, kLastPlayer);
      check.Float("damage", ram.damage, 0.0f, kMax);
      break;
    }
    case NetMessageType::HEALTH: {
      const auto health = ReadPayload<HealthPayload>(message);
      check.Float("maxHealth", health.maxHealth, 0.0f, kMax);
      // Unlike maxHealth this may be negative, down to -kMax.
      check.Float("displayedHealth", health.displayedHealth);
      break;
    }
    case NetMessageType::MATCH_WON:
    case NetMessageType::REMATCH:
    case NetMessageType::EMPTY:
      break;
  }
}
}  // namespace

// The header is tested before the payload, so a bad sender is reported ahead of a bad field. The
// lower bound of 0 for kinds that are not anonymous matters later: the sequence rule in
// HandleMessage uses the sender as a table index.
std::string NetMessageValidator::FindFault(const NetMessage& message) {
  const NetKindInfo* kind = FindNetKind(message.type);
  if (!kind) return message.IsEmpty() ? "empty record" : "unknown kind " + std::to_string(message.type.Get());
  Checker check;
  check.Flag("sendTwice", message.sendTwice);
  // Only the join and start handshakes run before a peer has its index.
  check.Range("sender", message.sender, kind->anonymous ? -1 : 0, kLastPlayer);
  // The upper bound is the type's maximum, so only numbers below -1 are refused.
  check.Range("sequence", message.sequence, -1, INT32_MAX);
  CheckPayload(kind->type, message, check);
  if (check.Fault().empty()) return {};
  return std::string(kind->name) + ": " + check.Fault();
}
