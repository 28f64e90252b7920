#pragma once

#include <array>
#include <memory>

#include <glm/vec2.hpp>

#include "Core/ButtonEdge.h"
#include "Core/GamepadLayout.h"
#include "Core/IGamepadSource.h"
#include "Core/Key.h"
#include "Core/KeyState.h"

struct GLFWwindow;

// The window callbacks of an on-screen interface (the Dear ImGui back end) that the game's callbacks pass
// every event on to before reading it themselves, so the window keeps one set of callbacks. Null entries are
// skipped.
struct InterfaceCallbacks {
  void (*key)(GLFWwindow*, int key, int scancode, int action, int mods) = nullptr;
  void (*character)(GLFWwindow*, unsigned int codepoint) = nullptr;
  void (*mouseButton)(GLFWwindow*, int button, int action, int mods) = nullptr;
  void (*scroll)(GLFWwindow*, double xoffset, double yoffset) = nullptr;
  void (*cursorEnter)(GLFWwindow*, int entered) = nullptr;
};

// The keyboard, mouse and gamepad state of the current frame. The window callbacks record raw presses and
// releases during the event poll; the frame's input step right after the poll turns them into edge states.
// A reader sees only the current frame; a key, mouse button or pad button pressed and released within one poll
// reads pressed in that frame and released in the next (ButtonEdge), so a short tap is never lost when frames
// are slow (for pad buttons where the pad's event device can be read, EvdevGamepadSource).
class InputManager {
 public:
  // Number of mouse buttons kept: left (0), right (1), middle (2).
  static constexpr int kMouseButtonCount = 3;

  // The game's input, reading pads through GLFW and their buttons through their event devices where those
  // can be read; made on first use and kept until exit.
  static InputManager& GetInstance();

  // Makes the game's key, cursor, scroll and mouse-button callbacks the window's, forwarding into
  // GetInstance(); called again whenever something else (the editor's interface) has set its own.
  static void InstallCallbacks(GLFWwindow* window);
  // Passes every later window event to callbacks first; an empty set stops the passing on.
  static void SetInterfaceCallbacks(const InterfaceCallbacks& callbacks);

  // Starts with every key and button up, the cursor and its delta at (0, 0), no scroll and no pad present.
  explicit InputManager(std::unique_ptr<IGamepadSource> gamepads);
  InputManager(const InputManager&) = delete;
  InputManager& operator=(const InputManager&) = delete;

  // Key callback: a press marks a key pressed, a release marks it released; repeats and unknown keys change nothing.
  void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  // Cursor callback: the cursor position in window coordinates (y downwards).
  void OnCursorPos(GLFWwindow* window, double x, double y);
  // Scroll callback: the vertical offset becomes this frame's scroll; the horizontal one is dropped.
  void OnScroll(GLFWwindow* window, double xoffset, double yoffset);
  // Mouse-button callback: buttons 0 to 2 only; side buttons and other actions change nothing.
  void OnMouseButton(GLFWwindow* window, int button, int action, int mods);

  // The frame's whole input step, right after the event poll: UpdateMouseStates, UpdateKeyStates, PollGamepads.
  void Update();
  // Ends a scroll after one frame, measures the cursor delta and moves the mouse buttons on by one frame.
  void UpdateMouseStates();
  // Moves every key on by one frame: pressed becomes held, released becomes up.
  void UpdateKeyStates();
  // Reads pads 0 to 3 and moves each present pad's buttons on from the changes and the level seen at this
  // poll, so that a press and release between two polls reads pressed, then released; an absent pad's
  // buttons go up as if released.
  void PollGamepads();

  // The state of a key this frame.
  KeyState GetKey(Key key) const;
  // The state of mouse button 0 (left), 1 (right) or 2 (middle); any other button reads up.
  KeyState GetMouseButton(int button) const;
  // The cursor position in window coordinates (x to the right, y downwards).
  glm::vec2 GetCursor() const;
  // The cursor's movement since the last frame in which it moved, y growing upwards; (0, 0) in a frame
  // without movement.
  glm::vec2 GetCursorDelta() const;
  // This frame's vertical scroll offset; 0 in a frame without scrolling.
  float GetScroll() const;
  // True when pad (0 to 3) was present at this frame's poll.
  bool IsPadPresent(int pad) const;
  // The state of a pad's button; an unknown pad reads up.
  KeyState GetPadButton(int pad, PadButton button) const;
  // A pad's axis as reported at this frame's poll; 0 for an absent pad or an axis the pad does not report.
  float GetPadAxis(int pad, PadAxis axis) const;

 private:
  struct Pad {
    bool present = false;
    GamepadReading reading;
    std::array<ButtonEdge, kPadButtonCount> buttons{};
  };

  std::unique_ptr<IGamepadSource> m_gamepads;
  std::array<ButtonEdge, kKeyCount> m_keys{};
  float m_scroll = 0.0f;
  bool m_scrolled = false;
  glm::vec2 m_cursor{0.0f};
  glm::vec2 m_previousCursor{0.0f};
  glm::vec2 m_cursorDelta{0.0f};
  std::array<ButtonEdge, kMouseButtonCount> m_mouseButtons{};
  std::array<Pad, kPadCount> m_pads{};
};
