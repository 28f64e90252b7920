/*
 * Shows one ship type at a time with the picture of its controls. Update steps m_current, and
 * Select compares it with m_previous to redress the page only after a change. Because Select runs
 * before the step and behind the repeat gate, a newly chosen type appears when the gate next
 * opens, about 0.3 seconds after the key.
 */
#include "Menus/Controls.h"

#include "Core/InputManager.h"
#include "Menus/MenuSounds.h"
#include "Menus/ShipType.h"

namespace {
// The pictures of each ship type's controls, by type, and the scale its ship shows at here (the galleon shows
// bigger than in the ship choice); mesh and height are the ship choice's.
struct ControlsPage {
  const char* padPicture;
  const char* keyboardPicture;
  float scale;
};
// Indexed by ship type number, so the order has to match ShipType's: entry 2 is the galleon the
// page opens on.
const ControlsPage kPages[ShipType::kCount] = {
    {"data/meshes/phantomControls.obj", "data/meshes/phantomKeyboard.obj", 0.15f},
    {"data/meshes/frigateControls.obj", "data/meshes/frigateKeyboard.obj", 2.0f},
    {"data/meshes/galleonControls.obj", "data/meshes/galleonKeyboard.obj", 0.17f},
    {"data/meshes/triremeControls.obj", "data/meshes/triremeKeyboard.obj", 0.016f},
    {"data/meshes/junkControls.obj", "data/meshes/junkKeyboard.obj", 0.15f},
};
}  // namespace

void Controls::Initialize() {
  m_current = 2;
  m_first = 0;
  m_last = 4;
  m_repeatTimer = 0.0f;
  m_repeatDelay = 0.3f;
  // No type equals -1, so the first Select always dresses the page.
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
  float direction = StickOutsideDeadZone(0, PadAxis::LeftX);
  if (input.GetKey(Key::Left) == KeyState::Held) direction = -1.0f;
  const bool next = input.GetKey(Key::Right) == KeyState::Held || direction > 0.0f;
  // Right wins over Left when both keys are held, since next is tested first.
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
  if (const ShipType* type = ShipType::Find(m_current)) {
    const ControlsPage& page = kPages[m_current];
    // The pad is looked for only while dressing, so plugging one in changes the picture at the
    // next change of type.
    SwapMesh(m_pictureObject, Input().IsPadPresent(0) ? page.padPicture : page.keyboardPicture);
    DressShip(m_shipObject, type->shipMesh, page.scale, type->height);
  }
  m_previous = m_current;
}
