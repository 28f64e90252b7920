/*
 * Turns GLFW window events and polled gamepads into per-frame key, button, cursor, scroll and axis
 * state. The free callback functions hand events to the interface's callbacks where one is set,
 * and record keys, mouse buttons, scrolling and cursor positions in the single InputManager.
 * Events arrive while GLFW polls; Update then has to run once per frame, since each call advances
 * the button edges and would end a press early if repeated. Pads have no callback here, so Update
 * reads them itself.
 */
#include "Core/InputManager.h"

#include <GLFW/glfw3.h>

#include "Core/EvdevGamepadSource.h"
#include "Core/GlfwGamepadSource.h"

namespace {
// The entries start out null, and the window callbacks look them up at each event, so
// SetInterfaceCallbacks may run before or after InstallCallbacks.
InterfaceCallbacks& Interface() {
  static InterfaceCallbacks callbacks;
  return callbacks;
}

void KeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods) {
  if (Interface().key) Interface().key(window, key, scancode, action, mods);
  InputManager::GetInstance().OnKey(window, key, scancode, action, mods);
}
void CharCallback(GLFWwindow* window, unsigned int codepoint) {
  if (Interface().character) Interface().character(window, codepoint);
}
void CursorPosCallback(GLFWwindow* window, double x, double y) {
  InputManager::GetInstance().OnCursorPos(window, x, y);
}
void CursorEnterCallback(GLFWwindow* window, int entered) {
  if (Interface().cursorEnter) Interface().cursorEnter(window, entered);
}
void ScrollCallback(GLFWwindow* window, double xoffset, double yoffset) {
  if (Interface().scroll) Interface().scroll(window, xoffset, yoffset);
  InputManager::GetInstance().OnScroll(window, xoffset, yoffset);
}
void MouseButtonCallback(GLFWwindow* window, int button, int action, int mods) {
  if (Interface().mouseButton) Interface().mouseButton(window, button, action, mods);
  InputManager::GetInstance().OnMouseButton(window, button, action, mods);
}
}  // namespace

InputManager& InputManager::GetInstance() {
  static InputManager instance(
      std::make_unique<EvdevGamepadSource>(std::make_unique<GlfwGamepadSource>(), GlfwGamepadSource::GamepadName));
  return instance;
}

// GLFW keeps one callback of each kind per window, so these calls replace whatever was set. The
// previous callbacks they return are dropped; an interface gets its events through
// SetInterfaceCallbacks instead.
void InputManager::InstallCallbacks(GLFWwindow* window) {
  if (!window) return;
  glfwSetKeyCallback(window, KeyCallback);
  glfwSetCharCallback(window, CharCallback);
  glfwSetCursorPosCallback(window, CursorPosCallback);
  glfwSetCursorEnterCallback(window, CursorEnterCallback);
  glfwSetScrollCallback(window, ScrollCallback);
  glfwSetMouseButtonCallback(window, MouseButtonCallback);
}

void InputManager::SetInterfaceCallbacks(const InterfaceCallbacks& callbacks) { Interface() = callbacks; }

InputManager::InputManager(std::unique_ptr<IGamepadSource> gamepads) : m_gamepads(std::move(gamepads)) {}

void InputManager::OnKey(GLFWwindow*, int key, int, int action, int) {
  const int index = KeyIndexFromGlfwKey(key);
  if (index < 0) return;
  if (action == GLFW_PRESS)
    m_keys[index].Record(KeyState::Pressed);
  else if (action == GLFW_RELEASE)
    m_keys[index].Record(KeyState::Released);
}

void InputManager::OnCursorPos(GLFWwindow*, double x, double y) {
  m_cursor = glm::vec2(static_cast<float>(x), static_cast<float>(y));
}

void InputManager::OnScroll(GLFWwindow*, double, double yoffset) {
  m_scrolled = true;
  m_scroll = static_cast<float>(yoffset);
}

void InputManager::OnMouseButton(GLFWwindow*, int button, int action, int) {
  if (button < 0 || button >= kMouseButtonCount) return;
  if (action == GLFW_PRESS)
    m_mouseButtons[button].Record(KeyState::Pressed);
  else if (action == GLFW_RELEASE)
    m_mouseButtons[button].Record(KeyState::Released);
}

void InputManager::Update() {
  UpdateMouseStates();
  UpdateKeyStates();
  PollGamepads();
}

void InputManager::UpdateMouseStates() {
  // The flag tells a fresh offset from last frame's. After a scroll of 1, the next Update clears
  // the flag and leaves 1 readable; the Update after that finds no flag and sets 0.
  if (m_scrolled)
    m_scrolled = false;
  else
    m_scroll = 0.0f;

  // Moving from (100, 200) to (110, 190) gives (10, 10): right and up are both positive.
  if (m_cursor == m_previousCursor) {
    m_cursorDelta = glm::vec2(0.0f);
  } else {
    // Window y grows downwards; the delta's y grows upwards.
    m_cursorDelta = glm::vec2(m_cursor.x - m_previousCursor.x, m_previousCursor.y - m_cursor.y);
    m_previousCursor = m_cursor;
  }

  for (ButtonEdge& button : m_mouseButtons) button.Advance();
}

void InputManager::UpdateKeyStates() {
  for (ButtonEdge& key : m_keys) key.Advance();
}

void InputManager::PollGamepads() {
  for (int number = 0; number < kPadCount; ++number) {
    Pad& pad = m_pads[number];
    // The reading is reused from poll to poll, so old changes must go before Read or they would be
    // replayed below.
    for (std::vector<bool>& changes : pad.reading.changes) changes.clear();
    pad.present = m_gamepads && m_gamepads->Read(number, pad.reading);
    if (!pad.present) pad.reading = GamepadReading{};
    // An unplugged pad's buttons are released rather than left down, so nothing stays held without a pad.
    for (int button = 0; button < kPadButtonCount; ++button) {
      ButtonEdge& edge = pad.buttons[button];
      // Changes go in oldest first, then the current level, and Advance closes the frame. A tap
      // between two polls arrives as true, false with the level up, and still reads pressed this
      // frame.
      for (bool down : pad.reading.changes[button]) edge.Follow(down);
      // A pad may report fewer buttons than the layout has; the missing ones count as up.
      edge.Follow(button < static_cast<int>(pad.reading.buttons.size()) && pad.reading.buttons[button]);
      edge.Advance();
    }
  }
}

KeyState InputManager::GetKey(Key key) const {
  const int index = static_cast<int>(key);
  return index >= 0 && index < kKeyCount ? m_keys[index].Get() : KeyState::Up;
}

KeyState InputManager::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtonCount ? m_mouseButtons[button].Get() : KeyState::Up;
}

glm::vec2 InputManager::GetCursor() const { return m_cursor; }

glm::vec2 InputManager::GetCursorDelta() const { return m_cursorDelta; }

float InputManager::GetScroll() const { return m_scroll; }

bool InputManager::IsPadPresent(int pad) const { return pad >= 0 && pad < kPadCount && m_pads[pad].present; }

// Presence is not checked, so the release caused by unplugging a pad can still be read.
KeyState InputManager::GetPadButton(int pad, PadButton button) const {
  const int index = static_cast<int>(button);
  if (pad < 0 || pad >= kPadCount || index < 0 || index >= kPadButtonCount) return KeyState::Up;
  return m_pads[pad].buttons[index].Get();
}

float InputManager::GetPadAxis(int pad, PadAxis axis) const {
  if (!IsPadPresent(pad)) return 0.0f;
  const std::vector<float>& axes = m_pads[pad].reading.axes;
  // A negative axis turns into a huge unsigned index and fails the size test below.
  const size_t index = static_cast<size_t>(axis);
  return index < axes.size() ? axes[index] : 0.0f;
}
