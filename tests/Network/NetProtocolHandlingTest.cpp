/*
 * Hands single records to NetProtocol::HandleMessage and checks their effect on ships, chalices,
 * menus, scenes and the peer's sequence tables. EnterMatch or StartPeer sets up the local machine,
 * SpawnRemote adds the ship of a sender, Record builds a message with a chosen sender and
 * sequence, and Handle applies it. Much of the state lives in singletons, so the order of the
 * steps within a test matters, and a requested scene stays pending until GameStateManager::Update.
 * Expected results depend on the sender, the phase and whether the sequence is new.
 */
#include "Network/NetProtocol.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Composition/Transform.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/Deathable.h"
#include "Gameplay/FastShip.h"
#include "Gameplay/Frigate.h"
#include "Gameplay/Galleon.h"
#include "Gameplay/Junk.h"
#include "Gameplay/TorpedoMovement.h"
#include "Graphics/ParticleSystem.h"
#include "Graphics/Renderer.h"
#include "Menus/PlayersTypeMenu.h"
#include "Model/Model.h"
#include "Network/NetPayloads.h"
#include "Physics/RigidBody/RigidBody.h"
#include "support/NetworkMatchFixture.h"
#include "support/VectorExpect.h"

namespace {
using NetProtocolHandlingTest = NetworkMatchTest;
using Type = NetMessageType;

// Goes straight to the handler, with no transport and no spawning of a missing ship in between. A
// test that needs the sender's ship must call SpawnRemote first.
void Handle(const NetMessage& message, BaseNetwork& peer) { NetProtocol::HandleMessage(message, peer); }

BoatStatePayload StateAt(const glm::vec3& position) {
  BoatStatePayload state;
  state.position = position;
  state.velocity = glm::vec3(0.0f);
  state.forward = glm::vec3(1.0f, 0.0f, 0.0f);
  state.gear = 1;
  return state;
}

// The guardian index matters for GUARDIAN_SHOT; the other kinds can leave it at 0.
FirePayload Shot(FireKind kind, int guardianIndex = 0) {
  FirePayload fire;
  fire.kind = static_cast<std::int32_t>(kind);
  fire.guardianIndex = guardianIndex;
  fire.damage = 60.0f;
  fire.origin = glm::vec3(0.0f, 5.0f, 0.0f);
  fire.velocity = glm::vec3(0.0f, 20.0f, 30.0f);
  return fire;
}

RamDamagePayload Ram(int target, float damage) {
  RamDamagePayload ram;
  ram.targetIndex = target;
  ram.damage = damage;
  return ram;
}

// Nothing is checked on the way, so the player and its ship must exist: call it after EnterMatch
// with the same index.
BoatStats& OwnStats(int ownIndex) {
  return *GameManager::GetInstance().FindPlayer("Player" + std::to_string(ownIndex))->m_boat->GetComponent<BoatStats>();
}

// Gives an empty string when the object or its render entry is missing, so a comparison with a
// shader name fails instead of crashing.
std::string ShaderOf(const std::string& objectName) {
  GameObject* object = Scene::GetInstance().FindObjectByName(objectName);
  const RenderEntry* entry = object ? Renderer::GetInstance().FindEntry(object->GetComponent<Model>()) : nullptr;
  return entry ? entry->settings.shaderName : "";
}

TEST_F(NetProtocolHandlingTest, AShipStateOlderThanTheLastOneOrReceivedAgainChangesNothing) {
  TestPeer& peer = EnterMatch(1);
  GameObject* ship = SpawnRemote(2, 0);
  ASSERT_NE(ship, nullptr);
  struct Case {
    const char* name;
    int sequence;
    glm::vec3 sent;
    glm::vec3 expected;
  };
  // The first record, 5, sets the sender's entry to 6. Records 4 and 5 are below that and leave
  // the ship at (10, 0, 10); 6 is not, so it moves the ship. Every row sends a different position,
  // so a wrongly accepted one would show.
  const Case cases[] = {
      {"first", 5, {10, 0, 10}, {10, 0, 10}},
      {"older", 4, {20, 0, 20}, {10, 0, 10}},
      {"the same record again", 5, {30, 0, 30}, {10, 0, 10}},
      {"newer", 6, {40, 0, 40}, {40, 0, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle(Record(Type::BOAT_STATE, 2, c.sequence, StateAt(c.sent)), peer);
    ExpectNear(ship->GetComponent<Transform>()->position, c.expected);
  }
  // The entry is the last accepted sequence plus one: 6 + 1. The two refused records left no mark
  // on it.
  EXPECT_EQ(peer.m_stateSequence[2], 7);
}

TEST_F(NetProtocolHandlingTest, EveryShotIsMadeOnceHoweverManyCopiesArrive) {
  struct Case {
    const char* name;
    int shipType;
    FireKind kind;
    const char* prefix;
    // How many objects one accepted record creates, which is more than one for a broadside.
    int perShot;
  };
  // Sent twice and relayed twice: up to four copies of one record.
  const Case cases[] = {
      {"galleon broadside", 2, FireKind::BROADSIDE, "CannonBallPlayer2", 11},
      {"phantom galleon broadside", 0, FireKind::BROADSIDE, "CannonBallPlayer2", 11},
      {"mortar", 2, FireKind::MORTAR, "MortarPlayer2", 1},
      {"frigate turret", 1, FireKind::TURRET_SHOT, "FrigateTurretPlayer2", 1},
      {"guardian turret", 2, FireKind::GUARDIAN_SHOT, "turret3", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new match for every row: objects left from the row before would spoil the counts, and its
    // sequence entries, already past 7 and 8, would have this row's records dropped.
    TestPeer& peer = EnterMatch(1);
    ASSERT_NE(SpawnRemote(2, c.shipType), nullptr);
    const NetMessage shot = Record(Type::FIRE, 2, 7, Shot(c.kind, 3));
    // The first copy fires and the other three must be recognised by their sequence.
    for (int copy = 0; copy < 4; ++copy) Handle(shot, peer);
    EXPECT_EQ(CountNamed(c.prefix), c.perShot);
    // The same shot with the next sequence is a new shot. It proves that copies are told by number
    // and not by content: the broadside rows go from 11 to 22.
    Handle(Record(Type::FIRE, 2, 8, Shot(c.kind, 3)), peer);
    EXPECT_EQ(CountNamed(c.prefix), 2 * c.perShot);
  }
}

// Guardian shots are the exception to the rule that a sequence below the entry is dropped. The
// test makes sure that this exception does not weaken the rule for other events of the same
// sender.
TEST_F(NetProtocolHandlingTest, AnOldGuardianShotStillFliesWithoutReopeningTheWayForARamCopy) {
  TestPeer& peer = EnterMatch(1);
  ASSERT_NE(SpawnRemote(2, 3), nullptr);
  BoatStats& own = OwnStats(1);
  const float full = own.m_health;
  // Target 1 is this machine's own player, so the damage applies here. Sequence 10 moves the
  // sender's event entry to 11.
  const NetMessage ram = Record(Type::RAM_DAMAGE, 2, 10, Ram(1, 50.0f));
  Handle(ram, peer);
  EXPECT_FLOAT_EQ(own.m_health, full - 50.0f);

  // Sequence 3 is far below the entry of 11, yet the shot must fly. Since the entry cannot tell
  // its copies apart, late shots have to be remembered in some other way.
  const NetMessage late = Record(Type::FIRE, 2, 3, Shot(FireKind::GUARDIAN_SHOT, 4));
  for (int copy = 0; copy < 4; ++copy) Handle(late, peer);
  EXPECT_EQ(CountNamed("turret4"), 1) << "a late guardian shot flies, each copy of it once";
  EXPECT_EQ(peer.m_eventSequence[2], 11) << "the late shot leaves the watermark where it was";

  // Had the late shot set the entry back to 4, this ram with sequence 10 would count as new and
  // take a second 50.
  Handle(ram, peer);
  EXPECT_FLOAT_EQ(own.m_health, full - 50.0f) << "a copy of the ram after the late shot is still dropped";
}

TEST_F(NetProtocolHandlingTest, ARamHurtsOnlyTheMachineOfTheRammedShip) {
  TestPeer& peer = EnterMatch(1);
  ASSERT_NE(SpawnRemote(2, 3), nullptr);
  GameObject* other = SpawnRemote(3, 0);
  ASSERT_NE(other, nullptr);
  BoatStats& own = OwnStats(1);
  const float full = own.m_health;
  const float otherFull = other->GetComponent<BoatStats>()->m_health;

  // The ram is aimed at player 3 and this machine is player 1, so neither ship may lose health
  // here, although both are present.
  Handle(Record(Type::RAM_DAMAGE, 2, 0, Ram(3, 125.0f)), peer);
  EXPECT_FLOAT_EQ(own.m_health, full);
  EXPECT_FLOAT_EQ(other->GetComponent<BoatStats>()->m_health, otherFull) << "player 3's machine takes that ram";
  // A new sequence, because a second record numbered 0 could be dropped as a copy and the target
  // would not be tested.
  Handle(Record(Type::RAM_DAMAGE, 2, 1, Ram(1, 125.0f)), peer);
  EXPECT_FLOAT_EQ(own.m_health, full - 125.0f);
}

TEST_F(NetProtocolHandlingTest, TheThresholdSetsACountToTheWinningNumberOrOneBelowIt) {
  TestPeer& peer = EnterMatch(1);
  ASSERT_NE(SpawnRemote(2, 0), nullptr);
  GameManager& match = GameManager::GetInstance();
  // The count that wins is what the threshold record stands for, so the total has to be set before
  // the first record arrives.
  match.m_totalChalices = 5;  // winning number 4
  PlayerInfo& player = *match.FindPlayer("Player2");
  // Starts at 2, apart from both possible results, so the first row has to make a real change.
  player.m_chaliceCount = 2;
  struct Case {
    const char* name;
    int sender;
    bool below;
    int playerIndex;
    int expected;
  };
  // The count is set outright, not stepped: falling back twice gives 4 - 1 = 3 both times and not
  // 2. All rows carry sequence 0, and the second still changes 4 to 3, so the sequence does not
  // hold this kind back. The fourth row would give 4 if it were accepted.
  const Case cases[] = {
      {"reaches it", 2, false, 2, 4},
      {"falls back", 2, true, 2, 3},
      {"falls back again", 2, true, 2, 3},
      {"from this machine's own index", 1, false, 2, 3},
      {"about nobody", 2, false, -1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChaliceThresholdPayload threshold;
    threshold.belowThreshold = c.below;
    threshold.playerIndex = c.playerIndex;
    Handle(Record(Type::CHALICE_THRESHOLD, c.sender, 0, threshold), peer);
    EXPECT_EQ(player.m_chaliceCount, c.expected);
  }
}

TEST_F(NetProtocolHandlingTest, AChaliceIsPlacedByOthersEvenLateButNotByOneself) {
  TestPeer& peer = EnterMatch(1);
  ASSERT_NE(SpawnRemote(2, 0), nullptr);
  GameManager::GetInstance().m_totalChalices = 5;
  NetworkManager::SpawnChalices();
  // A reference into the live chalice, so the loop sees its moves. The next line copies the
  // starting position, which must not move along.
  Transform& chalice = *Find("Chalice2")->GetComponent<Transform>();
  const glm::vec3 start = chalice.position;
  const auto placed = [](const glm::vec3& position) {
    ChalicePlacedPayload payload;
    // The ids of the arena chalices start at 5, so Chalice2 has the id 6.
    payload.chaliceId = 6;
    payload.position = position;
    return payload;
  };
  struct Case {
    const char* name;
    int sender;
    int sequence;
    glm::vec3 sent;
    glm::vec3 expected;
  };
  // Record 5 moves the sender's score entry to 6. Record 3 is below it but has not been seen
  // before, so it is applied; the same number again is refused, and the chalice stays at (60, 0,
  // 60). The first row is refused because its sender is this machine.
  const Case cases[] = {
      {"from this machine's own index", 1, 0, {1, 2, 3}, start},
      {"from another player", 2, 5, {50, 0, 50}, {50, 0, 50}},
      {"a late one", 2, 3, {60, 0, 60}, {60, 0, 60}},
      {"a copy of the late one", 2, 3, {70, 0, 70}, {60, 0, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle(Record(Type::CHALICE_PLACED, c.sender, c.sequence, placed(c.sent)), peer);
    ExpectNear(chalice.position, c.expected);
  }
  EXPECT_EQ(peer.m_scoreSequence[2], 6) << "the late one leaves the watermark where it was";

  ChaliceTakenPayload taken;
  taken.chaliceId = 6;
  // Sequence 6 equals the entry, so it still counts as new. A taken chalice is parked and not
  // destroyed, which is why the reference to its transform can still be read.
  Handle(Record(Type::CHALICE_TAKEN, 2, 6, taken), peer);
  ExpectNear(chalice.position, {0.0f, Chalice::kParkedY, 0.0f});
}

TEST_F(NetProtocolHandlingTest, TheArenaChalicesFollowTheChaliceTotal) {
  EnterMatch(0);
  struct Case {
    const char* name;
    int total;
    int chalices;
  };
  // The total is twice the number of players plus one, 5, 7 and 9, and the arena gets one chalice
  // more than there are players. A total that fits none of these spawns nothing.
  const Case cases[] = {{"two players", 5, 3}, {"three players", 7, 4}, {"four players", 9, 5}, {"no such total", 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new match for every row, so the chalices of the row before are not counted again.
    EnterMatch(0);
    GameManager& match = GameManager::GetInstance();
    match.m_totalChalices = c.total;
    NetworkManager::SpawnChalices();
    // The names are matched by prefix, so counting "Chalice" takes in the "ChaliceGalleon" objects
    // as well; they have to be subtracted.
    EXPECT_EQ(CountNamed("Chalice") - CountNamed("ChaliceGalleon"), c.chalices);
    // The four places and ids are checked against the layout for three players; the other rows end
    // here.
    if (c.total != 7) continue;
    for (int i = 0; i < 4; ++i) {
      GameObject* chalice = Find("Chalice" + std::to_string(i + 1));
      ASSERT_NE(chalice, nullptr);
      EXPECT_EQ(chalice->GetComponent<Chalice>()->m_id, 5 + i);
      ExpectNear(chalice->GetComponent<Transform>()->position, match.m_chaliceLayout3[static_cast<size_t>(i)]);
      // The rigid body holds a target position of its own, so it must agree with the transform or
      // the chalice would not be settled at its place.
      ExpectNear(chalice->GetComponent<RigidBody>()->m_targetPosition, match.m_chaliceLayout3[static_cast<size_t>(i)]);
    }
  }
}

TEST_F(NetProtocolHandlingTest, ARemotePlayerGetsTheMirroredShipOfItsTypeOrNone) {
  struct Case {
    const char* name;
    int shipType;
    const char* component;
  };
  // The string is the component that marks the ship: the trireme has FastShip. A null component
  // marks the types on either side of 0 to 4, for which no ship may appear.
  const Case cases[] = {{"phantom galleon", 0, "PhantomGalleon"}, {"frigate", 1, "Frigate"}, {"galleon", 2, "Galleon"},
                        {"trireme", 3, "FastShip"},          {"junk", 4, "Junk"},          {"type 5", 5, nullptr},
                        {"type -1", -1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new match for every row, since a player whose ship exists already would get no other one.
    EnterMatch(1);
    GameObject* ship = SpawnRemote(3, c.shipType);
    if (!c.component) {
      // A refused type must leave nothing half made: neither a player entry nor an object in the
      // scene.
      EXPECT_EQ(ship, nullptr);
      EXPECT_EQ(GameManager::GetInstance().FindPlayer("Player3"), nullptr);
      EXPECT_EQ(Find("Player3"), nullptr);
      continue;
    }
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->name, "Player3");
    EXPECT_TRUE(ship->HasComponentNamed(c.component));
    // A mirrored ship is moved by the records of its owner. With BoatMovement it would also follow
    // this machine's own steering.
    EXPECT_TRUE(ship->HasComponentNamed("BoatMovementNetworking"));
    EXPECT_FALSE(ship->HasComponentNamed("BoatMovement"));
    ExpectNear(ship->GetComponent<Transform>()->position, GameManager::GetInstance().m_playerPositions[3]);
    EXPECT_EQ(GameManager::GetInstance().FindPlayer("Player3")->m_followCamera, nullptr);
    NetworkManager::SpawnRemotePlayer(3);
    EXPECT_EQ(CountNamed("Player3"), 1) << "a player whose ship is here gets no second one";
  }
  // The last row spawned no ship, so the match holds the local player alone at this point, and the
  // size of 1 at the end shows that none of these calls added one.
  NetworkManager::SpawnRemotePlayer(1);
  EXPECT_EQ(CountNamed("Player1"), 1) << "this machine's own ship is not mirrored";
  NetworkManager::SpawnRemotePlayer(4);
  NetworkManager::SpawnRemotePlayer(-1);
  EXPECT_EQ(GameManager::GetInstance().m_players.size(), 1u);
}

TEST_F(NetProtocolHandlingTest, ALevelCursorInTheShipChoiceMovesToTheLevelChoiceBeforeTakingTheCursor) {
  TestPeer& peer = StartPeer(1, false);
  GameManager::GetInstance().m_inMenus = true;
  Enter("PlayerTypeMenu.json");
  Window::GetInstance().SetupViewports(2);
  PlayerBoatChoices& choices = PlayerBoatChoices::GetInstance();
  // Set to 0 so that any cursor taken from a record, 1 to 5 here, can be told from the start
  // value.
  choices.m_levelCursor = 0;
  const auto cursor = [](int level) {
    LevelCursorPayload payload;
    payload.levelCursor = level;
    return payload;
  };

  // In the ship choice this record requests the level menu and its cursor value 3 is not kept, so
  // the cursor is still 0 afterwards.
  Handle(Record(Type::LEVEL_CURSOR, 0, 0, cursor(3)), peer);
  EXPECT_EQ(PendingScene(), "LevelSelectionMenu.json");
  // Kept to compare pointers: a second request would put another state object in its place.
  const BaseGameState* requested = GameStateManager::GetInstance().GetPending();
  EXPECT_EQ(choices.m_levelCursor, 0);
  EXPECT_EQ(Window::GetInstance().GetViewports().size(), 1u);
  EXPECT_EQ(Window::GetInstance().GetViewports().count("Player0"), 1u);
  Handle(Record(Type::LEVEL_CURSOR, 0, 1, cursor(4)), peer);
  EXPECT_EQ(GameStateManager::GetInstance().GetPending(), requested) << "the move is asked for once";
  EXPECT_EQ(choices.m_levelCursor, 0);

  // Makes the requested level menu the current scene. From here on a cursor record has a menu that
  // can take it.
  GameStateManager::GetInstance().Update();
  Handle(Record(Type::LEVEL_CURSOR, 0, 2, cursor(5)), peer);
  EXPECT_EQ(choices.m_levelCursor, 5);
  EXPECT_EQ(PendingScene(), "");
  // Sequence 0 is the first from player 2, so the record is refused because of its sender and not
  // because of its age.
  Handle(Record(Type::LEVEL_CURSOR, 2, 0, cursor(1)), peer);
  EXPECT_EQ(choices.m_levelCursor, 5) << "only the host moves the cursor";
  peer.m_inGame = true;
  // A newer sequence from the host, so what refuses it is the phase.
  Handle(Record(Type::LEVEL_CURSOR, 0, 3, cursor(2)), peer);
  EXPECT_EQ(choices.m_levelCursor, 5) << "not during a match";
}

// The flags are given as plain bools in player order and copied one at a time into the payload's
// own flags.
LobbyPayload Lobby(bool goToShipChoice, int playerCount, int shipChoice, std::array<bool, 4> confirmed) {
  LobbyPayload lobby;
  lobby.goToShipChoice = goToShipChoice;
  lobby.hostLeft = false;
  lobby.shipChoice = shipChoice;
  lobby.playerCount = playerCount;
  lobby.hasConfirmed = true;
  for (int i = 0; i < 4; ++i) lobby.confirmed[i] = confirmed[static_cast<size_t>(i)];
  return lobby;
}

TEST_F(NetProtocolHandlingTest, TheHostsLobbyWithoutAShipChoiceMenuSetsConfirmationsAndMovesOn) {
  TestPeer& peer = StartPeer(1, false);
  Enter(kLobbyScene);
  GameManager& match = GameManager::GetInstance();
  match.m_lobbyConfirmed = {false, true, false, false};  // this machine has confirmed
  // The host says {true, false, true, false}. The entry at index 1 is this machine's own and stays
  // true, which gives {true, true, true, false}. The arrows are numbered from 1, so arrows4
  // belongs to the one player who has not confirmed and stays visible.
  Handle(Record(Type::LOBBY, 0, 0, Lobby(false, 3, 4, {true, false, true, false})), peer);
  EXPECT_EQ(match.m_lobbyConfirmed, (std::array<bool, 4>{true, true, true, false}))
      << "the host's view does not overrule this machine's own confirmation";
  EXPECT_EQ(ShaderOf("arrows1"), "invisible");
  EXPECT_EQ(ShaderOf("arrows2"), "invisible");
  EXPECT_EQ(ShaderOf("arrows3"), "invisible");
  EXPECT_EQ(ShaderOf("arrows4"), "texture");
  EXPECT_EQ(PendingScene(), "");

  // The host can also withdraw a confirmation: index 2 goes back to false, while index 1 again
  // keeps this machine's own value. The scene moves on because goToShipChoice is now set.
  Handle(Record(Type::LOBBY, 0, 1, Lobby(true, 3, 4, {true, false, false, false})), peer);
  EXPECT_EQ(match.m_lobbyConfirmed, (std::array<bool, 4>{true, true, false, false}));
  EXPECT_EQ(PendingScene(), "PlayerTypeMenu.json");
  EXPECT_EQ(match.m_numPlayers, 3);
  EXPECT_EQ(Window::GetInstance().GetViewports().size(), 3u);
  EXPECT_EQ(peer.m_lobbyPlayerCount, 3);
  EXPECT_TRUE(NetworkManager::GetInstance().m_goToShipChoice);
  EXPECT_FALSE(match.m_localGame);
  // The record carries ship choice 4, but in the lobby scene there is no ship menu to receive it.
  EXPECT_EQ(NetworkManager::GetInstance().m_shipTypes[0], 2) << "no menu took the ship choice";
}

TEST_F(NetProtocolHandlingTest, AClientsLobbySpeaksOnlyForItselfAndMovesNobody) {
  TestPeer& peer = StartPeer(0, false);
  GameManager& match = GameManager::GetInstance();
  match.m_numPlayers = 3;
  // The viewports and the player count are set before the menu is entered, so that it has a place
  // for player 2, the sender below.
  Window::GetInstance().SetupViewports(3);
  Enter("PlayerTypeMenu.json");
  auto* menu = Find("Menucontroller")->GetComponent<PlayersTypeMenu>();
  match.m_lobbyConfirmed = {true, false, false, false};
  // A client's stale view of the others, with its own confirmation and ship.
  Handle(Record(Type::LOBBY, 2, 0, Lobby(true, -1, 4, {false, true, true, true})), peer);
  // From the record's {false, true, true, true} just index 2, the sender, is taken. The host's own
  // true at index 0 is not cleared, and players 1 and 3 are not confirmed by someone else's word.
  EXPECT_EQ(match.m_lobbyConfirmed, (std::array<bool, 4>{true, false, true, false}));
  EXPECT_EQ(menu->m_choices[2], 4);
  EXPECT_EQ(NetworkManager::GetInstance().m_shipTypes[2], 4);
  EXPECT_EQ(PendingScene(), "");

  Enter("LevelSelectionMenu.json");
  // A count of -1 and a set goToShipChoice come from a client here, so the host keeps its scene
  // and its count of 3.
  Handle(Record(Type::LOBBY, 2, 1, Lobby(true, -1, 3, {false, false, false, false})), peer);
  EXPECT_EQ(PendingScene(), "") << "a client's record does not pull the host back to the ship choice";
  EXPECT_EQ(match.m_numPlayers, 3);
}

// Destroying the peer while its own update is still running would leave that update working on a
// dead object. The session may therefore end only once the update has returned.
TEST_F(NetProtocolHandlingTest, TheHostLeavingEndsTheSessionOnlyAfterThePeersUpdate) {
  TestPeer& peer = StartPeer(1, false);
  Enter(kLobbyScene);
  bool destroyed = false;
  // Starts as true, so the test also fails if the update callback does not run at all.
  bool destroyedInsideUpdate = true;
  // The flag is a local that the peer points to, so it must outlive the peer.
  peer.m_destroyed = &destroyed;
  LobbyPayload left;
  left.hostLeft = true;
  left.shipChoice = -1;
  left.playerCount = -1;
  peer.m_onUpdate = [&](TestPeer& self) {
    // The same record from player 2 first, to show that it is the sender that gives it force.
    Handle(Record(Type::LOBBY, 2, 0, left), self);
    EXPECT_EQ(NetworkManager::CurrentPeer(), &self) << "a client does not end the session for everyone";
    Handle(Record(Type::LOBBY, 0, 0, left), self);
    // Read after the host's record has been handled but still within the update, which is the
    // moment at which the peer must be alive.
    destroyedInsideUpdate = destroyed;
  };
  NetworkManager::UpdateNetwork();
  EXPECT_FALSE(destroyedInsideUpdate);
  // The peer is gone by now, so the reference to it must not be used any more.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(NetworkManager::CurrentPeer(), nullptr);
  EXPECT_EQ(PendingScene(), "NetworkMenu.json");
  EXPECT_TRUE(GameManager::GetInstance().m_localGame);
}

TEST_F(NetProtocolHandlingTest, TheMatchEndsOnceWithTheFirstWinner) {
  TestPeer& peer = EnterMatch(1);
  GameManager& match = GameManager::GetInstance();
  // All three records have sequence 0. The second is a copy, but the third comes from another
  // sender, for whom 0 is new, so it tests that the first winner stands once the match is over.
  const struct {
    const char* name;
    int sender;
  } cases[] = {{"the win", 2}, {"its copy", 2}, {"another machine's late news", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Handle(Record(Type::MATCH_WON, c.sender, 0), peer);
    EXPECT_TRUE(match.m_matchOver);
    EXPECT_FALSE(match.m_matchRunning);
    EXPECT_EQ(match.m_winnerName, "Player2");
  }
}

TEST_F(NetProtocolHandlingTest, ARematchWhoseCopiesArriveAFrameApartHappensOnce) {
  TestPeer& peer = EnterMatch(1);
  // The number of players that the ship choice returns to: the player count and the viewports
  // below are both 3.
  peer.m_lobbyPlayerCount = 3;
  GameManager& match = GameManager::GetInstance();
  match.m_matchOver = true;
  Handle(Record(Type::REMATCH, 2, 0), peer);
  EXPECT_EQ(PendingScene(), "") << "only the host starts a rematch";

  // One record handled twice, so both copies carry the same sender and sequence.
  const NetMessage rematch = Record(Type::REMATCH, 0, 0);
  Handle(rematch, peer);
  EXPECT_EQ(PendingScene(), "PlayerTypeMenu.json");
  EXPECT_EQ(match.m_numPlayers, 3);
  EXPECT_EQ(Window::GetInstance().GetViewports().size(), 3u);
  EXPECT_TRUE(match.m_inMenus);
  EXPECT_FALSE(match.m_matchOver);
  EXPECT_FALSE(peer.m_inGame);
  EXPECT_TRUE(match.m_players.empty());

  // Ends the frame: the menu requested by the first copy becomes the current scene and nothing is
  // pending. If the second copy were applied, it would show as a new request.
  GameStateManager::GetInstance().Update();
  match.m_numPlayers = 3;
  Handle(rematch, peer);
  EXPECT_EQ(PendingScene(), "") << "the second copy finds the rematch under way";
  EXPECT_EQ(GameStateManager::GetInstance().GetCurrent()->name, "PlayerTypeMenu.json");
}

TEST_F(NetProtocolHandlingTest, AJoinReplyNeverChangesTheIndexOfAMachineThatHasOne) {
  const auto join = [](int assigned) {
    JoinPayload payload;
    payload.assignedIndex = assigned;
    // Sender -1, because the machine that asked has no index yet. The index it is to take is in
    // the payload.
    NetMessage message = Record(Type::JOIN, -1, 0, payload);
    return message;
  };
  TestPeer& connected = StartPeer(1, false);
  // None of these is the index 1 that the machine already has, so an accepted reply would show.
  for (int assigned : {0, 2, 3}) {
    SCOPED_TRACE(assigned);
    Handle(join(assigned), connected);
    EXPECT_EQ(connected.m_ownIndex, 1);
  }
  // An own index of -1 means that none has been assigned yet, the one state in which a join reply
  // may take effect.
  TestPeer& joining = StartPeer(-1, false);
  Handle(join(0), joining);
  EXPECT_EQ(joining.m_ownIndex, -1) << "0 is the host's index";
  Handle(join(2), joining);
  EXPECT_EQ(joining.m_ownIndex, 2);
  // 3 would have been acceptable a moment earlier. It is refused because the machine became player
  // 2 with the record before.
  Handle(join(3), joining);
  EXPECT_EQ(joining.m_ownIndex, 2);
}

TEST_F(NetProtocolHandlingTest, StartGivesAClientItsMatchAndNothingToTheHost) {
  StartPayload start;
  start.inGame = true;
  // Three players give 2 * 3 + 1 = 7 chalices, the total expected below.
  start.playerCount = 3;
  start.levelIndex = 4;
  start.shipCode = 0;
  TestPeer& client = StartPeer(2, false);
  Handle(Record(Type::START, -1, 0, start), client);
  EXPECT_TRUE(client.m_inGame);
  EXPECT_EQ(client.m_shipCode, 0);
  EXPECT_EQ(client.m_playerCount, 3);
  EXPECT_EQ(GameManager::GetInstance().m_totalChalices, 7);
  EXPECT_EQ(NetworkManager::GetInstance().m_chosenLevelIndex, 4);
  // A different level in a repeated START: the first choice, 4, must stand even when the record
  // arrives again with other contents.
  start.levelIndex = 1;
  Handle(Record(Type::START, -1, 0, start), client);
  EXPECT_EQ(NetworkManager::GetInstance().m_chosenLevelIndex, 4) << "the level is taken once";

  // Index 0 is the host, which gives the start and must not be started by a record itself.
  TestPeer& host = StartPeer(0, false);
  Handle(Record(Type::START, -1, 0, start), host);
  EXPECT_FALSE(host.m_inGame);
}

TEST_F(NetProtocolHandlingTest, RecordsOfThisMachinesOwnIndexOrOfTheWrongPhaseAreRefused) {
  TestPeer& peer = EnterMatch(1);
  GameObject* own = GameManager::GetInstance().FindPlayer("Player1")->m_boat;
  ASSERT_NE(SpawnRemote(2, 2), nullptr);
  // A copy of the position, not a reference, or the comparison below would hold wherever the ship
  // went.
  const glm::vec3 home = own->GetComponent<Transform>()->position;
  // Sequence 50 is well ahead of anything seen so far, so the record cannot be dropped as old; it
  // is refused because player 1 is this machine.
  Handle(Record(Type::BOAT_STATE, 1, 50, StateAt({500, 0, 500})), peer);
  ExpectNear(own->GetComponent<Transform>()->position, home);
  Handle(Record(Type::LOBBY, 0, 0, Lobby(true, 2, -1, {false, false, false, false})), peer);
  EXPECT_EQ(PendingScene(), "") << "no menu record pulls a machine out of its match";
  // The same peer, now outside its match, so that the phase is what refuses the shot from a player
  // who has a ship here.
  peer.m_inGame = false;
  Handle(Record(Type::FIRE, 2, 0, Shot(FireKind::BROADSIDE)), peer);
  EXPECT_EQ(CountNamed("CannonBallPlayer2"), 0) << "no match record applies outside the match";
  // -1 is still the entry of a sender from whom nothing was accepted. A refused record must not
  // raise it, or the first events of the next match could be dropped as old.
  EXPECT_EQ(peer.m_eventSequence[2], -1);
}
TEST_F(NetProtocolHandlingTest, ATorpedoIsLaunchedFollowedAndSetOffOnTheMirroredFrigate) {
  TestPeer& peer = EnterMatch(1);
  GameObject* ship = SpawnRemote(2, 1);
  ASSERT_NE(ship, nullptr);
  Frigate& frigate = *ship->GetComponent<Frigate>();
  // Gives the ship some speed, so that the stop caused by the launch can be seen.
  ship->GetComponent<RigidBody>()->m_velocity = glm::vec3(30.0f, 0.0f, 0.0f);
  const NetMessage launch = Record(Type::FIRE, 2, 0, Shot(FireKind::TORPEDO_LAUNCH));
  Handle(launch, peer);
  ASSERT_NE(frigate.m_torpedo, nullptr);
  // Kept to tell whether the copy of the launch replaced the torpedo. It must not be dereferenced
  // once the torpedo has exploded.
  GameObject* torpedo = frigate.m_torpedo;
  ExpectNear(ship->GetComponent<RigidBody>()->m_velocity, glm::vec3(0.0f));
  Handle(launch, peer);
  EXPECT_EQ(frigate.m_torpedo, torpedo) << "a copy launches nothing more";

  TorpedoStatePayload state;
  state.position = glm::vec3(7.0f, -3.0f, 9.0f);
  state.direction = glm::vec3(0.0f, 0.0f, 1.0f);
  state.rotation = glm::vec3(0.0f, 45.0f, 0.0f);
  // The position goes to the transform, while the heading and the rotation go to the torpedo's
  // movement component.
  Handle(Record(Type::TORPEDO_STATE, 2, 1, state), peer);
  ExpectNear(torpedo->GetComponent<Transform>()->position, {7.0f, -3.0f, 9.0f});
  ExpectNear(torpedo->GetComponent<TorpedoMovement>()->m_heading, {0.0f, 0.0f, 1.0f});
  ExpectNear(torpedo->GetComponent<TorpedoMovement>()->m_rotation, {0.0f, 45.0f, 0.0f});

  // The explosion clears the frigate's pointer. Records that come later, another explosion or a
  // state, must cope with a null torpedo and must not create a new one.
  Handle(Record(Type::TORPEDO_EXPLODE, 2, 2), peer);
  EXPECT_EQ(frigate.m_torpedo, nullptr);
  Handle(Record(Type::TORPEDO_EXPLODE, 2, 3), peer);  // the second record finds no torpedo
  Handle(Record(Type::TORPEDO_STATE, 2, 4, state), peer);
  EXPECT_EQ(frigate.m_torpedo, nullptr);
}

TEST_F(NetProtocolHandlingTest, TheMortarAimShowsTheMarkerAndTheShotLeavesALandingMarker) {
  TestPeer& peer = EnterMatch(1);
  GameObject* ship = SpawnRemote(2, 2);
  ASSERT_NE(ship, nullptr);
  Galleon& galleon = *ship->GetComponent<Galleon>();
  // The marker belongs to the galleon from the start and is shown or hidden; it is dereferenced
  // below.
  ASSERT_NE(galleon.m_warning, nullptr);
  const auto aim = [](bool aiming, const glm::vec3& point, float warningTime) {
    MortarAimPayload payload;
    payload.aiming = aiming;
    payload.aimPoint = point;
    payload.warningTime = warningTime;
    return payload;
  };
  Handle(Record(Type::MORTAR_AIM, 2, 0, aim(true, {80, 3.5f, -20}, 4.0f)), peer);
  EXPECT_TRUE(galleon.m_warning->GetComponent<Model>()->shouldRender);
  ExpectNear(galleon.m_warning->GetComponent<Transform>()->position, {80, 3.5f, -20});
  // The aim ends with a shot. This record's own point is (0, 0, 0), yet the landing marker must
  // stand at (80, 3.5, -20), so its place comes from the last aim that was shown. Its lifetime is
  // the warning time, 4.
  Handle(Record(Type::MORTAR_AIM, 2, 1, aim(false, {0, 0, 0}, 4.0f)), peer);
  EXPECT_FALSE(galleon.m_warning->GetComponent<Model>()->shouldRender);
  GameObject* landing = Find("WarningDeathable");
  ASSERT_NE(landing, nullptr);
  ExpectNear(landing->GetComponent<Transform>()->position, {80, 3.5f, -20});
  EXPECT_FLOAT_EQ(landing->GetComponent<Deathable>()->m_lifetime, 4.0f);
  // -1 as the warning time means that the aim was given up without a shot.
  Handle(Record(Type::MORTAR_AIM, 2, 2, aim(false, {0, 0, 0}, -1.0f)), peer);
  EXPECT_EQ(CountNamed("WarningDeathable"), 1) << "a cancelled aim leaves no landing marker";
}

TEST_F(NetProtocolHandlingTest, TheTriremesDashAndBarrelAndTheJunksFlamesAndRocketsAreMirrored) {
  TestPeer& peer = EnterMatch(1);
  GameObject* trireme = SpawnRemote(2, 3);
  GameObject* junk = SpawnRemote(3, 4);
  ASSERT_TRUE(trireme && junk);
  TriremeEventPayload dash;
  dash.paddling = true;
  Handle(Record(Type::TRIREME_EVENT, 2, 0, dash), peer);
  EXPECT_TRUE(trireme->GetComponent<FastShip>()->m_dashing);
  // This record leaves paddling unset, so the same message that drops the barrel also ends the
  // dash.
  TriremeEventPayload barrel;
  barrel.barrelShot = true;
  Handle(Record(Type::TRIREME_EVENT, 2, 1, barrel), peer);
  // The same sequence as the line before: one barrel, not two.
  Handle(Record(Type::TRIREME_EVENT, 2, 1, barrel), peer);
  EXPECT_FALSE(trireme->GetComponent<FastShip>()->m_dashing);
  EXPECT_EQ(CountNamed("ExplosiveBarrel"), 1);

  Junk& flames = *junk->GetComponent<Junk>();
  FireworkPayload on;
  on.flameOn = true;
  Handle(Record(Type::FIREWORK, 3, 0, on), peer);
  EXPECT_TRUE(flames.m_flamesOn);
  ASSERT_NE(flames.m_flameRange, nullptr);
  EXPECT_TRUE(flames.m_flameRange->GetComponent<ParticleSystem>()->emitting);
  // flameOn is left unset, so firing the rocket also turns the flames and their particles off.
  FireworkPayload rocket;
  rocket.fire = true;
  rocket.velocity = glm::vec3(0.0f, 30.0f, 10.0f);
  Handle(Record(Type::FIREWORK, 3, 1, rocket), peer);
  EXPECT_FALSE(flames.m_flamesOn);
  EXPECT_FALSE(flames.m_flameRange->GetComponent<ParticleSystem>()->emitting);
  EXPECT_EQ(CountNamed("FireworkPlayer3"), 1);
}

TEST_F(NetProtocolHandlingTest, ChaliceCountsAndLifeBarsFollowTheSender) {
  TestPeer& peer = EnterMatch(1);
  GameObject* ship = SpawnRemote(2, 0);
  ASSERT_NE(ship, nullptr);
  BoatStats& stats = *ship->GetComponent<BoatStats>();
  ChaliceCountPayload count;
  // The count record with sequence 4 moves the sender's score entry to 5. Record 2 below is under
  // that and is dropped.
  count.chaliceCount = 3;
  Handle(Record(Type::CHALICE_COUNT, 2, 4, count), peer);
  EXPECT_EQ(stats.m_chalices, 3);
  count.chaliceCount = 1;
  Handle(Record(Type::CHALICE_COUNT, 2, 2, count), peer);
  EXPECT_EQ(stats.m_chalices, 3) << "an older count is dropped";

  HealthPayload health;
  health.maxHealth = 400.0f;
  health.displayedHealth = 250.0f;
  // Sequence 5 equals the entry and is accepted, but health does not raise it, so the copy passes
  // as well. That does no harm, since it sets the same values again.
  Handle(Record(Type::HEALTH, 2, 5, health), peer);
  Handle(Record(Type::HEALTH, 2, 5, health), peer);
  EXPECT_FLOAT_EQ(stats.m_maxHealth, 400.0f);
  EXPECT_FLOAT_EQ(stats.m_displayedHealth, 250.0f);
  EXPECT_EQ(peer.m_scoreSequence[2], 5) << "health records are compared, not counted";
  health.displayedHealth = 100.0f;
  // Sequence 4 is below the entry of 5, so the bar stays at 250 and does not go to 100.
  Handle(Record(Type::HEALTH, 2, 4, health), peer);
  EXPECT_FLOAT_EQ(stats.m_displayedHealth, 250.0f);
  stats.m_alive = false;
  // Sequence 6 would be new enough, so it is the sunk ship that stops this record.
  Handle(Record(Type::HEALTH, 2, 6, health), peer);
  EXPECT_FLOAT_EQ(stats.m_displayedHealth, 250.0f) << "a sunk ship's bar is left alone";
}
}  // namespace
