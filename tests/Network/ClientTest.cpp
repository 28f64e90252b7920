/*
 * Plays the host with a scripted machine and checks how a real Client joins, stays in touch,
 * starts a match and leaves. Records sent from the scripted host are handled in the next Step,
 * after which the tests look at the client's tables, the GameManager and the scene that is
 * pending. Connect does the handshake and comes first in most tests; in the match tests, menus and
 * two START records follow. Refusals are checked through watermarks that did not move.
 */
#include "Network/Client.h"

#include <gtest/gtest.h>

#include "Core/GameStateManager.h"
#include "Menus/LevelSelection.h"
#include "support/LanPeerFixture.h"

namespace {
// The scripted host is set up before the client starts, so the client's first join request finds a
// listener.
class ClientTest : public LanPeerTest {
 protected:
  void SetUp() override {
    LanPeerTest::SetUp();
    m_host = Machine("10.0.0.1", 8001);
    m_client = &StartClient();
  }

  // Runs the handshake with the scripted host: the answer with index, then the acknowledgement.
  void Connect(int index = 1) {
    // An ASSERT in here leaves only this helper and not the calling test, so the first failure
    // reported is the one to read.
    Step();
    ASSERT_FALSE(m_host.DrainKind(NetMessageType::JOIN).empty()) << "the client asks to join";
    // The answer carries sender -1 and the offered index in its payload. The acknowledgement
    // carries the index in both places.
    m_host.Send(m_client->Endpoint()->LocalAddress(), JoinRecord(-1, index));
    Step();
    const auto ack = m_host.DrainKind(NetMessageType::JOIN);
    ASSERT_FALSE(ack.empty());
    EXPECT_EQ(ack.back().sender.Get(), index);
    EXPECT_EQ(ReadPayload<JoinPayload>(ack.back()).assignedIndex.Get(), index);
    ASSERT_TRUE(m_client->m_connected);
  }
  NetAddress ClientAddress() const { return m_client->Endpoint()->LocalAddress(); }
  // The host's keep-alive, as it sends it twice a second.
  void HostAlive() { m_host.Send(ClientAddress(), JoinRecord(0, 0)); }
  // Names the scene that has been asked for, not the one running, so a test can check where the
  // game goes without loading it.
  static std::string PendingScene() {
    BaseGameState* pending = GameStateManager::GetInstance().GetPending();
    return pending ? pending->name : "";
  }
  StartPayload StartFields(int level = 2, int shipCode = 0) const {
    StartPayload start;
    start.inGame = true;
    start.playerCount = 2;
    start.levelIndex = level;
    start.shipCode = shipCode;
    return start;
  }

  ScriptedMachine m_host;
  // Not owned here. It may be dereferenced only while NetworkManager::CurrentPeer() still returns
  // it; once a session ends the tests look at global state instead.
  Client* m_client = nullptr;
};

TEST_F(ClientTest, OnlyTheHostsAnswerGivesTheIndexAndLaterAnswersNeverChangeIt) {
  ScriptedMachine stranger = Machine("10.0.0.66", 8001);
  Step();
  // The offer is well formed, so the sender's address is the only reason to refuse it.
  stranger.Send(ClientAddress(), JoinRecord(-1, 2));
  Step(2);
  EXPECT_FALSE(m_client->m_connected);
  EXPECT_EQ(m_client->m_ownIndex, -1);
  // Throws away the requests sent so far, so Connect passes only if the client goes on asking.
  m_host.Drain();
  Connect(1);
  GameManager::GetInstance().m_inMenus = true;
  // Another player's index, the host's own and one more: with any of them the client would start
  // sending under a wrong name.
  for (const int index : {3, 0, 2}) {
    m_host.Send(ClientAddress(), JoinRecord(-1, index));
    Step();
  }
  EXPECT_EQ(m_client->m_ownIndex, 1);
  EXPECT_EQ(m_client->m_eventSequence[1], 0) << "its own numbering starts at 0";
}

TEST_F(ClientTest, AConnectedClientKeepsTellingTheHostItIsThere) {
  Connect();
  GameManager::GetInstance().m_inMenus = true;
  m_host.Drain();
  for (int frame = 0; frame < 120; ++frame) {
    // The host has to keep talking here, or its silence could end the session before the client's
    // own records are counted.
    if (frame % 20 == 0) HostAlive();
    Step();
  }
  const auto alive = m_host.DrainKind(NetMessageType::JOIN);
  EXPECT_GE(alive.size(), 3u);
  for (const NetMessage& record : alive) EXPECT_EQ(record.sender.Get(), 1);
}

TEST_F(ClientTest, AHostThatFallsSilentEndsTheGameInTheMainMenuWithANotice) {
  Connect();
  GameManager::GetInstance().m_inMenus = true;
  // One second more than the timeout. The same span is run twice: with a talking host the session
  // must survive it, with a silent one it must end.
  const int frames = static_cast<int>((BaseNetwork::kLivenessTimeoutSeconds + 1.0) / kFrameSeconds);
  // A host that keeps talking keeps the game.
  for (int frame = 0; frame < frames; ++frame) {
    if (frame % 20 == 0) HostAlive();
    Step();
  }
  ASSERT_EQ(NetworkManager::CurrentPeer(), m_client);
  // Stops as soon as the peer is gone, since m_client must not be used after that.
  for (int frame = 0; frame < frames && NetworkManager::CurrentPeer(); ++frame) Step();
  EXPECT_EQ(NetworkManager::CurrentPeer(), nullptr);
  EXPECT_EQ(PendingScene(), NetworkManager::kMainMenu);
  EXPECT_TRUE(NetworkManager::GetInstance().HasNotice());
  EXPECT_TRUE(GameManager::GetInstance().m_localGame);
}

TEST_F(ClientTest, TheHostLeavingTheLobbyEndsTheSessionAfterTheUpdateAndAStrangerCannot) {
  Connect();
  GameManager::GetInstance().m_inMenus = true;
  LobbyPayload left;
  left.hostLeft = true;
  left.shipChoice = -1;
  left.playerCount = -1;
  ScriptedMachine stranger = Machine("10.0.0.66", 8001);
  // It claims sender 0 and number 50. Had it moved the watermark to 51, the host's genuine record
  // with number 3 would be refused as old below.
  stranger.Send(ClientAddress(), Record(NetMessageType::LOBBY, 0, 50, left, true));
  Step();
  ASSERT_EQ(NetworkManager::CurrentPeer(), m_client);
  m_host.Send(ClientAddress(), Record(NetMessageType::LOBBY, 0, 3, left, true));
  // The second copy of the flagged record lies in the same update as the first, so the session
  // must not be torn down while that update is still reading.
  m_host.Send(ClientAddress(), Record(NetMessageType::LOBBY, 0, 3, left, true));
  Step();
  EXPECT_EQ(NetworkManager::CurrentPeer(), nullptr);
  // A host that leaves leads to the network menu, while one that falls silent leads to the main
  // menu.
  EXPECT_EQ(PendingScene(), NetworkManager::kNetworkMenu);
}

TEST_F(ClientTest, StartEndsTheMenusAndTheRepeatedStartIsEchoedAndOpensTheLevel) {
  Connect(2);
  GameManager& match = GameManager::GetInstance();
  match.m_inMenus = true;
  m_host.Drain();
  // The first START is lost on the way; the host repeats it every update until echoed.
  m_lan.SetLinkImpairment(m_host.Address(), ClientAddress(), SimulatedLan::Impairment{1.0});
  for (int frame = 0; frame < 3; ++frame) {
    m_host.Send(ClientAddress(), Record(NetMessageType::START, -1, 0, StartFields(4, 0)));
    Step();
  }
  EXPECT_TRUE(match.m_inMenus);
  m_lan.SetLinkImpairment(m_host.Address(), ClientAddress(), SimulatedLan::Impairment{});
  m_host.Send(ClientAddress(), Record(NetMessageType::START, -1, 0, StartFields(4, 0)));
  Step();
  EXPECT_FALSE(match.m_inMenus);
  EXPECT_FALSE(m_client->m_inGame) << "the START that ends the menus is taken by the wait";
  m_host.Send(ClientAddress(), Record(NetMessageType::START, -1, 0, StartFields(4, 0)));
  // Two START records are needed after the losses: the first ends the menus, the second starts the
  // match and asks for the level.
  Step();
  EXPECT_TRUE(m_client->m_inGame);
  EXPECT_EQ(PendingScene(), LevelSelection::LevelScene(4));
  EXPECT_EQ(NetworkManager::GetInstance().m_shipTypes[2], 2) << "ship code 0 is the galleon";
  const auto echoes = m_host.DrainKind(NetMessageType::START);
  // One echo for two STARTs received: the one that ended the menus is not answered, so the host
  // has to go on repeating until the client is in the match.
  ASSERT_EQ(echoes.size(), 1u);
  EXPECT_EQ(echoes[0].sequence.Get(), 0);
  // A watermark of 0 accepts number 0. Were it any higher, the first state of the match would be
  // dropped as old.
  EXPECT_EQ(m_client->m_stateSequence[0], 0) << "the host's first state of the match counts";
}

TEST_F(ClientTest, TheMatchTakesTheFirstRecordsAndDropsMenuKindsOwnNameAndStrangers) {
  Connect(1);
  GameManager& match = GameManager::GetInstance();
  match.m_inMenus = true;
  m_host.Send(ClientAddress(), Record(NetMessageType::START, -1, 0, StartFields()));
  Step();
  m_host.Send(ClientAddress(), Record(NetMessageType::START, -1, 0, StartFields()));
  Step();
  ASSERT_TRUE(m_client->m_inGame);
  ChaliceTakenPayload taken;
  taken.chaliceId = 5;
  m_host.Send(ClientAddress(), Record(NetMessageType::CHALICE_TAKEN, 0, 0, taken, true));
  // Sender 2 arriving from the host's address is a relayed record and is accepted as player 2's.
  m_host.Send(ClientAddress(), Record(NetMessageType::FIRE, 2, 0, FirePayload{}, true));
  // Not for the match, in this machine's own name, or from a stranger.
  LevelCursorPayload cursor;
  cursor.levelCursor = 1;
  // Each refused record would leave a mark if applied: the cursor would take m_menuSequence[0] to
  // 41, the count m_scoreSequence[1] to 10, and the stranger's MATCH_WON would end the match.
  m_host.Send(ClientAddress(), Record(NetMessageType::LEVEL_CURSOR, 0, 40, cursor));
  m_host.Send(ClientAddress(), Record(NetMessageType::CHALICE_COUNT, 1, 9, ChaliceCountPayload{}));
  m_host.Send(ClientAddress(), Record(NetMessageType::REMATCH, 2, 0, true));
  ScriptedMachine stranger = Machine("10.0.0.66", 8001);
  stranger.Send(ClientAddress(), Record(NetMessageType::MATCH_WON, 0, 90, true));
  // Sending changes nothing in the client until the next Step, so this is the scene from before
  // all the records above.
  const std::string sceneBefore = PendingScene();
  Step();
  EXPECT_EQ(m_client->m_scoreSequence[0], 1) << "the host's first score record of the match applied";
  EXPECT_EQ(m_client->m_eventSequence[2], 1) << "another client's first event applied";
  EXPECT_EQ(m_client->m_menuSequence[0], 0);
  EXPECT_EQ(m_client->m_scoreSequence[1], 0);
  EXPECT_TRUE(m_client->m_inGame);
  EXPECT_FALSE(match.m_matchOver);
  EXPECT_EQ(PendingScene(), sceneBefore);
  // The keep-alive goes on in the match.
  Step(40);
  EXPECT_FALSE(m_host.DrainKind(NetMessageType::JOIN).empty());
}
}  // namespace
