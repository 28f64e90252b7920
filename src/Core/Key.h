#pragma once

// The keyboard keys the game reads, by their index in the input state; every other key is ignored.
enum class Key : int {
  Digit0 = 0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  A = 10, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Space = 36,
  Escape = 37, Enter, Tab, Backspace, Insert, Delete,
  Right = 43, Left, Down, Up,
  LeftShift = 47, LeftControl, LeftAlt,
  RightShift = 50, RightControl, RightAlt,
  F1 = 53, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// Number of key indices.
constexpr int kKeyCount = 65;

static_assert(static_cast<int>(Key::W) == 32 && static_cast<int>(Key::F5) == 57, "key indices are fixed");
static_assert(static_cast<int>(Key::F12) == kKeyCount - 1, "F12 is the last key index");

// The index of a GLFW key code, or -1 for a key the game does not read (left super, keypad, F13 and up).
int KeyIndexFromGlfwKey(int glfwKey);
