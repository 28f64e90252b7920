/*
 * Steps through a set of named buttons with pad or keyboard and opens the scene behind the chosen
 * one. StartButtonMenu loads the names, the index range and the repeat gate, so it has to run
 * before Update. Each Update eases the buttons, then handles a choice, then, past the gate, back
 * and movement. m_current ties these together: it indexes m_buttons for the highlight and the
 * target table for the choice.
 */
#include "Menus/MainMenu.h"

#include <imgui.h>

#include <iterator>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/InputManager.h"
#include "Gameplay/GameManager.h"
#include "Menus/MenuSounds.h"

namespace {
constexpr float kSelectedScale = 1.3f;
constexpr float kRestScale = 1.0f;
// 450 is 90 plus a full turn of 360 degrees, so a button ends up facing the same way whether
// selected or not.
constexpr float kSelectedAngle = 450.0f;
constexpr float kRestAngle = 90.0f;

// Row i is the scene for button i of the list in Initialize, so both must keep the same order: row
// 0 belongs to "Quit", row 5 to "Multiplayer".
const char* const kMainMenuTargets[] = {"ConfirmationMenu.json", "CreditsMenu.json", "OptionsMenu.json",
                                        "ControlsMenu.json",     "NetworkMenu.json", "ChooseNumPlayers.json"};
}  // namespace

void MainMenu::StartButtonMenu(int32_t opening, int32_t last, std::vector<std::string> buttons) {
  EnterMenus();
  m_current = opening;
  m_first = 0;
  m_last = last;
  m_repeatTimer = 0.0f;
  m_repeatDelay = 0.3f;
  m_previous = -1;
  m_buttons = std::move(buttons);
}

void MainMenu::Initialize() {
  GameManager::GetInstance().PlayMenuMusic();
  StartButtonMenu(5, 5, {"Quit", "Credits", "Options", "Controls", "OnlinePlay", "Multiplayer"});
  m_backToMain = false;
}

void MainMenu::Update() {
  Highlight();
  if (PadZeroOrKeyPressed(PadButton::A, Key::Enter)) {
    MenuSounds::Play(MenuSounds::kSelect);
    Select();
  }
  const float dt = FrameTime();
  // The timer stops growing once it reaches the delay and restarts on a move, so a held key steps
  // about every 0.3 s, while the first push after a rest acts at once.
  if (m_repeatDelay > m_repeatTimer) {
    m_repeatTimer += dt;
    return;
  }
  if (PadZeroOrKeyPressed(PadButton::B, Key::Escape)) {
    if (m_backToMain) {
      GoBack("MainMenu.json");
      return;
    }
    if (m_backToOptions) {
      GoBack("OptionsMenu.json");
      return;
    }
  }
  const InputManager& input = Input();
  // Pushing the stick up gives negative values.
  float direction = -StickOutsideDeadZone(0, PadAxis::LeftY);
  if (input.GetKey(Key::Down) == KeyState::Held) direction = -1.0f;
  if (input.GetKey(Key::Up) == KeyState::Held || direction > 0.0f) {
    MoveNext(m_current);
    m_repeatTimer = 0.0f;
  } else if (direction < 0.0f) {
    MovePrevious(m_current);
    m_repeatTimer = 0.0f;
  }
}

void MainMenu::Select() {
  if (m_current < 0 || m_current >= static_cast<int32_t>(std::size(kMainMenuTargets))) return;
  ChangeScene(kMainMenuTargets[m_current]);
}

void MainMenu::Highlight() {
  const float dt = FrameTime();
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    GameObject* button = FindObject(m_buttons[i]);
    auto* transform = button ? button->GetComponent<Transform>() : nullptr;
    if (!transform) continue;
    const bool selected = static_cast<int32_t>(i) == m_current;
    const float targetScale = selected ? kSelectedScale : kRestScale;
    const float targetAngle = selected ? kSelectedAngle : kRestAngle;
    // Covers 2 * dt of the remaining distance: with dt 0.016, a scale of 1.0 heading for 1.3 gains
    // 0.3 * 0.032 = 0.0096.
    const glm::vec3 scale = transform->scale + (glm::vec3(targetScale) - transform->scale) * (2.0f * dt);
    glm::vec3 rotation = transform->rotation;
    rotation.x += (targetAngle - rotation.x) * dt * 4.0f;
    transform->scale = scale;
    transform->AddScale(glm::vec3(0.0f));  // refits the updatable volumes to the new scale
    transform->SetRotation(rotation);
  }
  const auto exists = [this](int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(m_buttons.size()) && FindObject(m_buttons[index]);
  };
  if (m_previous != m_current && (m_previous == -1 || exists(m_previous)) && exists(m_current))
    m_previous = m_current;
}

void MainMenu::Edit() {
  GameMenus::Edit();
  for (size_t i = 0; i < m_buttons.size(); ++i)
    ImGui::BulletText("%zu %s%s", i, m_buttons[i].c_str(), static_cast<int32_t>(i) == m_current ? " (selected)" : "");
}
