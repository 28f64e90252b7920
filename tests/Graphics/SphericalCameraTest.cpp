/*
 * Checks the camera that orbits a followed object: where it stands, how keys turn it, and how it
 * zooms, rotates and picks its projection. The fixture links a ship, a camera and a match player,
 * because the camera follows its target only while a player in MatchPlayers owns it. Tests set the
 * starting state through SetTarget or the public fields, step UpdateMatrices by fixed times and
 * compare the result with hand-worked numbers.
 */
#include "Graphics/SphericalCamera.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "Composition/Transform.h"
#include "Core/InputManager.h"
#include "Graphics/MatchPlayers.h"
#include "Graphics/Window.h"

#include <glm/gtc/matrix_transform.hpp>
#include "support/ObjectModelFixture.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;

// Reports no gamepad for any slot, so the input in these tests comes from the keys alone.
class NoPads final : public IGamepadSource {
 public:
  bool Read(int, GamepadReading&) override { return false; }
};

class SphericalCameraTest : public ObjectModelTest {
 protected:
  void SetUp() override {
    // The camera class shares one input pointer and m_input owns the object, so the pointer must
    // be cleared or replaced whenever m_input goes away.
    Camera::UseInput(m_input.get());
    m_camera = std::make_shared<SphericalCamera>();
    m_ship = MakeObject("Player0");
    m_shipTransform = Attach<Transform>(m_ship, "Transform");
    MatchPlayer player;
    player.name = "Player0";
    player.ship = m_ship;
    // This link makes the player the camera's owner. Without it the camera would stay where
    // SetTarget put it.
    player.followCamera = m_camera;
    MatchPlayers::Current() = MatchPlayers{};
    MatchPlayers::Current().players.push_back(player);
  }
  void TearDown() override {
    Camera::UseInput(nullptr);
    MatchPlayers::Current() = MatchPlayers{};
    ObjectModelTest::TearDown();
  }
  // Feeds in a press without a release, so the key stays down for all camera updates that follow.
  void HoldKey(int glfwKey) {
    m_input->OnKey(nullptr, glfwKey, 0, GLFW_PRESS, 0);
    m_input->Update();
    m_input->Update();
  }

  std::unique_ptr<InputManager> m_input = std::make_unique<InputManager>(std::make_unique<NoPads>());
  std::shared_ptr<SphericalCamera> m_camera;
  GameObject* m_ship = nullptr;
  Transform* m_shipTransform = nullptr;
};
}  // namespace

TEST_F(SphericalCameraTest, SetTargetPlacesTheCameraBehindAndAboveTheTarget) {
  m_shipTransform->position = {5.0f, 1.0f, -3.0f};
  m_camera->SetTarget(*m_ship, 60.0f, 180.0f);
  // At pitch 20 and distance 60 the offset is about 56.38 along the ground and 20.52 up. Yaw 180
  // puts the camera on the negative x side, and the height gains another 10 of lift, which gives
  // roughly (-51.38, 31.52, -3).
  const float horizontal = std::cos(20.0f * kDegreesToRadians) * 60.0f;
  EXPECT_NEAR(m_camera->position.x, 5.0f - horizontal, 1e-3f);
  EXPECT_NEAR(m_camera->position.y, 1.0f + std::sin(20.0f * kDegreesToRadians) * 60.0f + 10.0f, 1e-3f);
  EXPECT_NEAR(m_camera->position.z, -3.0f, 1e-3f);
  // It looks at the target itself, not at the point above it.
  const glm::vec3 towards = glm::normalize(m_shipTransform->position - m_camera->position);
  // The dot product of two unit vectors is 1 when they point the same way.
  EXPECT_NEAR(glm::dot(m_camera->front, towards), 1.0f, 1e-5f);
  EXPECT_EQ(m_camera->pitch, 20.0f);
  EXPECT_EQ(m_camera->bobSpeed, 1.5f);
}

TEST_F(SphericalCameraTest, FollowWrapsYawToTheBound) {
  struct Case {
    const char* name;
    float yaw;
    int key;
    float expectedYaw;
  };
  // 50 degrees per second for 0.02 s turns by one degree.
  const Case cases[] = {{"past 360", 359.5f, GLFW_KEY_RIGHT, 0.0f}, {"below 0", 0.2f, GLFW_KEY_LEFT, 360.0f},
                        {"inside", 100.0f, GLFW_KEY_RIGHT, 101.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new input manager for each case, so that the key held in the previous case is not still
    // down. The old one is destroyed here, hence the camera is pointed at the new one straight
    // away.
    m_input = std::make_unique<InputManager>(std::make_unique<NoPads>());
    Camera::UseInput(m_input.get());
    m_camera->SetTarget(*m_ship, 60.0f, c.yaw);
    HoldKey(c.key);
    m_camera->UpdateMatrices(0.02f);
    EXPECT_NEAR(m_camera->yaw, c.expectedYaw, 1e-3f);
  }
}

TEST_F(SphericalCameraTest, PitchStaysBetweenTheWaterAndFortyDegrees) {
  struct Case {
    const char* name;
    int key;
    float expectedPitch;
  };
  const Case cases[] = {{"down arrow raises", GLFW_KEY_DOWN, 40.0f}, {"up arrow lowers", GLFW_KEY_UP, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_input = std::make_unique<InputManager>(std::make_unique<NoPads>());
    Camera::UseInput(m_input.get());
    m_camera->SetTarget(*m_ship, 60.0f, 90.0f);
    HoldKey(c.key);
    // Ten seconds of holding the key is ample to go from the starting pitch of 20 to either limit.
    // The value is clamped, so the comparison can be exact.
    for (int frame = 0; frame < 100; ++frame) m_camera->UpdateMatrices(0.1f);
    EXPECT_EQ(m_camera->pitch, c.expectedPitch);
    EXPECT_GE(m_camera->position.y, 10.0f - 1.0f);  // never below the look-at point less the bob
  }
}

TEST_F(SphericalCameraTest, TargetLiftDependsOnTorpedoName) {
  struct Case {
    const char* name;
    const char* targetName;
    bool frigate;
    float lift;
  };
  // The look-at point is 10 above an ordinary target and 30 above a frigate player's torpedo.
  const Case cases[] = {{"boat", "Player0", false, 10.0f}, {"torpedo", "Torpedo", true, 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* followed = std::string(c.targetName) == "Player0" ? m_ship : MakeObject(c.targetName);
    if (followed != m_ship) Attach<Transform>(followed, "Transform");
    MatchPlayers::Current().players.front().shipIsFrigate = c.frigate;
    m_camera->SetTarget(*followed, 50.0f, 0.0f);
    // With no pitch and no bob, the 50 units of distance add nothing to the height, and what
    // remains is the lift.
    m_camera->pitch = 0.0f;
    m_camera->bobAmplitude = 0.0f;
    m_camera->UpdateMatrices(0.01f);
    // At pitch 0 the camera sits at the look-at height and looks level.
    EXPECT_NEAR(m_camera->position.y, c.lift, 1e-4f);
    EXPECT_NEAR(m_camera->front.y, 0.0f, 1e-5f);
  }
}

TEST_F(SphericalCameraTest, FollowDoesNothingWithoutAPlayerOwningTheCamera) {
  m_camera->SetTarget(*m_ship, 60.0f, 45.0f);
  // The target has moved, but with no player owning the camera the update must leave its position
  // alone.
  MatchPlayers::Current().players.clear();
  const glm::vec3 before = m_camera->position;
  m_shipTransform->position = {100.0f, 0.0f, 0.0f};
  m_camera->UpdateMatrices(0.1f);
  EXPECT_EQ(m_camera->position, before);
}

TEST_F(SphericalCameraTest, ZoomEndsAfterItsDuration) {
  m_camera->SetTarget(*m_ship, 60.0f, 0.0f);
  m_camera->zoomStartDistance = 60.0f;
  m_camera->zoomEndDistance = 30.0f;
  m_camera->zoomStartPitch = 20.0f;
  m_camera->zoomEndPitch = 35.0f;
  // The zoom is driven by these fields directly: distance goes from 60 to 30 and, because
  // zoomPitch is set, pitch goes from 20 to 35 over the same second.
  m_camera->zoomDuration = 1.0f;
  m_camera->zoomElapsed = 0.0f;
  m_camera->zoomPitch = true;
  m_camera->zooming = true;
  int frames = 0;
  // The limit of 200 frames keeps a zoom that does not end from hanging the test.
  while (m_camera->zooming && frames < 200) {
    m_camera->UpdateMatrices(1.0f / 60.0f);
    ++frames;
  }
  // Sixty steps of 1/60 s make up the one-second duration, and the zoom switches itself off in the
  // update after them.
  EXPECT_EQ(frames, 61);
  EXPECT_FALSE(m_camera->zoomPitch);
  EXPECT_NEAR(m_camera->distance, 30.0f, 0.01f);
  EXPECT_NEAR(m_camera->pitch, 35.0f, 0.01f);
}

TEST_F(SphericalCameraTest, RotateToTakesTheShortWay) {
  struct Case {
    const char* name;
    float from, to;
    bool eased, begin;
    float elapsed;
    float expectedYaw;
  };
  // From 350 to 10 the short way is +20 degrees, not -340. Five per cent of that is 1, giving 351;
  // the other direction gives 10 - 1 = 9. Eased, half the time covers half the turn, 350 + 10 =
  // 360, which counts as 0. The begin flag records the starting yaw, so the last case, without it,
  // is already at the target.
  const Case cases[] = {
      {"350 to 10, five per cent", 350.0f, 10.0f, false, false, 0.0f, 351.0f},
      {"10 to 350, five per cent", 10.0f, 350.0f, false, false, 0.0f, 9.0f},
      {"eased half way over 0", 350.0f, 10.0f, true, true, 0.5f, 0.0f},
      {"eased at the end", 350.0f, 10.0f, true, true, 1.0f, 10.0f},
      {"eased without begin starts from the target", 350.0f, 10.0f, true, false, 0.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SphericalCamera camera;
    camera.yaw = c.from;
    camera.RotateTo(c.to, 20.0f, c.begin, c.elapsed, 1.0f, c.eased);
    // The yaw may run past a full turn, so 360 is folded to 0 and 370 to 10 before comparing.
    const float wrapped = std::fmod(camera.yaw, 360.0f);
    EXPECT_NEAR(wrapped, c.expectedYaw, 1e-3f);
  }
}

TEST_F(SphericalCameraTest, EachTorpedoCameraTakesItsOwnPlayersViewportAspect) {
  // Two frigate players side by side in split screen, each following its own torpedo.
  GameObject* secondShip = MakeObject("Player1");
  Attach<Transform>(secondShip, "Transform");
  auto secondCamera = std::make_shared<SphericalCamera>();
  MatchPlayer second;
  second.name = "Player1";
  second.index = 1;
  second.ship = secondShip;
  second.shipIsFrigate = true;
  second.followCamera = secondCamera;
  MatchPlayers::Current().players.front().shipIsFrigate = true;
  MatchPlayers::Current().players.push_back(second);
  Window& window = Window::GetInstance();
  window.SetupViewports(2);
  // The sizes are chosen to give clearly different aspects, 1000 / 500 = 2 and 500 / 1000 = 0.5,
  // so taking the other player's viewport would show. They are set after SetupViewports, which
  // lays out the viewports.
  window.GetViewport("Player0") = Viewport(0, 0, 1000, 500);
  window.GetViewport("Player1") = Viewport(1000, 0, 500, 1000);
  GameObject* firstTorpedo = MakeObject("TorpedoPlayer0");
  Attach<Transform>(firstTorpedo, "Transform");
  GameObject* secondTorpedo = MakeObject("TorpedoPlayer1");
  Attach<Transform>(secondTorpedo, "Transform");
  const struct Case {
    const char* name;
    SphericalCamera* camera;
    GameObject* torpedo;
    float aspect;
  } cases[] = {{"first player", m_camera.get(), firstTorpedo, 2.0f}, {"second player", secondCamera.get(), secondTorpedo, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No update follows: SetTarget itself must have set the projection by the time it returns.
    c.camera->SetTarget(*c.torpedo, 30.0f, 0.0f);
    const glm::mat4 expected = glm::perspective(glm::radians(c.camera->fov), c.aspect, c.camera->nearPlane, c.camera->farPlane);
    // Element [0][0] of a perspective matrix carries the aspect, while [1][1] depends on the field
    // of view alone.
    EXPECT_NEAR(c.camera->projection[0][0], expected[0][0], 1e-5f);
    EXPECT_NEAR(c.camera->projection[1][1], expected[1][1], 1e-5f);
  }
  // The window is a singleton, so its size and single viewport are put back for the tests that
  // follow.
  window.Resize(1920, 1080);
  window.SetupViewports(1);
}
