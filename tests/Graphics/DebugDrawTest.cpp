/*
 * Checks the debug shapes from queueing to pixels. One group of tests calls the draw functions and
 * inspects the queued items without a GL context, another queues the bounding volumes of a game
 * object, and the last renders into a 64 x 64 capture and reads pixels back. All use the single
 * DebugDraw instance, so each fixture clears it on the way out. Rendering needs the shaders
 * loaded, the buffers created and the capture bound first, and it empties the queue.
 */
#include "Graphics/DebugDraw.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "Graphics/ShaderRegistry.h"
#include "Math/BezierCurveComp.h"
#include "Physics/AABBVolume.h"
#include "Physics/SphereVolume.h"
#include "Composition/Transform.h"
#include "support/ObjectModelFixture.h"
#include "Physics/AABB.h"
#include "Physics/OBB.h"
#include "Physics/Segment.h"
#include "Physics/Sphere.h"
#include "Physics/Triangle.h"
#include "support/FrameCapture.h"
#include "support/PixelCompare.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"

namespace {
// These two must match the colours the queue picks by itself for a curve component, since one test
// compares them with a call that passes no colours.
const glm::vec4 kCurve{0.85f, 0.55f, 0.15f, 1.0f};
const glm::vec4 kControl{0.0f, 0.0f, 1.0f, 1.0f};
const Viewport kWhole{0, 0, 64, 64};

class DebugDrawQueueTest : public ::testing::Test {
 protected:
  // The queue outlives the fixture, so items left here would shift the indices and counts of the
  // next test.
  void TearDown() override { queue.Clear(); }

  std::vector<ShapeKind> Kinds() const {
    std::vector<ShapeKind> kinds;
    for (const DebugDrawItem& item : queue.GetItems()) kinds.push_back(item.kind);
    return kinds;
  }

  DebugDraw& queue = DebugDraw::GetInstance();
  EffectView camera;
};
}  // namespace

TEST_F(DebugDrawQueueTest, ABezierCurveQueuesItsStepsThenEachControlPoint) {
  using K = ShapeKind;
  const std::vector<glm::vec3> points{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
  // Four steps sample the curve at five places, giving five segments. Three spheres follow, with
  // two control segments between them, so the queue holds 10 items.
  queue.DrawBezierCurve(points, 4, kCurve, kControl, camera, kWhole);
  EXPECT_EQ(Kinds(), (std::vector<K>{K::Segment, K::Segment, K::Segment, K::Segment, K::Segment, K::Sphere, K::Segment,
                                     K::Sphere, K::Segment, K::Sphere}));
  const auto& items = queue.GetItems();
  EXPECT_EQ(items[0].points, (std::vector<glm::vec3>{points[0], points[0]}));  // the first step has no length
  // The last curve segment has to end exactly on the last control point.
  EXPECT_EQ(items[4].points[1], points[2]);
  EXPECT_EQ(items[0].colour, kCurve);
  EXPECT_EQ(items[6].colour, kControl);
  EXPECT_EQ(items[6].points, (std::vector<glm::vec3>{points[0], points[1]}));
  EXPECT_EQ(items[5].colour, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(items[5].polygonMode, static_cast<std::uint32_t>(GL_FILL));
  // The sphere's matrix scales by 0.1 first and then moves to the control point; the other order
  // would shrink the position too.
  EXPECT_EQ(items[7].modelToWorld, glm::scale(glm::translate(glm::mat4(1.0f), points[1]), glm::vec3(0.1f)));
}

TEST_F(DebugDrawQueueTest, ACurveComponentIsPreviewedAtItsPrecisionInTheEditorColours) {
  BezierCurveComp curve;
  curve.controlPoints = {{0, 0, 0}, {0, 5, 0}};
  curve.precision = 2;
  queue.DrawBezierCurve(curve, camera, kWhole);
  const auto& items = queue.GetItems();
  ASSERT_EQ(items.size(), 6u);  // 3 steps, sphere, control segment, sphere
  // Precision 2 gives items 0 to 2 for the curve, so item 2 ends on the last point. Item 4 is the
  // control segment between the spheres at 3 and 5.
  EXPECT_EQ(items[2].points[1], glm::vec3(0, 5, 0));
  EXPECT_EQ(items[0].colour, kCurve);
  EXPECT_EQ(items[4].colour, kControl);
}

TEST_F(DebugDrawQueueTest, DegenerateBezierCurves) {
  using K = ShapeKind;
  // With a single point every step has no length but is still queued, 3 + 1 = 4 segments. There is
  // one sphere and no control segment, as there is no second point to join.
  queue.DrawBezierCurve({{1, 1, 1}}, 3, kCurve, kControl, camera, kWhole);
  EXPECT_EQ(Kinds(), (std::vector<K>{K::Segment, K::Segment, K::Segment, K::Segment, K::Sphere}));
  queue.Clear();
  queue.DrawBezierCurve({}, 3, kCurve, kControl, camera, kWhole);
  EXPECT_TRUE(queue.GetItems().empty());
  // The capture must exist before the call whose message it is to hold.
  LogCapture log;
  // With no steps to divide the curve into, the whole call is refused: not even the control points
  // are queued, and the log names the precision.
  queue.DrawBezierCurve({{0, 0, 0}, {1, 0, 0}}, 0, kCurve, kControl, camera, kWhole);
  EXPECT_TRUE(queue.GetItems().empty());
  EXPECT_TRUE(log.Contains("precision"));
}

TEST_F(DebugDrawQueueTest, EachShapeGetsItsModeCullingAndPlacement) {
  queue.DrawSegment(Segment({0, 0, 0}, {1, 0, 0}), kCurve, camera, kWhole);
  queue.DrawTriangle(Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), kCurve, camera, kWhole);
  queue.DrawAABB(AABB({0, 0, 0}, {2, 2, 2}), kCurve, GL_FILL, camera, kWhole);
  queue.DrawOBB(OBB(AABB({1, 0, 0}, {3, 2, 2}), {0, 90, 0}), kCurve, camera, kWhole);
  queue.DrawSphere(Sphere({0, 5, 0}, 2.0f), kCurve, GL_LINE, std::nullopt, kWhole);
  const auto& items = queue.GetItems();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].polygonMode, static_cast<std::uint32_t>(GL_LINE));
  EXPECT_FALSE(items[0].cullingOff);
  EXPECT_EQ(items[1].polygonMode, static_cast<std::uint32_t>(GL_FILL));
  EXPECT_TRUE(items[1].cullingOff);
  EXPECT_EQ(items[2].polygonMode, static_cast<std::uint32_t>(GL_FILL));
  // The matrix maps a cube reaching from -1 to 1 onto the box: its origin goes to the centre (1,
  // 1, 1) and its corner (1, 1, 1) to the maximum (2, 2, 2).
  EXPECT_EQ(items[2].modelToWorld * glm::vec4(0, 0, 0, 1), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(items[2].modelToWorld * glm::vec4(1, 1, 1, 1), glm::vec4(2, 2, 2, 1));
  // The drawn box has the corners the collision tests use.
  const OBB box(AABB({1, 0, 0}, {3, 2, 2}), {0, 90, 0});
  const glm::vec4 drawnMax = items[3].modelToWorld * glm::vec4(1, 1, 1, 1);
  // Corner 7 is the one that matches the drawn cube's (1, 1, 1). The comparison has a tolerance
  // because the rotation brings in rounding.
  const glm::vec3 corner = box.GetCorners()[7];
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(drawnMax[axis], corner[axis], 1e-5f);
  // A missing camera is stored as missing at queue time; what becomes of such an item is decided
  // when rendering.
  EXPECT_FALSE(items[4].camera.has_value());
}

namespace {
class DebugDrawVolumeTest : public ObjectModelTest {
 protected:
  void TearDown() override {
    DebugDraw::GetInstance().Clear();
    ObjectModelTest::TearDown();
  }
};
}  // namespace

TEST_F(DebugDrawVolumeTest, AnObjectsVolumesAreQueuedAsLinesInTheirColoursAtTheOwnersPlace) {
  GameObject* ship = MakeObject("Ship");
  Attach<Transform>(ship, "Transform")->position = {10.0f, 0.0f, 0.0f};
  ship->AddBoundingVolume(std::make_shared<AABBVolume>(glm::vec3(0.0f), glm::vec3(2.0f)), SOLID, false);
  ship->AddBoundingVolume(std::make_shared<SphereVolume>(glm::vec3(0.0f), 3.0f), GHOST, false);
  // Only the second volume gets a colour of its own, so the first one shows the default.
  ship->boundingVolumes[1].volume->debugColour = {0.0f, 1.0f, 1.0f, 1.0f};
  DebugDraw& queue = DebugDraw::GetInstance();
  queue.DrawBoundingVolumes(*ship, EffectView{}, kWhole);
  const auto& items = queue.GetItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, ShapeKind::AABB);
  EXPECT_EQ(items[0].polygonMode, static_cast<std::uint32_t>(GL_LINE));
  EXPECT_EQ(items[0].colour, kDefaultVolumeColour);
  // The box from 0 to 2 has its centre at (1, 1, 1) and half sizes of 1. With the owner at x = 10
  // that is a plain move to (11, 1, 1) with no scaling.
  EXPECT_EQ(items[0].modelToWorld, glm::translate(glm::mat4(1.0f), glm::vec3(11.0f, 1.0f, 1.0f)));
  EXPECT_EQ(items[1].kind, ShapeKind::Sphere);
  EXPECT_EQ(items[1].colour, glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));
  // The placement was taken when queued: moving or losing the owner afterwards changes nothing drawn.
  ship->GetComponent<Transform>()->position = {-50.0f, 0.0f, 0.0f};
  EXPECT_EQ(items[0].modelToWorld[3], glm::vec4(11.0f, 1.0f, 1.0f, 1.0f));

  queue.Clear();
  queue.DrawBoundingVolume(*ship, *ship->boundingVolumes[1].volume, EffectView{}, kWhole);
  ASSERT_EQ(queue.GetItems().size(), 1u);
  EXPECT_EQ(queue.GetItems()[0].kind, ShapeKind::Sphere);
  // This volume does not belong to the ship, so nothing is queued for it and the count stays at 1.
  const AABBVolume stranger(glm::vec3(0.0f), glm::vec3(1.0f));
  queue.DrawBoundingVolume(*ship, stranger, EffectView{}, kWhole);
  EXPECT_EQ(queue.GetItems().size(), 1u);
}

namespace {
class DebugDrawRenderTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base set-up only returns from that function, so without this check the GL
    // calls below would run with no context.
    if (IsSkipped()) return;
    shaders.LoadShaders();
    DebugDraw::GetInstance().CreateBuffers();
    capture = std::make_unique<FrameCapture>(64, 64);
    capture->Bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Culling is switched on so that a triangle seen from behind appears only if its item turns
    // culling off, and so that restoring it can be checked.
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    camera.view = glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0));
    camera.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    camera.position = {0, 0, 5};
  }
  void TearDown() override {
    DebugDraw::GetInstance().Clear();
    capture.reset();
  }

  ShaderRegistry shaders;
  std::unique_ptr<FrameCapture> capture;
  EffectView camera;
};
}  // namespace

TEST_F(DebugDrawRenderTest, ItemsAreDrawnInTheirOwnViewportsAndTheQueueEmpties) {
  DebugDraw& queue = DebugDraw::GetInstance();
  queue.DrawAABB(AABB({-1, -1, -1}, {1, 1, 1}), {1, 0, 0, 1}, GL_FILL, camera, Viewport(0, 0, 32, 64));
  queue.DrawAABB(AABB({-1, -1, -1}, {1, 1, 1}), {0, 1, 0, 1}, GL_FILL, camera, Viewport(32, 0, 32, 64));
  // This item has no camera and covers the whole capture. It is queued last, so it would paint
  // over the other two if it were drawn.
  queue.DrawAABB(AABB({-1, -1, -1}, {1, 1, 1}), {1, 1, 1, 1}, GL_FILL, std::nullopt, Viewport(0, 0, 64, 64));
  queue.Render(shaders);
  EXPECT_TRUE(queue.GetItems().empty());
  capture->Read();
  EXPECT_EQ(capture->Pixel(16, 32), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(capture->Pixel(48, 32), (Rgba{0, 255, 0, 255}));
  // The near face is 4 units away, where half the view height is about 2.3, so the box reaches
  // some 14 rows either side of row 32. Row 2 lies well outside.
  EXPECT_EQ(capture->Pixel(16, 2), (Rgba{0, 0, 0, 255}));  // outside the box, and no white camera-less box
  queue.Render(shaders);  // an item is drawn once, not again
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DebugDrawRenderTest, ATriangleShowsFromBehindAndTheStateIsRestoredAfterwards) {
  DebugDraw& queue = DebugDraw::GetInstance();
  // Clockwise as seen from the camera: culled unless culling is off for it.
  queue.DrawTriangle(Triangle({-1, -1, 0}, {0, 1, 0}, {1, -1, 0}), {0, 0, 1, 1}, camera, Viewport(0, 0, 64, 64));
  // The outline leaves line mode to be undone after it, just as the triangle leaves culling to be
  // undone.
  queue.DrawAABB(AABB({-1, -1, -1}, {1, 1, 1}), {1, 1, 0, 1}, GL_LINE, camera, Viewport(0, 0, 64, 64));
  queue.Render(shaders);
  capture->Read();
  EXPECT_EQ(capture->Pixel(32, 28), (Rgba{0, 0, 255, 255}));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  // The query can return one mode for front faces and one for back faces, so there must be room
  // for two values.
  GLint modes[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_FILL);
  GLint program = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  // Zero means that no program stays bound for the code that draws next.
  EXPECT_EQ(program, 0);
}

TEST_F(DebugDrawRenderTest, WithoutTheSimpleProgramNothingIsDrawnAndTheQueueStillEmpties) {
  // LoadShaders is not called on this registry, so it cannot supply the program that drawing
  // needs.
  ShaderRegistry empty;
  LogCapture log;
  DebugDraw& queue = DebugDraw::GetInstance();
  queue.DrawAABB(AABB({-1, -1, -1}, {1, 1, 1}), {1, 0, 0, 1}, GL_FILL, camera, Viewport(0, 0, 64, 64));
  queue.Render(empty);
  // The item is dropped and not kept for a later Render call, so frames without the program do not
  // pile items up.
  EXPECT_TRUE(queue.GetItems().empty());
  capture->Read();
  // A drawn box would cover the centre in red; it still has the black of the clear.
  EXPECT_EQ(capture->Pixel(32, 32), (Rgba{0, 0, 0, 255}));
}
