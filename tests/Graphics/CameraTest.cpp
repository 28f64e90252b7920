/*
 * Checks the camera's matrices, its timed transitions and shakes, and the editor camera's keyboard
 * and mouse control. Tests start an effect by setting public fields, then call UpdateMatrices with
 * a chosen frame time, which advances the effect, clears its active flag at the end and rebuilds
 * the view. The editor tests send key and mouse events to an InputManager that the cameras reach
 * through a static pointer, so it must be set before an update and cleared afterwards.
 */
#include "Graphics/Camera.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "Core/InputManager.h"
#include "Graphics/EditorCamera.h"
#include "support/VectorExpect.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

class NoPads final : public IGamepadSource {
 public:
  // Reporting no pad leaves the keys and mouse events sent by the tests as the only input.
  bool Read(int, GamepadReading&) override { return false; }
};

float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
  // Both vectors must have a length, since normalising a zero vector gives no usable direction.
  const float cosine = glm::dot(glm::normalize(a), glm::normalize(b));
  // Rounding can put the cosine of two parallel vectors slightly above 1, where acos returns NaN,
  // so it is clamped to -1..1 first.
  return glm::degrees(std::acos(std::min(1.0f, std::max(-1.0f, cosine))));
}

bool Finite(const glm::mat4& matrix) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(matrix[c][r])) return false;
  return true;
}

Camera LookingDownZ() {
  Camera camera;
  camera.front = {0.0f, 0.0f, -1.0f};
  // A frame time of zero rebuilds the basis and view for the new front without moving any effect
  // forward.
  camera.UpdateMatrices(0.0f);
  return camera;
}
}  // namespace

TEST(CameraTest, BasisAndViewFollowTheFront) {
  Camera camera;
  camera.position = {1.0f, 2.0f, 3.0f};
  camera.front = {0.0f, 0.0f, -1.0f};
  camera.UpdateMatrices(kDt);
  ExpectNear(camera.right, {1.0f, 0.0f, 0.0f});
  ExpectNear(camera.up, {0.0f, 1.0f, 0.0f});
  const glm::mat4 expected = glm::lookAt(camera.position, camera.position + camera.front, glm::vec3(0, 1, 0));
  // Only the first three components of each column are compared; the bottom row is not.
  for (int c = 0; c < 4; ++c) ExpectNear(glm::vec3(camera.view[c]), glm::vec3(expected[c]));
  // A point straight ahead lands on the view axis.
  const glm::vec4 ahead = camera.view * glm::vec4(1.0f, 2.0f, -7.0f, 1.0f);
  // The camera stands at z = 3 and the point at z = -7, so it is 10 units ahead. View space looks
  // along -z, which gives (0, 0, -10).
  ExpectNear(glm::vec3(ahead), {0.0f, 0.0f, -10.0f});
}

TEST(CameraTest, ProjectionIsThePerspectiveOfFovAndAspect) {
  // The arguments are position, front, field of view in degrees, near and far; the expected matrix
  // below is built from the same last three values.
  Camera camera({0, 0, 20}, {0, 0, -1}, 60.0f, 0.1f, 10000000.0f);
  camera.SetProjection(2.0f);
  const glm::mat4 expected = glm::perspective(glm::radians(60.0f), 2.0f, 0.1f, 10000000.0f);
  for (int c = 0; c < 4; ++c) ExpectNear(glm::vec3(camera.projection[c]), glm::vec3(expected[c]));
  // No window and a zero aspect (a minimised window) still give a finite projection.
  camera.SetProjection(0.0f);
  EXPECT_TRUE(Finite(camera.projection));
  camera.SetProjectionFromFramebuffer();
  EXPECT_TRUE(Finite(camera.projection));
}

TEST(CameraTest, TransitionEndsExactlyOnItsEndPose) {
  struct Case {
    const char* name;
    float duration;
    int framesToEnd;
  };
  // A zero length has to finish in its first update, since elapsed divided by duration would have
  // no usable value.
  const Case cases[] = {{"one second", 1.0f, 60}, {"zero length", 0.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera camera = LookingDownZ();
    camera.transitionStartPosition = {0, 0, 0};
    camera.transitionEndPosition = {10, 20, 30};
    camera.transitionStartFront = {0, 0, -1};
    camera.transitionEndFront = {1, 0, 0};
    camera.transitionDuration = c.duration;
    camera.transitionElapsed = 0.0f;
    camera.transitionActive = true;
    int frames = 0;
    // The frame cap turns a transition that fails to end into a failed count instead of an endless
    // loop.
    while (camera.transitionActive && frames < 1000) {
      // The extra microsecond makes 60 steps add up to just over 1 second, so rounding cannot call
      // for a 61st frame, while 59 steps still fall short.
      camera.UpdateMatrices(1.0f / 60.0f + 1e-6f);
      ++frames;
      // Checked only while the transition runs: on the last frame the elapsed time is already back
      // at 0, and the zero-length row would divide by zero.
      if (camera.transitionActive) {
        // On the way the eased position lies on the segment, behind the linear one (ease-in).
        const float share = camera.transitionElapsed / camera.transitionDuration;
        EXPECT_LE(camera.position.x, 10.0f * share + 1e-4f);
        EXPECT_NEAR(glm::length(camera.front), 1.0f, 1e-5f);
      }
    }
    EXPECT_EQ(frames, c.framesToEnd);
    // The position is compared exactly, so the end pose must be set and not just approached.
    EXPECT_EQ(camera.position, glm::vec3(10, 20, 30));
    ExpectNear(camera.front, {1, 0, 0});
    EXPECT_EQ(camera.transitionElapsed, 0.0f);
  }
}

TEST(CameraTest, TransitionMidpointUsesItsEasing) {
  Camera camera = LookingDownZ();
  camera.transitionEndPosition = {8, 0, 0};
  camera.transitionStartFront = camera.transitionEndFront = {0, 0, -1};
  camera.transitionDuration = 1.0f;
  camera.transitionActive = true;
  camera.UpdateMatrices(0.5f);
  EXPECT_NEAR(camera.position.x, 8.0f * 0.25f, 1e-5f);  // EaseInQuad(0.5) = 0.25
  camera.transitionEasing = nullptr;
  // The first update left the elapsed time at 0.5. Without this the next one would reach 1.0 and
  // end the transition instead of sampling its middle. With no easing the share is used as it is:
  // 8 x 0.5 = 4.
  camera.transitionElapsed = 0.0f;
  camera.UpdateMatrices(0.5f);
  EXPECT_NEAR(camera.position.x, 4.0f, 1e-5f);
}

TEST(CameraTest, ShakeEnvelopeIsZeroAtBothEndsAndBoundedByTheIntensity) {
  struct Case {
    const char* name;
    float t;
    float largestDegrees;
  };
  // Yaw and pitch are each at most the amplitude, so the front turns at most sqrt(2) times it.
  const Case cases[] = {{"start", 0.0f, 1e-3f}, {"end", 1.0f, 1e-2f}, {"peak", 0.5f, 0.6f * 1.4143f},
                        {"rising", 0.25f, 0.6f * 0.7072f * 1.4143f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shake differs from call to call, so the bound is tried on many draws.
    for (int draw = 0; draw < 200; ++draw) {
      // Shake changes these vectors in place, so each draw starts from fresh ones; otherwise the
      // turns would add up past the limit.
      glm::vec3 front{0, 0, -1}, right{1, 0, 0}, up{0, 1, 0};
      Camera::Shake(0.6f, c.t, front, right, up);
      EXPECT_LE(AngleDegrees(front, {0, 0, -1}), c.largestDegrees);
    }
  }
}

TEST(CameraTest, TimedShakeRunsForItsDurationThenStops) {
  Camera camera = LookingDownZ();
  camera.shakeDuration = 1.5f;
  camera.shakeIntensity = 0.6f;
  camera.shakeElapsed = 0.0f;
  camera.shakeContinuous = false;
  camera.shakeActive = true;
  int frames = 0;
  float largest = 0.0f;
  while (camera.shakeActive && frames < 1000) {
    // Without this reset, the turns of successive frames would add up in the front and the bound
    // on the largest angle would not hold.
    camera.front = {0, 0, -1};  // what a follow camera does every frame
    camera.UpdateMatrices(0.25f);
    largest = std::max(largest, AngleDegrees(camera.front, {0, 0, -1}));
    ++frames;
  }
  EXPECT_EQ(frames, 6);  // 6 x 0.25 = 1.5: the frame that reaches the duration is the last
  EXPECT_EQ(camera.shakeElapsed, 0.0f);
  EXPECT_LE(largest, 0.6f * 1.4143f);
  EXPECT_GT(largest, 0.0f);
  EXPECT_TRUE(Finite(camera.view));
}

TEST(CameraTest, TimedShakeWithoutDurationLeavesTheCameraFinite) {
  Camera camera = LookingDownZ();
  camera.shakeDuration = 0.0f;
  camera.shakeIntensity = 0.6f;
  camera.shakeActive = true;
  camera.UpdateMatrices(kDt);
  // The second update shows that the first left no NaN behind in the front or the view.
  camera.UpdateMatrices(kDt);
  EXPECT_FALSE(camera.shakeActive);
  EXPECT_TRUE(Finite(camera.view));
  ExpectNear(camera.front, {0, 0, -1});
}

TEST(CameraTest, HeldShakeFadesAfterTheStopRequest) {
  struct Case {
    const char* name;
    float elapsedAtStop;  // 0.5: stopped at full strength; 0.8: the gameplay shortcut
    int framesToEnd;      // frames of 0.05 s until the shake is off
  };
  // The fade runs on to an elapsed time of 1.0: from 0.5 that is 0.5 / 0.05 = 10 frames, and from
  // 0.8 it is 0.2 / 0.05 = 4.
  const Case cases[] = {{"full strength", 0.5f, 10}, {"moved to 0.8", 0.8f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera camera = LookingDownZ();
    camera.shakeIntensity = 2.0f;
    camera.shakeElapsed = 0.0f;
    camera.shakeContinuous = true;
    camera.shakeStopRequested = false;
    camera.shakeActive = true;
    // This is 40 x 0.05 = 2 seconds, far beyond the half-second rise, so the elapsed time must be
    // held. The tolerance below allows one frame of overshoot.
    for (int frame = 0; frame < 40; ++frame) camera.UpdateMatrices(0.05f);
    EXPECT_NEAR(camera.shakeElapsed, 0.5f, 0.051f);  // rose for half a second, then holds
    EXPECT_TRUE(camera.shakeActive);
    camera.shakeStopRequested = true;
    camera.shakeElapsed = c.elapsedAtStop;
    int frames = 0;
    while (camera.shakeActive && frames < 100) {
      camera.UpdateMatrices(0.05f + 1e-6f);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToEnd);
    // Both flags must be cleared with the shake, or a later timed shake would begin as a held one
    // or one already stopping.
    EXPECT_FALSE(camera.shakeContinuous);
    EXPECT_FALSE(camera.shakeStopRequested);
  }
}

class EditorCameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Camera::UseInput(m_inputOwner.get()); }
  // Starts from a fresh input state.
  void ResetInput() {
    m_inputOwner = std::make_unique<InputManager>(std::make_unique<NoPads>());
    // The assignment above destroys the manager the static pointer still refers to, so the pointer
    // is renewed before any camera updates.
    Camera::UseInput(m_inputOwner.get());
  }
  // The manager dies with the fixture while the static pointer lives on, so the pointer is cleared
  // here.
  void TearDown() override { Camera::UseInput(nullptr); }

  // Presses the key and lets one frame pass, so that it reads as held.
  void Hold(int glfwKey) {
    m_inputOwner->OnKey(nullptr, glfwKey, 0, GLFW_PRESS, 0);
    m_inputOwner->Update();
    // The first Update takes in the press as new; the second makes it count as held.
    m_inputOwner->Update();
  }
  // Holds a mouse button and moves the cursor by (dx, dy), y growing upwards.
  void Drag(int button, float dx, float dy) {
    m_inputOwner->OnMouseButton(nullptr, button, GLFW_PRESS, 0);
    m_inputOwner->Update();
    m_inputOwner->Update();
    const glm::vec2 cursor = m_inputOwner->GetCursor();
    // Window coordinates grow downwards, so dy is subtracted to let callers think of up as
    // positive. The move is relative to the current cursor, which makes its starting place
    // irrelevant.
    m_inputOwner->OnCursorPos(nullptr, cursor.x + dx, cursor.y - dy);
    m_inputOwner->Update();
  }

  std::unique_ptr<InputManager> m_inputOwner = std::make_unique<InputManager>(std::make_unique<NoPads>());
  EditorCamera m_camera{{0, 0, 20}, {0, 0, -1}, 60.0f, 0.1f, 10000000.0f};
};

TEST_F(EditorCameraTest, KeysFlyAtTheMovementSpeed) {
  struct Case {
    const char* name;
    int key;
    glm::vec3 moved;
  };
  const Case cases[] = {{"forward", GLFW_KEY_W, {0, 0, -2}}, {"back", GLFW_KEY_S, {0, 0, 2}},
                        {"right", GLFW_KEY_D, {2, 0, 0}},    {"left", GLFW_KEY_A, {-2, 0, 0}},
                        {"rise", GLFW_KEY_SPACE, {0, 2, 0}}, {"sink", GLFW_KEY_LEFT_SHIFT, {0, -2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No release is sent, so a key from the row before would still be held and add its own
    // movement.
    ResetInput();
    m_camera.position = {0, 0, 20};
    m_camera.front = {0, 0, -1};
    // A speed of 4 over 0.5 seconds gives the 2 units expected in each row.
    m_camera.movementSpeed = 4.0f;
    Hold(c.key);
    m_camera.UpdateMatrices(0.5f);
    ExpectNear(m_camera.position, glm::vec3(0, 0, 20) + c.moved);
  }
}

TEST_F(EditorCameraTest, LookStopsAtTheVerticalLimitButStillTurns) {
  m_camera.turnSpeed = 1.0f;
  // The z part, about -0.456, completes 0.89 to unit length. The front starts so steep that the
  // upward drag would carry it past the limit.
  m_camera.front = glm::normalize(glm::vec3(0.0f, 0.89f, -std::sqrt(1.0f - 0.89f * 0.89f)));
  // The front was written directly, so right and up still belong to the old one until the basis is
  // rebuilt.
  m_camera.RebuildBasis();
  const float frontYBefore = m_camera.front.y;
  Drag(1, 30.0f, 300.0f);  // a steep upward drag with a turn
  m_camera.UpdateMatrices(0.1f);
  // A turn about the vertical leaves y alone, so an unchanged y means the pitch was dropped, while
  // the changed x shows that the turn was applied separately.
  EXPECT_NEAR(m_camera.front.y, frontYBefore, 1e-5f);  // pitch refused this frame
  EXPECT_GT(std::fabs(m_camera.front.x), 1e-3f);       // the turn about the vertical still happened
}

TEST_F(EditorCameraTest, MiddleButtonPansAgainstTheDrag) {
  m_camera.movementSpeed = 100.0f;  // the pan ignores it
  Drag(2, 10.0f, 0.0f);
  m_camera.UpdateMatrices(1.0f);
  // Dragging 10 to the right moves the camera 0.5 to the left, so the scene follows the cursor. A
  // speed of 100 has no part in the result.
  ExpectNear(m_camera.position, {-0.5f, 0.0f, 20.0f});
}
