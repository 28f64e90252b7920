// Temporary: the few kinds the peers need to get through the lobby, the menus and a match, until the full
// message handling lands.
#include <memory>
#include <string>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/GameStateManager.h"
#include "Core/Level.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/PlayerBoatChoices.h"
#include "Graphics/Window.h"
#include "Menus/PlayersTypeMenu.h"
#include "Network/BaseNetwork.h"
#include "Network/NetKindInfo.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"

namespace {
std::string CurrentScene() {
  const BaseGameState* current = GameStateManager::GetInstance().GetCurrent();
  return current ? current->name : "";
}

void HandleLobby(const NetMessage& message, BaseNetwork& peer) {
  const auto lobby = ReadPayload<LobbyPayload>(message);
  GameManager& match = GameManager::GetInstance();
  NetworkManager& network = NetworkManager::GetInstance();
  const int sender = message.sender;
  if (lobby.hasConfirmed) match.m_lobbyConfirmed[static_cast<size_t>(sender)] = lobby.confirmed[sender];
  if (lobby.goToShipChoice) {
    if (sender == 0 && CurrentScene() != "PlayerTypeMenu.json" && lobby.playerCount >= 1) {
      network.m_goToShipChoice = true;
      match.m_localGame = false;
      match.m_numPlayers = lobby.playerCount;
      Window::GetInstance().SetupViewports(static_cast<unsigned int>(lobby.playerCount.Get()));
      peer.m_lobbyPlayerCount = lobby.playerCount;
      match.CreateCameras();
      GameStateManager::GetInstance().ChangeState(std::make_unique<Level>("PlayerTypeMenu.json"));
    }
    GameObject* controller = Scene::GetInstance().FindObjectByName("Menucontroller");
    auto* menu = controller ? controller->GetComponent<PlayersTypeMenu>() : nullptr;
    if (lobby.shipChoice != -1) {
      network.m_shipTypes[static_cast<size_t>(sender)] = lobby.shipChoice;
      if (menu) menu->m_choices[static_cast<size_t>(sender)] = lobby.shipChoice;
    }
  } else if (lobby.hostLeft && sender == 0) {
    network.EndSession(NetworkManager::kNetworkMenu, "The host left the game");
  }
}

void HandleLevelCursor(const NetMessage& message) {
  if (message.sender != 0) return;
  if (CurrentScene() != "LevelSelectionMenu.json") {
    Window::GetInstance().SetSingleViewport("Player0");
    GameStateManager::GetInstance().ChangeState(std::make_unique<Level>("LevelSelectionMenu.json"));
    return;
  }
  PlayerBoatChoices::GetInstance().m_levelCursor = ReadPayload<LevelCursorPayload>(message).levelCursor;
}

void HandleStart(const NetMessage& message, BaseNetwork& peer) {
  const auto start = ReadPayload<StartPayload>(message);
  peer.m_inGame = start.inGame;
  peer.m_shipCode = start.shipCode;
  peer.m_playerCount = start.playerCount;
  static const int kTotals[] = {0, 0, 5, 7, 9};
  if (message.sender != 0 && start.playerCount >= 2) GameManager::GetInstance().m_totalChalices = kTotals[start.playerCount];
  NetworkManager& network = NetworkManager::GetInstance();
  if (network.m_chosenLevelIndex == -1) network.m_chosenLevelIndex = start.levelIndex;
}

void HandleChaliceTaken(const NetMessage& message) {
  const int id = ReadPayload<ChaliceTakenPayload>(message).chaliceId;
  for (Space* space : Scene::GetInstance().spaces) {
    if (space->name != "level") continue;
    if (GameObject* chalice = space->FindObjectByChaliceId(id))
      if (auto* transform = chalice->GetComponent<Transform>()) transform->SetPosition(glm::vec3(0.0f, -10000.0f, 0.0f));
  }
}

void HandleRematch(BaseNetwork& peer) {
  GameManager& match = GameManager::GetInstance();
  match.m_numPlayers = peer.m_lobbyPlayerCount >= 1 ? peer.m_lobbyPlayerCount : 1;
  Window::GetInstance().SetupViewports(static_cast<unsigned int>(match.m_numPlayers));
  match.CreateCameras();
  match.m_inMenus = true;
  match.m_matchOver = false;
  match.m_introPlaying = false;
  peer.Reset();
  GameStateManager::GetInstance().ChangeState(std::make_unique<Level>("PlayerTypeMenu.json"));
}
}  // namespace

void NetProtocol::HandleMessage(const NetMessage& message, BaseNetwork& peer) {
  const NetKindInfo* kind = FindNetKind(message.type);
  if (!kind) return;
  const NetMessageType type = message.Kind();
  if (type == NetMessageType::BOAT_STATE) {
    ApplyBoatState(message, peer);
    return;
  }
  if (message.sender >= 0 && message.sender == peer.m_ownIndex) return;
  BaseNetwork::SequenceEntries* table = peer.Table(kind->stamp);
  if (table && !BaseNetwork::AcceptSequence(*table, message.sender, message.sequence)) return;
  switch (type) {
    case NetMessageType::LOBBY: HandleLobby(message, peer); break;
    case NetMessageType::LEVEL_CURSOR: HandleLevelCursor(message); break;
    case NetMessageType::START: HandleStart(message, peer); break;
    case NetMessageType::CHALICE_TAKEN: HandleChaliceTaken(message); break;
    case NetMessageType::MATCH_WON: {
      GameManager& match = GameManager::GetInstance();
      match.m_matchOver = true;
      match.m_matchRunning = false;
      match.m_winnerName = peer.PlayerName(message.sender);
      break;
    }
    case NetMessageType::REMATCH: HandleRematch(peer); break;
    default: break;
  }
}
