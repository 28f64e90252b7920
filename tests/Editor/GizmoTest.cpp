#include "Editor/Gizmo.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "Editor/ScreenProjection.h"
#include "support/VectorExpect.h"

namespace {
constexpr float kWidth = 1920.0f;
constexpr float kHeight = 1080.0f;

ScreenProjection Camera() {
  const glm::mat4 view = glm::lookAt(glm::vec3(12.0f, 10.0f, 20.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::mat4 projection = glm::perspective(glm::radians(60.0f), kWidth / kHeight, 0.1f, 1000.0f);
  return ScreenProjection(view, projection, glm::vec2(0.0f), glm::vec2(kWidth, kHeight));
}

// The gizmo seen from an oblique camera, with frames of injected mouse states.
class GizmoTest : public ::testing::Test {
 protected:
  // One frame with the mouse at pixel.
  bool Frame(GizmoTarget& target, const glm::vec2& pixel, bool clicked, bool down,
             GizmoOperation operation = GizmoOperation::Translate, const glm::vec3* snap = nullptr) {
    gizmo.BeginFrame();
    GizmoMouse mouse;
    mouse.position = pixel;
    mouse.clicked = clicked;
    mouse.down = down;
    return gizmo.Manipulate(camera, operation, target, snap, mouse, nullptr);
  }
  // Presses at from, moves to to while held, releases there.
  void Drag(GizmoTarget& target, const glm::vec3& from, const glm::vec3& to, GizmoOperation operation,
            const glm::vec3* snap = nullptr) {
    Frame(target, Pixel(from), true, true, operation, snap);
    ASSERT_TRUE(gizmo.IsUsing()) << "no handle under the press";
    Frame(target, Pixel(to), false, true, operation, snap);
    Frame(target, Pixel(to), false, false, operation, snap);
    EXPECT_FALSE(gizmo.IsUsing());
  }
  glm::vec2 Pixel(const glm::vec3& world) const { return *camera.ToPixel(world); }
  // The world length of the handles at a centre, as the gizmo sizes them.
  float HandleLength(const glm::vec3& centre) const {
    return Gizmo::kHandleFraction * kHeight / camera.PixelsPerUnitAt(centre);
  }

  ScreenProjection camera = Camera();
  Gizmo gizmo;
};

struct DragCase {
  const char* name;
  GizmoOperation operation;
  EulerOrder order;
  glm::vec3 rotation;
  // Where the press and the release are, in the target's axes: handle lengths for the press; for the release
  // world units along the axes (moves), handle lengths (scale) or ring angles in degrees (rings).
  glm::vec3 press;
  glm::vec3 release;
  bool snapped;
  glm::vec3 snap;
  TransformComponents expected;
};

const glm::vec3 kStart(1.0f, 2.0f, -1.0f);
const glm::vec3 kScale(2.0f, 1.0f, 0.5f);

const DragCase kDrags[] = {
    {"x arrow", GizmoOperation::Translate, EulerOrder::RzRyRx, {0, 0, 0}, {0.6f, 0, 0}, {4.6f, 0, 0}, false, {},
     {kStart + glm::vec3(4.6f, 0, 0), {0, 0, 0}, kScale}},
    {"x arrow snapped", GizmoOperation::Translate, EulerOrder::RzRyRx, {0, 0, 0}, {0.6f, 0, 0}, {4.6f, 0, 0}, true,
     {2, 2, 2}, {kStart + glm::vec3(4.0f, 0, 0), {0, 0, 0}, kScale}},
    {"y arrow of a turned object moves along its own y", GizmoOperation::Translate, EulerOrder::RzRyRx, {0, 0, 90},
     {0, 0.6f, 0}, {0, 3.0f, 0}, false, {}, {kStart + glm::vec3(-3.0f, 0, 0), {0, 0, 90}, kScale}},
    {"xy plane", GizmoOperation::Translate, EulerOrder::RzRyRx, {0, 0, 0}, {0.375f, 0.375f, 0}, {3, -2, 0}, false, {},
     {kStart + glm::vec3(3, -2, 0), {0, 0, 0}, kScale}},
    {"xy plane snapped", GizmoOperation::Translate, EulerOrder::RzRyRx, {0, 0, 0}, {0.375f, 0.375f, 0}, {3, -2, 0},
     true, {2, 2, 2}, {kStart + glm::vec3(4, -2, 0), {0, 0, 0}, kScale}},
    {"z ring", GizmoOperation::Rotate, EulerOrder::RzRyRx, {0, 0, 0}, {45, 0, 2}, {75, 0, 2}, false, {},
     {kStart, {0, 0, 30}, kScale}},
    {"z ring snapped", GizmoOperation::Rotate, EulerOrder::RzRyRx, {0, 0, 0}, {45, 0, 2}, {75, 0, 2}, true,
     {25, 25, 25}, {kStart, {0, 0, 25}, kScale}},
    {"ship's y ring turns its yaw", GizmoOperation::Rotate, EulerOrder::RyRzRx, {0, 90, 0}, {-10, 0, 1}, {20, 0, 1},
     false, {}, {kStart, {0, 120, 0}, kScale}},
    {"x scale handle", GizmoOperation::Scale, EulerOrder::RzRyRx, {0, 0, 0}, {0.6f, 0, 0}, {0.84f, 0, 0}, false, {},
     {kStart, {0, 0, 0}, {2.8f, 1.0f, 0.5f}}},
    {"x scale handle snapped", GizmoOperation::Scale, EulerOrder::RzRyRx, {0, 0, 0}, {0.6f, 0, 0}, {0.84f, 0, 0},
     true, {0.5f, 0.5f, 0.5f}, {kStart, {0, 0, 0}, {3.0f, 1.0f, 0.5f}}},
};

// The world point of a press or release of a case, for a target at kStart.
glm::vec3 Place(const DragCase& c, const glm::vec3& where, bool release, float length) {
  const glm::mat4 rotation = EulerRotation(c.rotation, c.order);
  const glm::vec3 axes[3] = {glm::vec3(rotation[0]), glm::vec3(rotation[1]), glm::vec3(rotation[2])};
  if (c.operation == GizmoOperation::Rotate) {
    // (angle, -, ring axis): a point of the ring about that axis.
    const int axis = static_cast<int>(where.z);
    const float angle = glm::radians(where.x);
    const glm::vec3 u = axes[(axis + 1) % 3];
    const glm::vec3 v = axes[(axis + 2) % 3];
    return kStart + (u * std::cos(angle) + v * std::sin(angle)) * length;
  }
  const float unit = release && c.operation == GizmoOperation::Translate ? 1.0f : length;
  glm::vec3 offset(0.0f);
  for (int axis = 0; axis < 3; ++axis) offset += axes[axis] * where[axis] * unit;
  if (release && c.operation == GizmoOperation::Translate) return Place(c, c.press, false, length) + offset;
  return kStart + offset;
}
}  // namespace

// Dragging a handle from one injected mouse position to another moves, turns or scales the target by what the
// mouse travelled along that handle, in the target's own axes, with and without snapping.
TEST_F(GizmoTest, DragsMoveTurnAndScaleByTheMouseTravel) {
  for (const DragCase& c : kDrags) {
    SCOPED_TRACE(c.name);
    GizmoTarget target{{kStart, c.rotation, kScale}, c.order};
    const float length = HandleLength(kStart);
    Drag(target, Place(c, c.press, false, length), Place(c, c.release, true, length), c.operation,
         c.snapped ? &c.snap : nullptr);
    ExpectNear(target.components.translation, c.expected.translation, 2e-3f);
    ExpectNear(target.components.rotation, c.expected.rotation, 0.05f);
    ExpectNear(target.components.scale, c.expected.scale, 2e-3f);
  }
}

// The centre handle scales all three axes by how far the mouse went right, in handle lengths.
TEST_F(GizmoTest, CentreHandleScalesUniformly) {
  GizmoTarget target{{kStart, {0, 0, 0}, kScale}, EulerOrder::RzRyRx};
  const glm::vec2 centre = Pixel(kStart);
  Frame(target, centre, true, true, GizmoOperation::Scale);
  ASSERT_TRUE(gizmo.IsUsing());
  Frame(target, centre + glm::vec2(0.5f * Gizmo::kHandleFraction * kHeight, 0.0f), false, true, GizmoOperation::Scale);
  ExpectNear(target.components.scale, kScale * 1.5f, 1e-4f);
}

// Hovering, clicking off the handles and clicking through a window change nothing, bit for bit.
TEST_F(GizmoTest, UntouchedTargetKeepsItsValues) {
  const TransformComponents start{{1.0f, 2.0f, -1.0f}, {30.0f, 40.0f, 50.0f}, {1.0f, 1.0f, 1.0f}};
  GizmoTarget target{start, EulerOrder::RyRzRx};
  const float length = HandleLength(kStart);
  const glm::vec3 onArrow = kStart + glm::vec3(EulerRotation(start.rotation, target.order)[0]) * 0.6f * length;
  EXPECT_FALSE(Frame(target, Pixel(onArrow), false, false));
  EXPECT_TRUE(gizmo.IsOver());
  EXPECT_FALSE(Frame(target, glm::vec2(5.0f, 5.0f), true, true));
  EXPECT_FALSE(gizmo.IsOver());
  EXPECT_FALSE(Frame(target, Pixel(onArrow), false, true));
  EXPECT_FALSE(gizmo.IsUsing());

  gizmo.BeginFrame();
  GizmoMouse blocked;
  blocked.position = Pixel(onArrow);
  blocked.clicked = blocked.down = blocked.blocked = true;
  EXPECT_FALSE(gizmo.Manipulate(camera, GizmoOperation::Translate, target, nullptr, blocked, nullptr));
  EXPECT_FALSE(gizmo.IsUsing());
  for (int frame = 0; frame < 100; ++frame) Frame(target, Pixel(onArrow), false, false);
  EXPECT_EQ(target.components.translation, start.translation);
  EXPECT_EQ(target.components.rotation, start.rotation);
  EXPECT_EQ(target.components.scale, start.scale);
}

// A drag ends with the button's release; one started under one identifier is not taken over by the other.
TEST_F(GizmoTest, DragsEndOnReleaseAndStayWithTheirIdentifier) {
  GizmoTarget object{{kStart, {0, 0, 0}, kScale}, EulerOrder::RzRyRx};
  GizmoTarget volume = object;
  const float length = HandleLength(kStart);
  const glm::vec3 grab = kStart + glm::vec3(0.6f * length, 0, 0);
  gizmo.SetID(0);
  Frame(object, Pixel(grab), true, true);
  ASSERT_TRUE(gizmo.IsUsing());
  gizmo.SetID(1);
  EXPECT_FALSE(Frame(volume, Pixel(grab + glm::vec3(2, 0, 0)), false, true));
  EXPECT_EQ(volume.components.translation, kStart);
  gizmo.SetID(0);
  EXPECT_TRUE(Frame(object, Pixel(grab + glm::vec3(2, 0, 0)), false, true));
  ExpectNear(object.components.translation, kStart + glm::vec3(2, 0, 0), 2e-3f);
  Frame(object, Pixel(grab + glm::vec3(2, 0, 0)), false, false);
  EXPECT_FALSE(Frame(object, Pixel(grab + glm::vec3(6, 0, 0)), false, false));
  ExpectNear(object.components.translation, kStart + glm::vec3(2, 0, 0), 2e-3f);
}

// The hover state of a frame's gizmo is what picking reads before the next frame's; a frame that draws no gizmo
// leaves nothing under the cursor.
TEST_F(GizmoTest, HoverLastsUntilAFrameWithoutGizmo) {
  GizmoTarget target{{kStart, {0, 0, 0}, kScale}, EulerOrder::RzRyRx};
  Frame(target, Pixel(kStart + glm::vec3(0.6f * HandleLength(kStart), 0, 0)), false, false);
  gizmo.BeginFrame();
  EXPECT_TRUE(gizmo.IsOver());
  gizmo.BeginFrame();
  EXPECT_FALSE(gizmo.IsOver());
}

// Behind the camera the gizmo is neither drawn nor grabbed.
TEST_F(GizmoTest, TargetBehindTheCameraHasNoHandles) {
  GizmoTarget target{{glm::vec3(24.0f, 20.0f, 40.0f), {0, 0, 0}, kScale}, EulerOrder::RzRyRx};
  EXPECT_FALSE(Frame(target, glm::vec2(kWidth * 0.5f, kHeight * 0.5f), true, true));
  EXPECT_FALSE(gizmo.IsUsing());
}

// Each operation draws its handles into the draw list it is given.
TEST_F(GizmoTest, DrawsEachOperationIntoTheDrawList) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(kWidth, kHeight);
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  for (const GizmoOperation operation : {GizmoOperation::Translate, GizmoOperation::Rotate, GizmoOperation::Scale}) {
    ImGui::NewFrame();
    GizmoTarget target{{kStart, {10, 20, 30}, kScale}, EulerOrder::RzRyRx};
    ImDrawList* drawList = ImGui::GetBackgroundDrawList();
    gizmo.BeginFrame();
    gizmo.Manipulate(camera, operation, target, nullptr, GizmoMouse{}, drawList);
    EXPECT_GT(drawList->VtxBuffer.Size, 30) << static_cast<int>(operation);
    ImGui::Render();
  }
  ImGui::DestroyContext(context);
}
