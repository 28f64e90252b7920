/*
 * Lets a player pick a level from a grid of six tiles, locally or for a whole network game. Each
 * frame Update lights the current tile and takes a pick, then, past the repeat gate, handles back
 * and the moves. PlayerBoatChoices carries the cursor: the local player or host writes it at the
 * end of the frame, while a client only reads it. A pick goes through LevelExists before anything
 * changes, so a level without a file leaves the menu as it was.
 */
#include "Menus/LevelSelection.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/InputManager.h"
#include "Core/Log.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/PlayerBoatChoices.h"
#include "Graphics/Window.h"
#include "Menus/MenuSounds.h"
#include "Network/Host.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Network/NetworkManager.h"

namespace {
const char* const kLevelScenes[] = {"Level_OpenSeaLevel.json", "Level_WindyLevel.json", "Level_CoralLevel.json",
                                    "Level_IcyLevel.json",     "Level_RockLevel.json",  "Level_BigLevel.json"};
constexpr int32_t kRowLength = 3;
constexpr float kLitGrowth = 0.1f;
}  // namespace

const char* LevelSelection::LevelScene(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(std::size(kLevelScenes)) ? kLevelScenes[index] : nullptr;
}

bool LevelSelection::LevelExists(int32_t index) {
  const char* scene = LevelScene(index);
  std::error_code error;
  // The null test comes first because a null name must not be joined to the path. The error_code
  // form makes a failed file query return false instead of throwing.
  return scene && std::filesystem::is_regular_file(std::string("data/scenes/") + scene, error);
}

void LevelSelection::Initialize() {
  StartButtonMenu(0, 5, {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6"});
  m_backToMain = false;
  GameManager::GetInstance().CreateCameras();
}

void LevelSelection::Update() {
  Highlight();
  // Picking stands before the repeat gate, so a press counts even while a step is still waiting.
  if (PadZeroOrKeyPressed(PadButton::A, Key::Enter) || PadPressed(0, PadButton::Start)) {
    MenuSounds::Play(MenuSounds::kSelect);
    if (LevelExists(m_current)) {
      Select();
      GameManager::GetInstance().PlayCombatMusic();
    } else {
      Refuse(m_current);
    }
  }
  if (m_repeatDelay > m_repeatTimer) {
    m_repeatTimer += FrameTime();
    return;
  }
  PlayerBoatChoices& choices = PlayerBoatChoices::GetInstance();
  const GameManager& match = GameManager::GetInstance();
  Host* host = dynamic_cast<Host*>(NetworkManager::CurrentPeer());
  if (!match.m_localGame && !host) {
    // A client's highlight is the host's.
    m_current = std::clamp(choices.m_levelCursor, 0, m_last);
    return;
  }
  if (PadZeroOrKeyPressed(PadButton::B, Key::Escape)) {
    // GoBack is not used, as it would drop to one player; the ship choice needs its player count
    // and split screen back.
    SetUpPlayers(std::clamp(choices.m_count, 1, GameManager::kMaxPlayers));
    MenuSounds::Play(MenuSounds::kBack);
    ChangeScene("PlayerTypeMenu.json");
  }
  // This goes out before the moves below, so clients learn of a step at the next frame past the
  // gate.
  if (host && !match.m_localGame) {
    LevelCursorPayload cursor;
    cursor.levelCursor = m_current;
    host->SendToClients(NetProtocol::BuildMessage(NetMessageType::LEVEL_CURSOR, host, cursor));
  }
  const InputManager& input = Input();
  float horizontal = StickOutsideDeadZone(0, PadAxis::LeftX);
  if (input.GetKey(Key::Left) == KeyState::Held) horizontal = -1.0f;
  if (input.GetKey(Key::Right) == KeyState::Held) horizontal = 1.0f;
  // Left and right ignore the rows: 2 goes on to 3 in the lower row, and 5 wraps to 0.
  if (horizontal > 0.0f) {
    MoveNext(m_current);
    m_repeatTimer = 0.0f;
  } else if (horizontal < 0.0f) {
    MovePrevious(m_current);
    m_repeatTimer = 0.0f;
  }
  float vertical = -StickOutsideDeadZone(0, PadAxis::LeftY);  // up is negative on the stick
  if (input.GetKey(Key::Up) == KeyState::Held) vertical = 1.0f;
  if (input.GetKey(Key::Down) == KeyState::Held) vertical = -1.0f;
  if (vertical < 0.0f) {
    // Rows do not wrap: down takes 1 to 4 but leaves 4 where it is. Sideways moves come first, so
    // right and down together take 0 to 1 and then to 4.
    if (m_current < kRowLength) {
      MenuSounds::Play(MenuSounds::kMove);
      m_current += kRowLength;
    }
    m_repeatTimer = 0.0f;
  } else if (vertical > 0.0f) {
    if (m_current >= kRowLength) {
      MenuSounds::Play(MenuSounds::kMove);
      m_current -= kRowLength;
    }
    m_repeatTimer = 0.0f;
  }
  choices.m_levelCursor = m_current;
}

void LevelSelection::Select() {
  const char* scene = LevelScene(m_current);
  if (!scene) return;
  if (!LevelExists(m_current)) {
    Refuse(m_current);
    return;
  }
  GameManager& match = GameManager::GetInstance();
  if (!match.m_localGame) {
    // The host's pick: the network start sends it to the clients; a client picks nothing.
    if (!dynamic_cast<Host*>(NetworkManager::CurrentPeer())) return;
    // The local path leaves the menus inside PlayersFromChoices, which a network host does not
    // call, so the flag is cleared here.
    match.m_inMenus = false;
    NetworkManager::GetInstance().m_chosenLevelIndex = m_current;
    ChangeScene(scene);
    return;
  }
  PlayersFromChoices();
  ChangeScene(scene);
}

void LevelSelection::Refuse(int32_t index) {
  const char* scene = LevelScene(index);
  Log::ClientWarn(std::string("Level \"") + (scene ? scene : "?") + "\" is not there yet; tile " +
                  std::to_string(index + 1) + " is refused");
  MenuSounds::Play(MenuSounds::kBack);
}

void LevelSelection::Highlight() {
  // Scale is added and taken away in steps of 0.1, so each tile must be lit and unlit once per
  // change; running this every frame would keep the tile growing.
  if (m_previous == m_current) return;
  const auto tile = [this](int32_t index) -> GameObject* {
    return index >= 0 && index < static_cast<int32_t>(m_buttons.size()) ? FindObject(m_buttons[index]) : nullptr;
  };
  if (m_previous != -1) {
    GameObject* lit = tile(m_previous);
    if (!lit) return;
    if (auto* transform = lit->GetComponent<Transform>()) transform->AddScale(glm::vec3(-kLitGrowth));
    SwapShader(lit, "light");
  }
  GameObject* chosen = tile(m_current);
  // A tile that is not found leaves m_previous unchanged, so the highlight is tried again next
  // frame.
  if (!chosen) return;
  SwapShader(chosen, "texture");
  if (auto* transform = chosen->GetComponent<Transform>()) transform->AddScale(glm::vec3(kLitGrowth));
  m_previous = m_current;
}
