/*
 * Lets up to four players pick and confirm a ship, then stores the picks and moves on to the level
 * choice. Update first tests whether everyone has confirmed, then animates the markers and reads
 * input: UpdatePlayer for each player of a local game, UpdateOwnPlayer for this machine's player
 * in a network game. m_choices and m_confirmed are indexed by player throughout. In a network game
 * the manager's m_lobbyConfirmed is the master copy and overwrites m_confirmed at each update.
 */
#include "Menus/PlayersTypeMenu.h"

#include <imgui.h>

#include <algorithm>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/InputManager.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/PlayerBoatChoices.h"
#include "Graphics/Camera.h"
#include "Graphics/Window.h"
#include "Menus/MenuSounds.h"
#include "Menus/ShipType.h"
#include "Network/BaseNetwork.h"
#include "Network/Host.h"
#include "Network/NetworkManager.h"

namespace {
const char* const kMarkerNames[] = {"ArrowRed", "ArrowBlue", "ArrowYellow", "ArrowGreen"};
constexpr float kMarkerTop = 80.0f;
constexpr float kMarkerBottom = 75.0f;

// Gives 0 for an unknown viewport or one without height, which also avoids dividing by zero. A 960
// by 540 viewport gives 1.78.
float AspectOf(const std::string& viewportName) {
  const auto& viewports = Window::GetInstance().GetViewports();
  const auto found = viewports.find(viewportName);
  if (found == viewports.end() || found->second.height == 0) return 0.0f;
  return static_cast<float>(found->second.width) / static_cast<float>(found->second.height);
}

// The "arrows" object of player p, shown with "texture" while the player still chooses.
std::string ChoiceArrowsName(int player) { return "arrows" + std::to_string(player + 1); }
}  // namespace

// The clamp keeps loops that use this count within the per-player arrays, whatever m_numPlayers
// holds.
int PlayersTypeMenu::PlayerCount() const {
  return std::clamp(GameManager::GetInstance().m_numPlayers, 1, GameManager::kMaxPlayers);
}

void PlayersTypeMenu::Initialize() {
  GameManager& match = GameManager::GetInstance();
  match.m_introPlaying = false;
  match.m_cinematic = false;
  match.m_inMenus = true;
  match.m_matchOver = false;
  m_first = 0;
  m_last = ShipType::kCount - 1;
  m_repeatTimer = 0.0f;
  m_repeatDelay = 0.3f;
  m_archetypes.clear();
  for (const ShipType& type : ShipType::All()) m_archetypes.emplace_back(type.archetype);
  if (match.m_numPlayers > 2) MoveSplitCameras(PlayerCount());
  for (int i = 0; i < GameManager::kMaxPlayers; ++i) {
    GameObject* marker = FindObject(kMarkerNames[i]);
    // Pointers to scene objects are looked up once here and may be null, so the code using them
    // has to test them.
    m_arrows[i] = marker ? marker->GetComponent<Transform>() : nullptr;
    m_ships[i] = FindObject("Boat " + std::to_string(i + 1));
    if (auto* shipTransform = m_ships[i] ? m_ships[i]->GetComponent<Transform>() : nullptr)
      shipTransform->SetRotation(glm::vec3(0.0f));
    m_plates[i] = FindObject("Button" + std::to_string(i));
  }
  if (!match.m_localGame) {
    if (BaseNetwork* peer = NetworkManager::CurrentPeer()) peer->m_inGame = false;
  }
  // Without this, confirmations left from an earlier lobby would be copied into m_confirmed by the
  // next Update of a network game.
  match.m_lobbyConfirmed.fill(false);
}

void PlayersTypeMenu::Update() {
  GameManager& match = GameManager::GetInstance();
  const int count = PlayerCount();
  // Each split view keeps the shape of its viewport.
  if (match.m_numPlayers >= 2) {
    for (int i = 1; i <= count; ++i) {
      if (!match.m_cameras[i]) continue;
      // With three players, camera 1 takes the shape of "Player0" and cameras 2 and 3 that of
      // "Player1"; with two or four, all of them take "Player0".
      const char* viewport = count == 3 && i > 1 ? "Player1" : "Player0";
      match.m_cameras[i]->SetProjection(AspectOf(viewport));
    }
  }
  const BaseNetwork* peer = match.m_localGame ? nullptr : NetworkManager::CurrentPeer();
  if (peer) std::copy(match.m_lobbyConfirmed.begin(), match.m_lobbyConfirmed.end(), m_confirmed.begin());
  // Tested before this update's input is read, so the press that confirms the last player does not
  // also start the game. Slots beyond the player count are ignored.
  const bool everyoneConfirmed = std::all_of(m_confirmed.begin(), m_confirmed.begin() + count, [](bool c) { return c; });
  if (everyoneConfirmed && (PadZeroOrKeyPressed(PadButton::Start, Key::Enter) || PadPressed(0, PadButton::A))) {
    // Only the host of a network game starts it; a client waits for the host's level choice.
    const bool client = !match.m_localGame && !dynamic_cast<const Host*>(peer);
    if (client || HasDuplicateChoices()) {
      MenuSounds::Play(MenuSounds::kBack);
      return;
    }
    MenuSounds::Play(MenuSounds::kSelect);
    Start();
  }
  PlaceArrows();
  if (!match.m_localGame) {
    if (peer) UpdateOwnPlayer(peer->m_ownIndex);
    return;
  }
  for (int player = 0; player < count; ++player)
    if (!UpdatePlayer(player)) return;
}

void PlayersTypeMenu::UpdateOwnPlayer(int own) {
  // own indexes the fixed arrays below, so an index outside them ends the update before anything
  // is written.
  if (own < 0 || own >= GameManager::kMaxPlayers) return;
  GameManager& match = GameManager::GetInstance();
  NetworkManager& network = NetworkManager::GetInstance();
  network.m_shipTypes[static_cast<size_t>(own)] = m_choices[static_cast<size_t>(own)];
  for (int player = 0; player < GameManager::kMaxPlayers; ++player) ShowBoatChoice(player);
  if (m_repeatDelay > m_repeatTimer) {
    m_repeatTimer += FrameTime();
    return;
  }
  const InputManager& input = Input();
  const bool enter = input.GetKey(Key::Enter) == KeyState::Pressed;
  const bool escape = input.GetKey(Key::Escape) == KeyState::Pressed;
  if ((PadPressed(0, PadButton::A) || PadPressed(0, PadButton::Start) || enter) && !m_confirmed[own]) {
    SetConfirmed(own, true);
    // The lobby table has to be set along with m_confirmed, because the next Update copies the
    // table back and would undo the confirmation.
    match.m_lobbyConfirmed[own] = m_changed = true;
  }
  if (PadPressed(0, PadButton::B) || escape) {
    if (m_confirmed[own]) {
      SetConfirmed(own, false);
      match.m_lobbyConfirmed[own] = false;
      m_changed = true;
    } else {
      // A client stays; the host leaving ends the game for everyone.
      if (dynamic_cast<const Host*>(NetworkManager::CurrentPeer())) {
        MenuSounds::Play(MenuSounds::kBack);
        network.LeaveAsHost();
      }
      return;
    }
  }
  // A confirmed choice is locked; B or Escape has to withdraw it before the ship can be changed.
  if (m_confirmed[own]) return;
  float direction = StickOutsideDeadZone(0, PadAxis::LeftX);
  bool next = false;
  if (input.GetKey(Key::Right) == KeyState::Held)
    next = true;
  else if (input.GetKey(Key::Left) == KeyState::Held)
    direction = -1.0f;
  int32_t& choice = m_choices[static_cast<size_t>(own)];
  if (next || direction > 0.0f) {
    MoveNext(choice);
  } else if (direction < 0.0f) {
    MovePrevious(choice);
  } else {
    // Leaving without a move keeps m_changed and the repeat timer as they are, so the next push
    // acts at once.
    return;
  }
  m_changed = true;
  m_repeatTimer = 0.0f;
}

bool PlayersTypeMenu::UpdatePlayer(int player) {
  const InputManager& input = Input();
  ShowBoatChoice(player);
  // In a local game each player has a separate repeat timer, so one player's step does not restart
  // another's delay.
  if (m_repeatDelay > m_timers[player]) {
    m_timers[player] += FrameTime();
    return false;
  }
  const bool enter = input.GetKey(Key::Enter) == KeyState::Pressed;
  const bool escape = input.GetKey(Key::Escape) == KeyState::Pressed;
  if ((PadPressed(player, PadButton::A) || PadPressed(player, PadButton::Start) || enter) && !m_confirmed[player])
    SetConfirmed(player, true);
  if (PadPressed(player, PadButton::B) || escape) {
    // Back works in two stages: it withdraws a confirmation first, and only an unconfirmed player
    // leaves for the player count menu.
    if (m_confirmed[player]) {
      SetConfirmed(player, false);
    } else {
      GoBack("ChooseNumPlayers.json");
    }
  }
  if (m_confirmed[player]) return true;
  float direction = StickOutsideDeadZone(player, PadAxis::LeftX);
  bool next = false;
  // The arrow keys steer player 0 alone; the others step with the stick of their own pad.
  if (player == 0) {
    if (input.GetKey(Key::Right) == KeyState::Held)
      next = true;
    else if (input.GetKey(Key::Left) == KeyState::Held)
      direction = -1.0f;
  }
  int32_t& choice = m_choices[static_cast<size_t>(player)];
  if (next || direction > 0.0f) {
    MoveNext(choice);
    m_timers[player] = 0.0f;
  } else if (direction < 0.0f) {
    MovePrevious(choice);
    m_timers[player] = 0.0f;
  }
  return true;
}

// Keeps the flag and the arrows in step, but does not touch the lobby table, which network callers
// write themselves. The object names count from 1, so player 0 has "arrows1".
void PlayersTypeMenu::SetConfirmed(int player, bool confirmed) {
  m_confirmed[player] = confirmed;
  SwapShader(FindObject(ChoiceArrowsName(player)), confirmed ? "invisible" : "texture");
}

void PlayersTypeMenu::Start() {
  GameManager& match = GameManager::GetInstance();
  PlayerBoatChoices& choices = PlayerBoatChoices::GetInstance();
  // Read before m_numPlayers is set to 1 further down, since PlayerCount is derived from it and
  // the later value would lose the other players' ships.
  const int count = PlayerCount();
  choices.m_paths.clear();
  for (int i = 0; i < count; ++i) {
    const ShipType* type = ShipType::Find(m_choices[static_cast<size_t>(i)]);
    // An unknown type still adds an entry, so that entry i remains player i's.
    choices.m_paths.emplace_back(type ? type->archetype : "");
  }
  choices.m_count = count;
  if (!match.m_localGame) {
    // The host's level choice; the player count stays that of the network game.
    Window::GetInstance().SetSingleViewport("Player0");
    ChangeScene("LevelSelectionMenu.json");
    return;
  }
  match.m_numPlayers = 1;
  Window::GetInstance().SetupViewports(1);
  match.CreateCameras();
  ChangeScene("LevelSelectionMenu.json");
}

void PlayersTypeMenu::ShowBoatChoice(int player) {
  const int32_t choice = m_choices[static_cast<size_t>(player)];
  // m_shown remembers the choice last handled, so meshes are swapped only when it changes instead
  // of at every update.
  if (choice == m_shown[player]) return;
  if (const ShipType* type = ShipType::Find(choice)) {
    SwapMesh(m_plates[player], type->plateMesh);
    DressShip(m_ships[player], type->shipMesh, type->scale, type->height);
  }
  m_shown[player] = choice;
}

void PlayersTypeMenu::PlaceArrows() {
  const float dt = FrameTime();
  for (int i = 0; i < PlayerCount(); ++i) {
    if (Transform* marker = m_arrows[i]) {
      marker->Rotate({0.0f, m_arrowSpeed * dt, 0.0f});
      marker->Translate({0.0f, m_arrowUp[i] ? m_arrowSpeed * dt : -m_arrowSpeed * dt, 0.0f});
      // The direction turns only after a limit is passed, and each direction tests just its own
      // limit. A marker that overshoots to 80.3 starts to fall and is not turned again until it is
      // below 75.
      if (m_arrowUp[i] && marker->position.y > kMarkerTop) m_arrowUp[i] = false;
      else if (!m_arrowUp[i] && marker->position.y < kMarkerBottom) m_arrowUp[i] = true;
    }
    if (auto* ship = m_ships[i] ? m_ships[i]->GetComponent<Transform>() : nullptr)
      ship->Rotate({0.0f, m_shipSpin[i] * dt, 0.0f});
  }
}

bool PlayersTypeMenu::HasDuplicateChoices() const {
  // Works on a copy, because sorting m_choices itself would mix up which player chose what.
  // Sorting puts equal types side by side: {2, 0, 2} becomes {0, 2, 2}, and the pair is found.
  std::vector<int32_t> inPlay(m_choices.begin(), m_choices.begin() + PlayerCount());
  std::sort(inPlay.begin(), inPlay.end());
  return std::adjacent_find(inPlay.begin(), inPlay.end()) != inPlay.end();
}

void PlayersTypeMenu::Edit() {
  for (int i = 0; i < GameManager::kMaxPlayers; ++i)
    ImGui::BulletText("Player%d: type %d%s", i, m_choices[static_cast<size_t>(i)], m_confirmed[i] ? " (confirmed)" : "");
}
