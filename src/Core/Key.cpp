/*
 * Translates GLFW key codes into the dense indices of Key by searching a small table of code
 * ranges.
 */
#include "Core/Key.h"

#include <GLFW/glfw3.h>

namespace {
// Runs of consecutive GLFW key codes that map onto consecutive key indices.
struct KeyRun {
  int firstGlfwKey;
  int lastGlfwKey;
  Key firstKey;
};

// Within a run both numberings must list the same keys in the same order, since only the first key
// is stored.
constexpr KeyRun kKeyRuns[] = {
    {GLFW_KEY_0, GLFW_KEY_9, Key::Digit0},
    {GLFW_KEY_A, GLFW_KEY_Z, Key::A},
    {GLFW_KEY_SPACE, GLFW_KEY_SPACE, Key::Space},
    {GLFW_KEY_ESCAPE, GLFW_KEY_DELETE, Key::Escape},
    {GLFW_KEY_RIGHT, GLFW_KEY_UP, Key::Right},
    {GLFW_KEY_LEFT_SHIFT, GLFW_KEY_LEFT_ALT, Key::LeftShift},
    {GLFW_KEY_RIGHT_SHIFT, GLFW_KEY_RIGHT_ALT, Key::RightShift},
    {GLFW_KEY_F1, GLFW_KEY_F12, Key::F1},
};
}  // namespace

// F5 lies 4 past F1, so it gives 53 + 4 = 57.
int KeyIndexFromGlfwKey(int glfwKey) {
  for (const KeyRun& run : kKeyRuns)
    if (glfwKey >= run.firstGlfwKey && glfwKey <= run.lastGlfwKey)
      return static_cast<int>(run.firstKey) + (glfwKey - run.firstGlfwKey);
  return -1;
}
