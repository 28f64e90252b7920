/*
 * Checks how the input manager turns raw key, mouse and pad events into a state per frame:
 * Pressed, Held, Released or Up. Events arrive through the On... callbacks or, for pads, through a
 * source polled by Update; readers see the result only after Update, so the tests send first,
 * update, then read. A scripted pad source stands in for hardware, and the last test runs the
 * installed callbacks of a real window against the shared instance.
 */
#include "Core/InputManager.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace {
// Pads scripted by the test: a pad is present while it has a reading.
class FakePads final : public IGamepadSource {
 public:
  std::optional<GamepadReading> pads[kPadCount];

  // The index is used unchecked, so pad must lie in 0 to kPadCount - 1. The stored levels survive
  // a read, while the list of changes is handed over once.
  bool Read(int pad, GamepadReading& reading) override {
    if (!pads[pad]) return false;
    reading = *pads[pad];
    // Cleared after the copy, so the caller still gets the changes; left in place, one tap would
    // be reported again at each later poll.
    for (std::vector<bool>& changes : pads[pad]->changes) changes.clear();  // each poll brings its own
    return true;
  }
};

class InputManagerTest : public ::testing::Test {
 protected:
  // Declared before m_input, whose initializer takes the pointer over. The test may use it as long
  // as m_input lives and must not delete it.
  FakePads* m_pads = new FakePads;  // owned by m_input
  InputManager m_input{std::unique_ptr<IGamepadSource>(m_pads)};

  void SendKey(int glfwKey, int action) { m_input.OnKey(nullptr, glfwKey, 0, action, 0); }
  // Plugs the pad in on first use with all buttons up and no axes. It sets the level only and
  // records no change, as a source would that sees nothing between two polls.
  void SetPadButtonDown(int pad, PadButton button, bool down) {
    if (!m_pads->pads[pad]) m_pads->pads[pad] = GamepadReading{{}, std::vector<bool>(kPadButtonCount), {}};
    m_pads->pads[pad]->buttons[static_cast<int>(button)] = down;
  }
};

TEST_F(InputManagerTest, KeyTableNamesTheKeysTheGameReads) {
  struct Case {
    const char* name;
    int glfwKey;
    int index;
  };
  // Digits take 0 to 9 and letters 10 to 35, so S, the nineteenth letter, is 10 + 18 = 28. Keys
  // outside the table give -1.
  const Case cases[] = {
      {"0", GLFW_KEY_0, 0},           {"9", GLFW_KEY_9, 9},
      {"A", GLFW_KEY_A, 10},          {"D", GLFW_KEY_D, 13},
      {"S", GLFW_KEY_S, 28},          {"W", GLFW_KEY_W, 32},
      {"Z", GLFW_KEY_Z, 35},          {"space", GLFW_KEY_SPACE, 36},
      {"escape", GLFW_KEY_ESCAPE, 37}, {"delete", GLFW_KEY_DELETE, 42},
      {"right", GLFW_KEY_RIGHT, 43},  {"up", GLFW_KEY_UP, 46},
      {"left shift", GLFW_KEY_LEFT_SHIFT, 47}, {"left alt", GLFW_KEY_LEFT_ALT, 49},
      {"right shift", GLFW_KEY_RIGHT_SHIFT, 50}, {"right alt", GLFW_KEY_RIGHT_ALT, 52},
      {"F1", GLFW_KEY_F1, 53},        {"F5", GLFW_KEY_F5, 57},
      {"F12", GLFW_KEY_F12, 64},
      {"left super", GLFW_KEY_LEFT_SUPER, -1}, {"keypad 0", GLFW_KEY_KP_0, -1},
      {"F13", GLFW_KEY_F13, -1},      {"unknown", GLFW_KEY_UNKNOWN, -1},
      {"apostrophe", GLFW_KEY_APOSTROPHE, -1}, {"menu", GLFW_KEY_MENU, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyIndexFromGlfwKey(c.glfwKey), c.index);
  }
  EXPECT_EQ(static_cast<int>(Key::S), 28);
  EXPECT_EQ(static_cast<int>(Key::Escape), 37);
  EXPECT_EQ(static_cast<int>(Key::RightShift), 50);
}

TEST_F(InputManagerTest, EveryKeyIndexHasExactlyOneGlfwKey) {
  // A multiset keeps repeats. Its size equal to kKeyCount, together with as many distinct values,
  // means that each index was reached once: a key reached twice would need another one missing,
  // and the distinct count would show that.
  std::multiset<int> reached;
  // Starts at GLFW_KEY_UNKNOWN, which is -1, and runs through codes that belong to no key, so
  // these must be accepted and ignored.
  for (int glfwKey = GLFW_KEY_UNKNOWN; glfwKey <= GLFW_KEY_LAST; ++glfwKey) {
    SendKey(glfwKey, GLFW_PRESS);
    m_input.Update();
    for (int index = 0; index < kKeyCount; ++index)
      if (m_input.GetKey(static_cast<Key>(index)) == KeyState::Pressed) reached.insert(index);
    SendKey(glfwKey, GLFW_RELEASE);
    // Two updates: the first shows Released, the second Up, so the next code starts with nothing
    // down.
    m_input.Update();
    m_input.Update();
  }
  EXPECT_EQ(reached.size(), static_cast<size_t>(kKeyCount));
  EXPECT_EQ(std::set<int>(reached.begin(), reached.end()).size(), static_cast<size_t>(kKeyCount));
}

// A pad whose source sees every press and release (its event device): each action of a poll is one change.
void SendPadAction(FakePads& pads, int action) {
  if (!pads.pads[0]) pads.pads[0] = GamepadReading{{}, std::vector<bool>(kPadButtonCount), {}};
  GamepadReading& reading = *pads.pads[0];
  const int a = static_cast<int>(PadButton::A);
  // A pad has no auto-repeat, so the action is dropped here, which lets the pad share the cases
  // written for keys.
  if (action == GLFW_REPEAT) return;
  // The level ends up as the last action of the poll, while the changes keep them all: a press and
  // a release leave the level false and the changes true, false.
  reading.buttons[a] = action == GLFW_PRESS;
  reading.changes[a].push_back(action == GLFW_PRESS);
}

// Keys, mouse buttons and pad buttons share the edge rule; each case is run for the W key, the left mouse
// button and pad 0's A button.
TEST_F(InputManagerTest, PressHoldAndReleaseAcrossFrames) {
  // Hides how a device is fed and read, so that one table of cases serves all three.
  struct Device {
    const char* name;
    std::function<void(InputManager&, FakePads&, int action)> send;
    std::function<KeyState(const InputManager&)> read;
  };
  const Device devices[] = {
      {"key W", [](InputManager& in, FakePads&, int action) { in.OnKey(nullptr, GLFW_KEY_W, 0, action, 0); },
       [](const InputManager& in) { return in.GetKey(Key::W); }},
      {"left mouse button",
       [](InputManager& in, FakePads&, int action) {
         in.OnMouseButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, action, 0);
       },
       [](const InputManager& in) { return in.GetMouseButton(0); }},
      {"pad button A", [](InputManager&, FakePads& pads, int action) { SendPadAction(pads, action); },
       [](const InputManager& in) { return in.GetPadButton(0, PadButton::A); }},
  };
  using S = KeyState;
  struct Case {
    const char* name;
    std::vector<std::vector<int>> polls;  // the actions each frame's poll delivers
    std::vector<KeyState> states;         // what readers see in each frame
  };
  // A frame shows one state, so edges that do not fit wait for later frames. A press and a release
  // in one poll read Pressed now and Released in the next frame. The backlog is limited: of three
  // taps in one poll, two are shown and the button then rests at Up.
  const Case cases[] = {
      {"press, hold, release",
       {{GLFW_PRESS}, {}, {}, {GLFW_RELEASE}, {}},
       {S::Pressed, S::Held, S::Held, S::Released, S::Up}},
      {"a tap within one poll reads pressed, then released",
       {{GLFW_PRESS, GLFW_RELEASE}, {}, {}},
       {S::Pressed, S::Released, S::Up}},
      {"a tap within one poll, then a press in the next poll",
       {{GLFW_PRESS, GLFW_RELEASE}, {GLFW_PRESS}, {}, {}},
       {S::Pressed, S::Released, S::Pressed, S::Held}},
      {"a tap within one poll, then a tap within the next poll",
       {{GLFW_PRESS, GLFW_RELEASE}, {GLFW_PRESS, GLFW_RELEASE}, {}, {}, {}},
       {S::Pressed, S::Released, S::Pressed, S::Released, S::Up}},
      {"released and pressed again within one poll",
       {{GLFW_PRESS}, {GLFW_RELEASE, GLFW_PRESS}, {}, {}},
       {S::Pressed, S::Released, S::Pressed, S::Held}},
      {"a burst of three taps within one poll shows two",
       {{GLFW_PRESS, GLFW_RELEASE, GLFW_PRESS, GLFW_RELEASE, GLFW_PRESS, GLFW_RELEASE}, {}, {}, {}, {}},
       {S::Pressed, S::Released, S::Pressed, S::Released, S::Up}},
      {"a tap and a press within one poll, released in a later poll",
       {{GLFW_PRESS, GLFW_RELEASE, GLFW_PRESS}, {}, {GLFW_RELEASE}, {}, {}},
       {S::Pressed, S::Released, S::Pressed, S::Released, S::Up}},
      {"a repeat inside a tap changes nothing",
       {{GLFW_PRESS, GLFW_REPEAT, GLFW_RELEASE}, {}},
       {S::Pressed, S::Released}},
      {"repeats while held change nothing",
       {{GLFW_PRESS}, {GLFW_REPEAT}, {GLFW_REPEAT}, {GLFW_RELEASE}},
       {S::Pressed, S::Held, S::Held, S::Released}},
      {"pressed again right after a release",
       {{GLFW_PRESS}, {GLFW_RELEASE}, {GLFW_PRESS}, {}},
       {S::Pressed, S::Released, S::Pressed, S::Held}},
  };
  for (const Device& device : devices) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(device.name) + ": " + c.name);
      // A fresh manager and fresh pads for each pair, so no waiting edge leaks from one case into
      // the next.
      FakePads* pads = new FakePads;
      InputManager input{std::unique_ptr<IGamepadSource>(pads)};
      std::vector<KeyState> seen;
      for (const std::vector<int>& poll : c.polls) {
        // An empty poll sends nothing, yet Update still runs. The fake pad keeps its last level,
        // so a held button goes on reading as down.
        for (int action : poll) device.send(input, *pads, action);
        input.Update();
        seen.push_back(device.read(input));
      }
      EXPECT_EQ(seen, c.states);
    }
  }
}

TEST_F(InputManagerTest, MouseSideButtonsChangeNothing) {
  for (int button = GLFW_MOUSE_BUTTON_4; button <= GLFW_MOUSE_BUTTON_LAST; ++button)
    m_input.OnMouseButton(nullptr, button, GLFW_PRESS, 0);
  m_input.Update();
  // Reads the side buttons as well as the first three: a press on one must neither show under its
  // own number nor spill over onto another.
  for (int button = 0; button <= GLFW_MOUSE_BUTTON_LAST; ++button) {
    SCOPED_TRACE(button);
    EXPECT_EQ(m_input.GetMouseButton(button), KeyState::Up);
  }
}

TEST_F(InputManagerTest, CursorDeltaPerFrame) {
  struct Frame {
    const char* name;
    std::optional<glm::vec2> report;
    glm::vec2 delta;
  };
  // Window coordinates grow downwards, so y is turned round: from (103, 45) to (90, 60) gives 90 -
  // 103 = -13 and 45 - 60 = -15.
  const Frame frames[] = {
      {"the first report is measured from (0, 0)", glm::vec2(100, 50), glm::vec2(100, -50)},
      {"no movement", std::nullopt, glm::vec2(0, 0)},
      {"moving up by 5 pixels gives a positive y", glm::vec2(100, 45), glm::vec2(0, 5)},
      {"moving right", glm::vec2(103, 45), glm::vec2(3, 0)},
      {"a report without movement", glm::vec2(103, 45), glm::vec2(0, 0)},
      {"moving down and left", glm::vec2(90, 60), glm::vec2(-13, -15)},
  };
  for (const Frame& frame : frames) {
    SCOPED_TRACE(frame.name);
    // A frame without a report leaves the cursor where it was, and the delta must drop to zero
    // instead of repeating the last one.
    if (frame.report) m_input.OnCursorPos(nullptr, frame.report->x, frame.report->y);
    m_input.Update();
    EXPECT_EQ(m_input.GetCursorDelta(), frame.delta);
  }
  // The position keeps the window's own y direction; only the delta is flipped.
  EXPECT_EQ(m_input.GetCursor(), glm::vec2(90, 60));
}

TEST_F(InputManagerTest, OneScrollNotchLastsOneFrame) {
  m_input.OnScroll(nullptr, 0.0, 1.0);
  m_input.Update();
  EXPECT_EQ(m_input.GetScroll(), 1.0f);
  // No new scroll event came in, so the value of the previous frame must not linger.
  m_input.Update();
  EXPECT_EQ(m_input.GetScroll(), 0.0f);
  m_input.OnScroll(nullptr, 2.0, -1.0);  // sideways scrolling is not read
  m_input.Update();
  EXPECT_EQ(m_input.GetScroll(), -1.0f);
  m_input.Update();
  EXPECT_EQ(m_input.GetScroll(), 0.0f);
}

TEST_F(InputManagerTest, NoPadsPresent) {
  m_input.Update();
  for (int pad = 0; pad < kPadCount; ++pad) {
    SCOPED_TRACE(pad);
    EXPECT_FALSE(m_input.IsPadPresent(pad));
    EXPECT_EQ(m_input.GetPadAxis(pad, PadAxis::LeftX), 0.0f);
    EXPECT_EQ(m_input.GetPadButton(pad, PadButton::Start), KeyState::Up);
  }
  // Numbers just past either end read as an absent pad with its buttons up.
  EXPECT_FALSE(m_input.IsPadPresent(kPadCount));
  EXPECT_EQ(m_input.GetPadButton(-1, PadButton::A), KeyState::Up);
}

// Pads keep their own number: a pad in place 2 is not moved down to 0 when the lower places are
// empty.
TEST_F(InputManagerTest, PadTwoAloneIsRead) {
  // The six axes stand in PadAxis order, from LeftX at the front to RightTrigger at the end.
  m_pads->pads[2] = GamepadReading{{0.5f, -1.0f, 0.25f, 0.0f, -1.0f, 1.0f}, std::vector<bool>(kPadButtonCount), {}};
  SetPadButtonDown(2, PadButton::Start, true);
  m_input.Update();
  EXPECT_FALSE(m_input.IsPadPresent(0));
  EXPECT_FALSE(m_input.IsPadPresent(1));
  EXPECT_TRUE(m_input.IsPadPresent(2));
  EXPECT_FALSE(m_input.IsPadPresent(3));
  EXPECT_EQ(m_input.GetPadButton(2, PadButton::Start), KeyState::Pressed);
  EXPECT_EQ(m_input.GetPadButton(2, PadButton::A), KeyState::Up);
  EXPECT_EQ(m_input.GetPadAxis(2, PadAxis::LeftX), 0.5f);
  EXPECT_EQ(m_input.GetPadAxis(2, PadAxis::LeftY), -1.0f);
  EXPECT_EQ(m_input.GetPadAxis(2, PadAxis::RightTrigger), 1.0f);
  EXPECT_EQ(m_input.GetPadButton(0, PadButton::Start), KeyState::Up);
}

// No changes are recorded here, so the manager has to find the edges by comparing the level of one
// poll with that of the poll before.
TEST_F(InputManagerTest, PadButtonsFollowTheLevelAtEachPoll) {
  using S = KeyState;
  struct Case {
    const char* name;
    std::vector<bool> down;  // the raw level seen at each poll
    std::vector<KeyState> states;
  };
  const Case cases[] = {
      {"pressed for one poll", {true, false, false}, {S::Pressed, S::Released, S::Up}},
      {"held", {true, true, true, false, false}, {S::Pressed, S::Held, S::Held, S::Released, S::Up}},
      {"pressed again at once", {true, false, true}, {S::Pressed, S::Released, S::Pressed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePads* pads = new FakePads;
    InputManager input{std::unique_ptr<IGamepadSource>(pads)};
    pads->pads[1] = GamepadReading{{}, std::vector<bool>(kPadButtonCount), {}};
    std::vector<KeyState> seen;
    for (bool down : c.down) {
      pads->pads[1]->buttons[static_cast<int>(PadButton::A)] = down;
      input.Update();
      seen.push_back(input.GetPadButton(1, PadButton::A));
    }
    EXPECT_EQ(seen, c.states);
  }
}

TEST_F(InputManagerTest, PadUnpluggedWhileAButtonIsHeldReleasesIt) {
  m_pads->pads[0] = GamepadReading{{0.5f, 0.5f, 0.0f, 0.0f, -1.0f, -1.0f}, std::vector<bool>(kPadButtonCount), {}};
  SetPadButtonDown(0, PadButton::RightShoulder, true);
  m_input.Update();
  // The second poll with the same level turns Pressed into Held.
  m_input.Update();
  ASSERT_EQ(m_input.GetPadButton(0, PadButton::RightShoulder), KeyState::Held);

  // The pad vanishes with the button still down. Its buttons then count as up, which gives one
  // frame of Released before Up, so code waiting for a release still gets it.
  m_pads->pads[0].reset();
  m_input.Update();
  EXPECT_FALSE(m_input.IsPadPresent(0));
  EXPECT_EQ(m_input.GetPadAxis(0, PadAxis::LeftX), 0.0f);
  EXPECT_EQ(m_input.GetPadButton(0, PadButton::RightShoulder), KeyState::Released);
  m_input.Update();
  EXPECT_EQ(m_input.GetPadButton(0, PadButton::RightShoulder), KeyState::Up);

  // The pad is absent at this point, so the helper builds a new reading with this one button down.
  // It must read as a new press, not as Held carried over from before.
  SetPadButtonDown(0, PadButton::RightShoulder, true);  // plugged in again with the button down
  m_input.Update();
  EXPECT_TRUE(m_input.IsPadPresent(0));
  EXPECT_EQ(m_input.GetPadButton(0, PadButton::RightShoulder), KeyState::Pressed);
}

TEST_F(InputManagerTest, AxesAndButtonsAPadDoesNotReportReadAsNothing) {
  // Eight buttons cover indices 0 to 7. Start lies inside that range and reads as pressed;
  // LeftStick and DpadLeft lie beyond it and must read Up rather than run past the end of the
  // vector.
  m_pads->pads[3] = GamepadReading{{0.75f, -0.5f}, std::vector<bool>(8, true), {}};  // 2 axes, 8 buttons
  m_input.Update();
  EXPECT_EQ(m_input.GetPadAxis(3, PadAxis::LeftX), 0.75f);
  EXPECT_EQ(m_input.GetPadAxis(3, PadAxis::LeftY), -0.5f);
  for (PadAxis axis : {PadAxis::RightX, PadAxis::RightY, PadAxis::LeftTrigger, PadAxis::RightTrigger}) {
    SCOPED_TRACE(static_cast<int>(axis));
    EXPECT_EQ(m_input.GetPadAxis(3, axis), 0.0f);
  }
  EXPECT_EQ(m_input.GetPadButton(3, PadButton::Start), KeyState::Pressed);
  EXPECT_EQ(m_input.GetPadButton(3, PadButton::LeftStick), KeyState::Up);
  EXPECT_EQ(m_input.GetPadButton(3, PadButton::DpadLeft), KeyState::Up);
}

// The game's callbacks on a real window (under the virtual X server) forward into the shared instance.
TEST(InputManagerWindow, InstalledCallbacksFeedTheGamesInput) {
  if (glfwInit() != GLFW_TRUE) GTEST_SKIP() << "no display for the window library";
  // The shared GL context of this process (made by an earlier test) must outlive this test's window library use.
  const bool sharedLibrary = glfwGetCurrentContext() != nullptr;
  // Without a client API the window gets no OpenGL context of its own.
  glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(64, 64, "input", nullptr, nullptr);
  // Hints stay set for later windows, so they are put back before another test creates one.
  glfwDefaultWindowHints();
  ASSERT_NE(window, nullptr);
  InputManager::InstallCallbacks(window);
  // Setting a callback returns the previous one, which yields the function just installed. The
  // test can then call it directly instead of producing real window events.
  const GLFWkeyfun key = glfwSetKeyCallback(window, nullptr);
  const GLFWcursorposfun cursor = glfwSetCursorPosCallback(window, nullptr);
  const GLFWscrollfun scroll = glfwSetScrollCallback(window, nullptr);
  const GLFWmousebuttonfun mouse = glfwSetMouseButtonCallback(window, nullptr);
  ASSERT_TRUE(key && cursor && scroll && mouse);

  InputManager& input = InputManager::GetInstance();
  key(window, GLFW_KEY_F5, 0, GLFW_PRESS, 0);
  cursor(window, 10.0, 20.0);
  scroll(window, 0.0, 1.0);
  mouse(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
  input.Update();
  EXPECT_EQ(input.GetKey(Key::F5), KeyState::Pressed);
  EXPECT_EQ(input.GetCursor(), glm::vec2(10, 20));
  EXPECT_EQ(input.GetScroll(), 1.0f);
  EXPECT_EQ(input.GetMouseButton(1), KeyState::Pressed);
  for (int pad = 0; pad < kPadCount; ++pad) {
    SCOPED_TRACE(pad);
    // Real pads may be connected to the machine, so the expected value comes from the library
    // instead of being fixed at absent.
    EXPECT_EQ(input.IsPadPresent(pad), glfwJoystickPresent(GLFW_JOYSTICK_1 + pad) == GLFW_TRUE);
  }

  // The instance is shared with the rest of the process. Both buttons are released and two updates
  // carry them through Released to Up, so later tests find nothing pressed.
  key(window, GLFW_KEY_F5, 0, GLFW_RELEASE, 0);
  mouse(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
  input.Update();
  input.Update();
  glfwDestroyWindow(window);
  // glfwTerminate destroys all remaining windows and contexts, including a shared one, so it runs
  // only if no context was current at the start.
  if (!sharedLibrary) glfwTerminate();
}
}  // namespace
