#include "Menus/Controls.h"

#include <iterator>

#include "Core/InputManager.h"
#include "Menus/MenuSounds.h"

namespace {
struct ControlsPage {
  const char* padPicture;
  const char* keyboardPicture;
  const char* shipMesh;
  float scale;
  float height;
};
// By ship type, numbered as in the ship choice; the galleon shows bigger here than there. The menu meshes have
// their waterline at y = 0 at these scales.
const ControlsPage kPages[] = {
    {"data/meshes/phantomControls.obj", "data/meshes/phantomKeyboard.obj", "data/meshes/phantom_with_sails.obj", 0.15f,
     0.0f},
    {"data/meshes/frigateControls.obj", "data/meshes/frigateKeyboard.obj", "data/meshes/frigate.obj", 2.0f, 0.0f},
    {"data/meshes/galleonControls.obj", "data/meshes/galleonKeyboard.obj", "data/meshes/galleon_with_sails.obj", 0.17f,
     0.0f},
    {"data/meshes/triremeControls.obj", "data/meshes/triremeKeyboard.obj", "data/meshes/our_trirreme.obj", 0.016f,
     0.0f},
    {"data/meshes/junkControls.obj", "data/meshes/junkKeyboard.obj", "data/meshes/junk_with_sails.obj", 0.15f, 0.0f},
};
constexpr float kDeadZone = 0.2f;
}  // namespace

void Controls::Initialize() {
  m_current = 2;
  m_first = 0;
  m_last = 4;
  m_repeatTimer = 0.0f;
  m_repeatDelay = 0.3f;
  m_previous = -1;
  m_shipObject = FindObject("Boat");
  m_pictureObject = FindObject("Controls");
}

void Controls::Update() {
  if (PadZeroOrKeyPressed(PadButton::B, Key::Escape)) GoBack("MainMenu.json");
  if (m_repeatDelay > m_repeatTimer) {
    m_repeatTimer += FrameTime();
    return;
  }
  Select();
  const InputManager& input = Input();
  float direction = 0.0f;
  const float horizontal = input.GetPadAxis(0, PadAxis::LeftX);
  if (horizontal > kDeadZone || horizontal < -kDeadZone) direction = horizontal;
  if (input.GetKey(Key::Left) == KeyState::Held) direction = -1.0f;
  const bool next = input.GetKey(Key::Right) == KeyState::Held || direction > 0.0f;
  if (!next && direction >= 0.0f) return;
  if (next)
    MoveNext(m_current);
  else
    MovePrevious(m_current);
  m_repeatTimer = 0.0f;
  MenuSounds::Play(MenuSounds::kMove);
}

void Controls::Select() {
  if (m_current == m_previous) return;
  if (m_current >= 0 && m_current < static_cast<int32_t>(std::size(kPages))) {
    const ControlsPage& page = kPages[m_current];
    SwapMesh(m_pictureObject, Input().IsPadPresent(0) ? page.padPicture : page.keyboardPicture);
    DressShip(m_shipObject, page.shipMesh, page.scale, page.height);
  }
  m_previous = m_current;
}
