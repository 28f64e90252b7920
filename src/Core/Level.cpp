#include "Core/Level.h"

#include <algorithm>
#include <memory>

#include "Composition/LogicComp.h"
#include "Composition/Scene.h"
#include "Composition/SoundEmitter.h"
#include "Composition/Space.h"
#include "Core/EditorLevel.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Log.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Window.h"
#include "Audio/AudioManager.h"
#include "Network/BaseNetwork.h"
#include "Network/Host.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"

namespace {
const InputManager* g_input = nullptr;
}  // namespace

const InputManager& Level::Input() { return g_input ? *g_input : InputManager::GetInstance(); }

void Level::UseInput(const InputManager* input) { g_input = input; }

void Level::Initialize() {
  Scene& scene = Scene::GetInstance();
  GameManager& match = GameManager::GetInstance();
  const FileResult loaded = scene.LoadFromFile("data/scenes/" + name);
  if (!loaded) {
    // A half-read scene is not played: whatever it made so far goes.
    scene.DestroySpaces();
    if (name == kMainMenu) {
      Log::CoreError("Level \"" + name + "\" could not be loaded and runs empty");
    } else {
      Log::CoreError("Level \"" + name + "\" could not be loaded; back to \"" + kMainMenu + "\"");
      // As every return to the main menu: one player, no match.
      match.m_inMenus = true;
      match.m_numPlayers = 1;
      match.ClearPlayers();
      GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(kMainMenu));
    }
    return;
  }
  Log::CoreInfo("Entered level \"" + name + "\"");

  Window& window = Window::GetInstance();
  if (match.m_inMenus) {
    if (match.m_localGame) window.SetupViewports(static_cast<unsigned int>(match.m_numPlayers));
    if (match.m_numPlayers == 1) match.CreateCameras();
    // A network game entered from the network menu: this machine becomes its host or client here.
    if (!match.m_localGame && !NetworkManager::CurrentPeer())
      NetworkManager::GetInstance().CreateNetwork(match.m_networkRole);
    InputManager::InstallCallbacks(window.GetHandle());
    return;
  }
  // Positional sounds fade with distance in a network match, where every machine hears its own ship.
  AudioManager::GetInstance().SetNetworkMatch(!match.m_localGame);
  if (match.m_localGame) {
    // A match level: the players' ships, arrows and cameras and the arena chalices, at the level's layout.
    match.SetupLocalMatch();
  } else if (const BaseNetwork* peer = NetworkManager::CurrentPeer()) {
    // This machine's own ship; the others come with their first records.
    const int ownIndex = peer->m_ownIndex;
    const auto& shipTypes = NetworkManager::GetInstance().m_shipTypes;
    const int shipType = ownIndex >= 0 && ownIndex < static_cast<int>(shipTypes.size())
                             ? shipTypes[static_cast<size_t>(ownIndex)]
                             : -1;
    match.SetupOwnNetworkShip(ownIndex, shipType);
  } else {
    Log::CoreError("Level \"" + name + "\" is a network match without a network; no ship is made");
  }
  // Menu components and the editor's interface may have taken the window's input callbacks.
  InputManager::InstallCallbacks(window.GetHandle());
}

void Level::Update() {
  LogicComp::UpdateAll();
  SoundEmitter::RefreshAll();
  ReturnAfterMatch();
  for (Space* space : Scene::GetInstance().spaces) space->DestroyDeadObjects();
  if (!GameManager::GetInstance().m_localGame) NetworkManager::UpdateNetwork();
  if (Input().GetKey(Key::F5) == KeyState::Pressed)
    GameStateManager::GetInstance().ChangeState(std::make_unique<EditorLevel>(name));
}

void Level::ReturnAfterMatch() {
  GameManager& match = GameManager::GetInstance();
  const InputManager& input = Input();
  if (!match.m_matchOver) return;
  // Pad 0's Start, or Enter for a player on the keyboard.
  const bool startPressed = input.IsPadPresent(0) && input.GetPadButton(0, PadButton::Start) == KeyState::Pressed;
  if (!startPressed && input.GetKey(Key::Enter) != KeyState::Pressed) return;
  match.m_winnerName.clear();
  match.PlayMenuMusic();
  if (!match.m_localGame) {
    // The host starts the rematch for everyone; a client waits for its REMATCH.
    if (auto* host = dynamic_cast<Host*>(NetworkManager::CurrentPeer())) StartRematch(*host);
    return;
  }
  BackToTheShipChoice(static_cast<int>(match.m_players.size()));
  match.ClearPlayers();
}

void Level::StartRematch(Host& host) {
  host.SendToClients(NetProtocol::BuildMessage(NetMessageType::REMATCH, &host));
  host.m_lobbyPlayerCount = std::max(1, host.ClientCount() + 1);
  BackToTheShipChoice(host.m_lobbyPlayerCount);
  host.Reset();
}

void Level::BackToTheShipChoice(int playerCount) {
  GameManager& match = GameManager::GetInstance();
  match.m_numPlayers = playerCount;
  Window::GetInstance().SetupViewports(static_cast<unsigned int>(playerCount));
  match.CreateCameras();
  match.m_inMenus = true;
  match.m_matchOver = false;
  match.m_introPlaying = false;
  GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(kShipChoice));
}

void Level::Shutdown() { Scene::GetInstance().DestroySpaces(); }
