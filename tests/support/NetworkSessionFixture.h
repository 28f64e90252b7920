#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Gameplay/GameManager.h"
#include "Graphics/Window.h"
#include "Network/NetDropLog.h"
#include "Network/NetworkManager.h"
#include "SceneFolderFixture.h"
#include "SimulatedLan.h"
#include "TestPeer.h"

// A network match on a simulated LAN: the GameManager in a network game and a TestPeer as the current
// peer, both put back (no peer, a local game, one player, one viewport) when the test ends.
class NetworkSessionTest : public SceneFolderTest {
 protected:
  void SetUp() override {
    SceneFolderTest::SetUp();
    NetDropLog::ResetThinning();
  }
  void TearDown() override {
    NetworkManager& network = NetworkManager::GetInstance();
    network.Shutdown();
    network.m_chosenLevelIndex = -1;
    GameManager& match = GameManager::GetInstance();
    match.m_localGame = true;
    match.m_numPlayers = 1;
    match.m_winnerName = "None";
    match.ClearPlayers();
    Window::GetInstance().SetupViewports(1);
    NetDropLog::ResetThinning();
    SceneFolderTest::TearDown();
  }

  // Starts a network match whose current peer has ownIndex and sends through endpoint to destinations.
  TestPeer& StartMatch(int ownIndex, DatagramEndpoint* endpoint, std::vector<BaseNetwork::Destination> destinations = {}) {
    GameManager::GetInstance().m_localGame = false;
    auto peer = std::make_unique<TestPeer>(ownIndex, endpoint, std::move(destinations));
    TestPeer& result = *peer;
    NetworkManager::GetInstance().StartSession(std::move(peer));
    return result;
  }

  SimulatedLan m_lan{7};
};
