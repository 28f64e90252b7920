// The lobby windows and the notice, drawn headless in an interface context of the test's own.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>

#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "support/HeadlessImGui.h"
#include "support/LanPeerFixture.h"
#include "support/ScriptedPads.h"
#include "support/SteppedFrames.h"

namespace {
// Drives the lobby windows by key presses alone: Frame feeds a key to the fixture's own input
// manager, draws one window, and the tests then read the result from the network manager, the
// match and the pending scene. The scripted pads stand in for real ones, so no controller on the
// machine can influence a test.
class NetworkLobbyWindowsTest : public LanPeerTest {
 protected:
  void SetUp() override {
    LanPeerTest::SetUp();
    m_interface = std::make_unique<HeadlessImGui>();
    // Level is handed the address of a member of this fixture, so the pointer is good only until
    // TearDown takes it back.
    Level::UseInput(&m_input);
  }
  void TearDown() override {
    // Cleared before the fixture's members are destroyed, since Level would otherwise keep
    // pointing at a dead input manager in the next test.
    Level::UseInput(nullptr);
    m_interface.reset();
    LanPeerTest::TearDown();
  }

  // One interface frame of the lobby window (the join window while joining, else the host window) with key
  // (a GLFW key, 0 for none) pressed in it.
  void Frame(int key = 0) {
    // The press goes in before the first Update and the release after Render, so the window sees
    // the key during this one frame. The second Update takes in the release, which lets the next
    // call press the same key afresh.
    if (key) m_input.OnKey(nullptr, key, 0, GLFW_PRESS, 0);
    m_input.Update();
    // A fixed step makes time a count of frames, so 60 calls are one second whatever the machine's
    // speed.
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    NetworkManager& network = NetworkManager::GetInstance();
    // Looked up anew each frame, so a key that changes m_joining changes which window the next
    // call draws.
    if (network.m_joining)
      network.ShowJoinWindow();
    else
      network.ShowHostWindow();
    ImGui::Render();
    if (key) m_input.OnKey(nullptr, key, 0, GLFW_RELEASE, 0);
    m_input.Update();
  }
  void NoticeFrame() {
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    NetworkManager::GetInstance().ShowNotice();
    ImGui::Render();
  }
  static std::string PendingScene() {
    // With no scene change waiting the result is an empty string, which the tests compare against
    // to show that nothing was asked for.
    BaseGameState* pending = GameStateManager::GetInstance().GetPending();
    return pending ? pending->name : "";
  }

  PadSet m_pads;
  InputManager m_input{std::make_unique<ScriptedPads>(m_pads.pads)};
  SteppedFrames m_frames{1.0f / 60.0f};
  // A context of the test's own.
  std::unique_ptr<HeadlessImGui> m_interface;
};

TEST_F(NetworkLobbyWindowsTest, TheHostStartsOnlyWithAClientAndThenLeadsToTheShipChoice) {
  Host& host = StartHost();
  Frame(GLFW_KEY_ENTER);
  EXPECT_FALSE(NetworkManager::GetInstance().m_hostStartRequest) << "no client: no start";
  EXPECT_EQ(PendingScene(), "");
  ScriptedMachine client = Machine("10.0.0.2");
  // Joining takes two records with a step after each, so the host has handled the first before the
  // second is sent. The client count is checked only after both.
  client.Send(HostAddress(), JoinRecord(-1, 0));
  Step();
  client.Send(HostAddress(), JoinRecord(1, 1));
  Step();
  ASSERT_EQ(host.ClientCount(), 1);
  Frame(GLFW_KEY_ENTER);
  NetworkManager& network = NetworkManager::GetInstance();
  EXPECT_TRUE(network.m_hostStartRequest);
  EXPECT_TRUE(network.m_goToShipChoice);
  // The host and its one client make two players, and each has a viewport.
  EXPECT_EQ(GameManager::GetInstance().m_numPlayers, 2);
  EXPECT_EQ(Window::GetInstance().GetViewports().size(), 2u);
  EXPECT_EQ(PendingScene(), "PlayerTypeMenu.json");
}

TEST_F(NetworkLobbyWindowsTest, TheHostsBackTellsEveryClientTwiceAndEndsTheGameInTheNetworkMenu) {
  StartHost();
  ScriptedMachine client = Machine("10.0.0.2");
  client.Send(HostAddress(), JoinRecord(-1, 0));
  Step();
  client.Send(HostAddress(), JoinRecord(1, 1));
  Step();
  // Throws away what the host sent during the join, so the count below covers only what the Escape
  // frame sends.
  client.Drain();
  Frame(GLFW_KEY_ESCAPE);
  const auto left = client.DrainKind(NetMessageType::LOBBY);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_TRUE(ReadPayload<LobbyPayload>(left[0]).hostLeft);
  EXPECT_EQ(NetworkManager::CurrentPeer(), nullptr);
  EXPECT_TRUE(GameManager::GetInstance().m_localGame);
  EXPECT_EQ(PendingScene(), NetworkManager::kNetworkMenu);
}

TEST_F(NetworkLobbyWindowsTest, TheJoinWindowTakesTheAddressThenGivesUpAfterTwentySecondsWithoutAHost) {
  NetworkManager& network = NetworkManager::GetInstance();
  GameManager& match = GameManager::GetInstance();
  network.m_joining = true;
  match.m_networkRole = 1;
  // A port nobody listens on, so the real client's datagrams go nowhere.
  network.m_hostPort = 9;
  // Written straight into the text field's buffer, as if typed; it becomes m_ipText only when
  // Enter is pressed.
  std::strcpy(network.m_ipInput.data(), "127.0.0.1");
  Frame();
  EXPECT_TRUE(match.m_localGame) << "still typing";
  Frame(GLFW_KEY_V);
  EXPECT_EQ(PendingScene(), "") << "a typed V does not leave";
  Frame(GLFW_KEY_ENTER);
  EXPECT_EQ(network.m_ipText, "127.0.0.1");
  EXPECT_FALSE(match.m_localGame);
  // One more frame runs after the one that took Enter before the client peer is looked for.
  Frame();
  ASSERT_NE(dynamic_cast<Client*>(NetworkManager::CurrentPeer()), nullptr);
  NetworkManager::CurrentPeer()->m_lobbyTimeout = 0.0f;
  // Twenty seconds of frames, each its client update as the level would run it.
  for (int frame = 0; frame < 1300 && NetworkManager::CurrentPeer(); ++frame) {
    // 1300 frames at 1/60 s are about 21.7 s, a little past the twenty-second limit. The loop also
    // ends as soon as the peer is gone.
    Frame();
    NetworkManager::UpdateNetwork();
  }
  EXPECT_EQ(NetworkManager::CurrentPeer(), nullptr);
  EXPECT_EQ(PendingScene(), NetworkManager::kNetworkMenu);
  EXPECT_FALSE(network.m_joining);
  EXPECT_EQ(network.m_joinCountdown, 0.0f);
  EXPECT_TRUE(network.HasNotice());
}

TEST_F(NetworkLobbyWindowsTest, BackWhileTypingLeavesForTheNetworkMenu) {
  NetworkManager& network = NetworkManager::GetInstance();
  network.m_joining = true;
  std::strcpy(network.m_ipInput.data(), "10.1");
  Frame(GLFW_KEY_ESCAPE);
  EXPECT_FALSE(network.m_joining);
  EXPECT_EQ(network.m_ipInput[0], '\0');
  EXPECT_EQ(PendingScene(), NetworkManager::kNetworkMenu);
}

TEST_F(NetworkLobbyWindowsTest, ANoticeStaysForItsSecondsAndGoes) {
  NetworkManager& network = NetworkManager::GetInstance();
  network.EndSession(NetworkManager::kMainMenu, "The connection to the host was lost");
  ASSERT_TRUE(network.HasNotice());
  // 300 frames are 5 s and the notice must still show; 120 more make 7 s and it must be gone. The
  // test thus pins its life to between five and seven seconds.
  for (int frame = 0; frame < 60 * 5; ++frame) NoticeFrame();
  EXPECT_TRUE(network.HasNotice());
  for (int frame = 0; frame < 60 * 2; ++frame) NoticeFrame();
  EXPECT_FALSE(network.HasNotice());
}

TEST(NetworkManagerLocalIpTest, TheHostsAddressIsAnInterfacesIpv4AddressNeverLoopbackOrNone) {
  NetworkManager& network = NetworkManager::GetInstance();
  // The manager is a singleton shared with the other tests, so its address text is put back at the
  // end.
  const std::string saved = network.m_ipText;
  network.LookUpLocalIp();
  const std::optional<NetAddress> address = NetAddress::Parse(network.m_ipText, 0);
  ASSERT_TRUE(address) << network.m_ipText;
  EXPECT_NE(address->ip >> 24, 127u) << "loopback is never the host's address";
  network.m_ipText = saved;
}
}  // namespace
