/*
 * Applies join, lobby, menu, start and rematch records, checking first who sent them: the host is
 * player 0, and scene moves are accepted from it alone. Join gives the peer its index, which Lobby
 * and Start then rely on to tell this machine from the others. Lobby stores the player count that
 * Rematch later reads, and the ship types that broadside shots look up. Scene changes go through
 * GameStateManager, whose pending state is checked so that repeated records do not request the
 * same scene again.
 */
#include "Network/NetMenuHandling.h"

#include <memory>
#include <string>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Core/GameStateManager.h"
#include "Core/Level.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/PlayerBoatChoices.h"
#include "Graphics/Window.h"
#include "Menus/PlayersTypeMenu.h"
#include "Network/BaseNetwork.h"
#include "Network/NetPayloads.h"
#include "Network/NetworkManager.h"
#include "Network/RemoteSender.h"

namespace {
constexpr int kHostIndex = 0;

bool IsPlayerCount(int count) { return count >= 1 && count <= kNetMaxPlayers; }

// The scene the game shows from the next frame on: the requested one, else the running one.
bool SceneIsOrWillBe(const std::string& sceneFile) {
  const GameStateManager& states = GameStateManager::GetInstance();
  // A pending scene decides alone, even when the running scene is the one asked about, because the
  // running one is about to be replaced.
  if (const BaseGameState* pending = states.GetPending()) return pending->name == sceneFile;
  const BaseGameState* current = states.GetCurrent();
  return current && current->name == sceneFile;
}

void ChangeScene(const std::string& sceneFile) {
  GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(sceneFile));
}

PlayersTypeMenu* ShipChoiceMenu() {
  // Null when the scene has no object of this name, which makes TakeShipChoice drop the choice.
  GameObject* controller = Scene::GetInstance().FindObjectByName("Menucontroller");
  return controller ? controller->GetComponent<PlayersTypeMenu>() : nullptr;
}

// Object names count from 1: player 0 has "arrows1" and player 3 has "arrows4".
std::string ArrowsName(int player) { return "arrows" + std::to_string(player + 1); }

void TakeConfirmations(const NetMessage& message, const LobbyPayload& lobby, const BaseNetwork& peer) {
  GameManager& match = GameManager::GetInstance();
  const int sender = message.sender;
  for (int player = 0; player < kNetMaxPlayers; ++player) {
    // A client speaks for itself only; the host for everyone but this machine, whose own choice is its own.
    const bool heard = sender == kHostIndex ? player != peer.m_ownIndex : player == sender;
    // With own index 2, a host record updates players 0, 1 and 3, while a record from client 1
    // updates player 1 only.
    if (heard) match.m_lobbyConfirmed[static_cast<size_t>(player)] = lobby.confirmed[player];
  }
  // All four are redrawn from the stored flags, including those this record did not touch; a
  // confirmed player's arrows are hidden.
  for (int player = 0; player < kNetMaxPlayers; ++player) {
    const bool confirmed = match.m_lobbyConfirmed[static_cast<size_t>(player)];
    GameMenus::SwapShader(Scene::GetInstance().FindObjectByName(ArrowsName(player)), confirmed ? "invisible" : "texture");
  }
}

void GoToShipChoice(const NetMessage& message, const LobbyPayload& lobby, BaseNetwork& peer) {
  // Clients send no player count (-1): only the host moves the others to the ship choice.
  if (message.sender != kHostIndex || SceneIsOrWillBe(NetMenuHandling::kShipChoiceScene)) return;
  const int playerCount = lobby.playerCount;
  if (!IsPlayerCount(playerCount)) {
    RemoteSender::Ignore(message, "the ship choice needs a player count of 1 to 4, not " + std::to_string(playerCount));
    return;
  }
  GameManager& match = GameManager::GetInstance();
  // Reached once per move: after ChangeScene below, the scene is pending and the check at the top
  // turns away further copies.
  NetworkManager::GetInstance().m_goToShipChoice = true;
  match.m_localGame = false;
  match.m_numPlayers = playerCount;
  Window::GetInstance().SetupViewports(static_cast<unsigned int>(playerCount));
  // Kept on the peer for Rematch, which prefers this count over the one from START.
  peer.m_lobbyPlayerCount = playerCount;
  match.CreateCameras();
  ChangeScene(NetMenuHandling::kShipChoiceScene);
}

void TakeShipChoice(const NetMessage& message, const LobbyPayload& lobby) {
  const int choice = lobby.shipChoice;
  PlayersTypeMenu* menu = choice != -1 ? ShipChoiceMenu() : nullptr;
  if (!menu) return;
  const size_t sender = static_cast<size_t>(message.sender.Get());
  // A sender of -1 turns into a huge size_t and fails this check as well.
  if (sender >= menu->m_choices.size()) return;
  menu->m_choices[sender] = choice;
  // The menu's list serves the display, while m_shipTypes outlives the menu scene and later
  // decides the broadside: a choice of 2 means Galleon.
  NetworkManager::GetInstance().m_shipTypes[sender] = choice;
}
}  // namespace

void NetMenuHandling::Join(const NetMessage& message, BaseNetwork& peer) {
  if (peer.HasJoined()) {
    RemoteSender::Ignore(message, "this machine already has its player index " + std::to_string(peer.m_ownIndex));
    return;
  }
  const int assigned = ReadPayload<JoinPayload>(message).assignedIndex;
  // Index 0 is the host's own, so only 1 to 3 can be assigned.
  if (assigned <= kHostIndex || assigned >= kNetMaxPlayers) {
    RemoteSender::Ignore(message, "a joining machine gets an index of 1 to 3, not " + std::to_string(assigned));
    return;
  }
  peer.m_ownIndex = assigned;
}

void NetMenuHandling::Lobby(const NetMessage& message, BaseNetwork& peer) {
  const auto lobby = ReadPayload<LobbyPayload>(message);
  // The presence of "arrows1" stands for the ship-choice scene; elsewhere the confirmations are
  // skipped.
  if (lobby.hasConfirmed && Scene::GetInstance().FindObjectByName(ArrowsName(0))) TakeConfirmations(message, lobby, peer);
  // The scene move ignores clients, but the ship choice is taken from any sender. The return also
  // means that hostLeft is not looked at in a record with this flag.
  if (lobby.goToShipChoice) {
    GoToShipChoice(message, lobby, peer);
    TakeShipChoice(message, lobby);
    return;
  }
  if (!lobby.hostLeft) return;
  if (message.sender != kHostIndex) {
    RemoteSender::Ignore(message, "only the host leaves the lobby for everyone");
    return;
  }
  // Ends the session once the peer's update has returned; peer must not be used after this.
  NetworkManager::GetInstance().EndSession(NetworkManager::kNetworkMenu);
}

void NetMenuHandling::LevelCursor(const NetMessage& message, BaseNetwork&) {
  if (message.sender != kHostIndex) {
    RemoteSender::Ignore(message, "only the host moves the level cursor");
    return;
  }
  const GameStateManager& states = GameStateManager::GetInstance();
  const BaseGameState* pending = states.GetPending();
  if (pending && pending->name == kLevelChoiceScene) return;  // on its way there; the cursor follows later
  const BaseGameState* current = states.GetCurrent();
  // The cursor is applied only when the level choice is running and nothing is about to replace
  // it. In any other scene the record requests the level choice, and later ones return above until
  // it is running.
  if (!pending && current && current->name == kLevelChoiceScene) {
    PlayerBoatChoices::GetInstance().m_levelCursor = ReadPayload<LevelCursorPayload>(message).levelCursor;
    return;
  }
  Window::GetInstance().SetSingleViewport("Player0");
  ChangeScene(kLevelChoiceScene);
}

void NetMenuHandling::Start(const NetMessage& message, BaseNetwork& peer) {
  if (peer.m_ownIndex == kHostIndex || !peer.HasJoined()) {
    RemoteSender::Ignore(message, "only a joined client is started by the host");
    return;
  }
  const auto start = ReadPayload<StartPayload>(message);
  peer.m_inGame = start.inGame;
  peer.m_shipCode = start.shipCode;
  peer.m_playerCount = start.playerCount;
  // START is built before a sender index is set and so carries -1, which passes this test. The
  // totals are 2n + 1: 3 players play for 7 chalices. Other counts keep the old total.
  if (message.sender != kHostIndex) {
    GameManager& match = GameManager::GetInstance();
    switch (start.playerCount.Get()) {
      case 2: match.m_totalChalices = 5; break;
      case 3: match.m_totalChalices = 7; break;
      case 4: match.m_totalChalices = 9; break;
      default: break;
    }
  }
  NetworkManager& network = NetworkManager::GetInstance();
  // -1 means no level is chosen yet, so a later START does not replace the level already set.
  if (network.m_chosenLevelIndex == -1) network.m_chosenLevelIndex = start.levelIndex;
}

void NetMenuHandling::Rematch(const NetMessage& message, BaseNetwork& peer) {
  if (message.sender != kHostIndex) {
    RemoteSender::Ignore(message, "only the host starts a rematch");
    return;
  }
  GameManager& match = GameManager::GetInstance();
  // The players of the ship choice; the match's count when the lobby's never came.
  int players = peer.m_lobbyPlayerCount;
  // Falls back in order: a lobby count of 0 and a START count of 3 give 3, and if both are out of
  // range the match's own count is used.
  if (!IsPlayerCount(players)) players = IsPlayerCount(peer.m_playerCount) ? peer.m_playerCount : match.m_numPlayers;
  Level::BackToTheShipChoice(players);
  // Reset comes last, after the counts above have been read from the peer.
  peer.Reset();
}
