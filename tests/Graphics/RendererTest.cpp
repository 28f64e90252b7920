/*
 * Draws small scenes through the shared Renderer and Window, reads the window back at 1920x1080
 * and compares single pixels with expected colours. A drawing test makes its models first, clears
 * and renders, captures the window, and finds the pixel to look at by projecting a world position
 * through the same camera with PixelOf or by taking the window's middle. Two tests need no
 * picture: they check camera removal and the light matrix as plain values. The renderer outlives a
 * test, so those that replace its cameras or lighting put the old values back.
 */
#include "Graphics/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Graphics/Billboard.h"
#include "Graphics/EditorCamera.h"
#include "support/FrameCapture.h"
#include "support/PixelCompare.h"
#include "support/LogCapture.h"
#include "support/RendererFixture.h"
#include "support/ScratchFolder.h"

namespace {
constexpr float kBackground[3] = {0.2f, 0.0f, 0.2f};
// kBackground in bytes: 0.2 * 255 = 51. A pixel that no model covered reads back as this.
const Rgba kBackgroundPixel = {51, 0, 51, 255};

class RendererSceneTest : public RendererTest {
 protected:
  // A quad facing +z whose material paints it with a copy of the noise texture.
  std::string TexturedQuad() {
    // Path() has to end in a separator, since the file name is appended directly. copy_file throws
    // when the target exists, so this can run once per scratch folder.
    const std::string image = m_folder.Path() + "paint.png";
    std::filesystem::copy_file("data/textures/noise.png", image);
    m_folder.Write("quad.mtl", "newmtl paint\nmap_Kd " + image + "\n");
    // The mesh names its material by bare file name, so quad.mtl is written to the same folder
    // first. Both triangles run counterclockwise seen from +z, matching the normal.
    return m_folder.Write("quad.obj",
                          "mtllib quad.mtl\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                          "vn 0 0 1\nusemtl paint\nf 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n");
  }

  // Draws the editor view of the render list into the window and reads it back.
  void RenderEditorFrame(FrameCapture& capture) {
    ClearWindow(kBackground[0], kBackground[1], kBackground[2]);
    FrameViews frame;
    frame.mode = FrameViews::Mode::Editor;
    Window::GetInstance().Render(frame);
    capture.ReadWindow();
  }

  ScratchFolder m_folder;
};
}  // namespace

TEST_F(RendererSceneTest, EachSceneProgramDrawsWhereItsModelIs) {
  Renderer& renderer = Renderer::GetInstance();
  const std::string cube = "data/meshes/cube.obj";
  struct Case {
    const char* name;
    glm::vec3 position;
    enum { Exact, NotBackground, Background } expect;
    Rgba colour;
  };
  // The models below take their positions from this table by index, so the rows and the MakeModel
  // calls have to stay in step. The last row has no model and reads the empty centre.
  const Case cases[] = {
      {"simple", {-12, 4, 0}, Case::Exact, {255, 0, 0, 255}},
      {"light", {-6, 4, 0}, Case::NotBackground, {}},
      {"texture", {0, 4, 0}, Case::NotBackground, {}},
      {"uniform_color", {6, 4, 0}, Case::Exact, {0, 0, 255, 255}},
      {"invisible", {12, 4, 0}, Case::Background, {}},
      {"hidden simple", {-12, -4, 0}, Case::Background, {}},
      {"unknown program", {-6, -4, 0}, Case::Background, {}},
      {"missing mesh", {0, -4, 0}, Case::Background, {}},
      {"billboard", {6, -4, 0}, Case::Exact, {255, 255, 0, 255}},
      {"nothing there", {0, 0, 0}, Case::Background, {}},
  };
  // Starts before the models are made, so that a message about the missing mesh is caught whether
  // it is logged while loading or while drawing.
  LogCapture log;
  MakeModel("simple", cube, "simple", {1, 0, 0, 1}, cases[0].position);
  MakeModel("light", cube, "light", {1, 1, 1, 1}, cases[1].position);
  MakeModel("texture", TexturedQuad(), "texture", {1, 1, 1, 1}, cases[2].position);
  MakeModel("uniform_color", cube, "uniform_color", {0, 0, 1, 1}, cases[3].position);
  MakeModel("invisible", cube, "invisible", {1, 1, 1, 1}, cases[4].position);
  // Uses a mesh and a program that do draw, so shouldRender alone keeps it out of the picture.
  MakeModel("hidden", cube, "simple", {1, 1, 1, 1}, cases[5].position)->shouldRender = false;
  MakeModel("typo", cube, "no_such_program", {1, 1, 1, 1}, cases[6].position);
  MakeModel("ghost", "data/meshes/no_such.obj", "simple", {1, 1, 1, 1}, cases[7].position);
  Model* marker = MakeModel("marker", "data/meshes/plane.obj", "simple", {1, 1, 0, 1}, cases[8].position);
  // Edge-on by its own Transform: only the billboard's facing makes it visible.
  marker->owner->GetComponent<Transform>()->rotation = {0, 90, 0};
  Attach<Billboard>(marker->owner, "Billboard")->Initialize();

  FrameCapture capture(1920, 1080);
  RenderEditorFrame(capture);
  RenderEditorFrame(capture);  // a second frame reports nothing new
  const Camera& camera = *renderer.cameras.front();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [x, y] = PixelOf(camera, c.position, Viewport(0, 0, 1920, 1080));
    const Rgba pixel = capture.Pixel(x, y);
    switch (c.expect) {
      case Case::Exact: EXPECT_TRUE(Near(pixel, c.colour)) << Describe(pixel); break;
      // The colour here depends on lighting or a texture, so the check asks only that something
      // was drawn. The tolerance of 8 means the pixel has to differ clearly from the background.
      case Case::NotBackground: EXPECT_FALSE(Near(pixel, kBackgroundPixel, 8)) << Describe(pixel); break;
      case Case::Background: EXPECT_TRUE(Near(pixel, kBackgroundPixel)) << Describe(pixel); break;
    }
  }
  // Two pixels in from opposite corners, away from the models: 1920 - 1 - 2 = 1917 and 1080 - 1 -
  // 2 = 1077.
  EXPECT_TRUE(Near(capture.Pixel(2, 2), kBackgroundPixel));
  EXPECT_TRUE(Near(capture.Pixel(1917, 1077), kBackgroundPixel));
  int shaderReports = 0;
  // The comparison binds tighter than +=, so a matching line adds 1. Two frames were drawn, so a
  // total of 1 shows that the unknown program is reported once and not once per frame.
  for (const auto& line : log.Lines()) shaderReports += line.text.find("\"no_such_program\"") != std::string::npos;
  EXPECT_EQ(shaderReports, 1);
  EXPECT_TRUE(log.Contains("no_such.obj", LogLevel::Error));
}

// Culling by centre point would lose both models: x = -27 lies past -20.5 and y = 15 past 11.5.
// The sampled points are just inside the view, 7.2 from the centre at scale 8 and 4.2 at scale 5,
// so the cube mesh has to reach at least 0.9 units from its own centre.
TEST_F(RendererSceneTest, ModelsCentredOutsideTheViewStillShowWhereTheyReachIntoIt) {
  // The editor camera at (0, 0, 20) sees x within about +-20.5 and y within about +-11.5 at z = 0.
  struct Case {
    const char* name;
    glm::vec3 position, scale, seenAt;
  } cases[] = {
      {"stretched across the left edge", {-27, 0, 0}, {8, 1, 1}, {-19.8f, 0, 0}},
      {"stretched across the top edge", {0, 15, 0}, {1, 5, 1}, {0, 10.8f, 0}},
  };
  for (const Case& c : cases) MakeModel(c.name, "data/meshes/cube.obj", "simple", {0, 1, 0, 1}, c.position, c.scale);
  FrameCapture capture(1920, 1080);
  RenderEditorFrame(capture);
  const Camera& camera = *Renderer::GetInstance().cameras.front();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [x, y] = PixelOf(camera, c.seenAt, Viewport(0, 0, 1920, 1080));
    const Rgba pixel = capture.Pixel(x, y);
    EXPECT_TRUE(Near(pixel, {0, 255, 0, 255})) << Describe(pixel);
  }
}

// The line-mode model is made before the filled one. If its polygon mode stayed set, the second
// cube would be drawn as edges and its middle would show the background.
TEST_F(RendererSceneTest, LineModeDoesNotLeakIntoTheNextEntry) {
  Model* wire = MakeModel("wire", "data/meshes/cube.obj", "simple", {1, 0, 0, 1}, {-4, 0, 0}, {3, 3, 3});
  Renderer::GetInstance().FindEntry(wire)->settings.fillmode = GL_LINE;
  MakeModel("solid", "data/meshes/cube.obj", "simple", {0, 1, 0, 1}, {4, 0, 0}, {3, 3, 3});
  FrameCapture capture(1920, 1080);
  RenderEditorFrame(capture);
  const Camera& camera = *Renderer::GetInstance().cameras.front();
  const auto [wireX, wireY] = PixelOf(camera, {-4, 0, 0}, Viewport(0, 0, 1920, 1080));
  const auto [solidX, solidY] = PixelOf(camera, {4, 0, 0}, Viewport(0, 0, 1920, 1080));
  EXPECT_TRUE(Near(capture.Pixel(wireX, wireY), kBackgroundPixel));  // the wire cube's middle is empty
  EXPECT_TRUE(Near(capture.Pixel(solidX, solidY), {0, 255, 0, 255}));
  // Has room for two values because GL_POLYGON_MODE can return a front and a back mode; the first
  // is compared.
  GLint modes[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_FILL);
}

// The ship stays 30 units down, out of view, so its cube cannot cover the marker. The pixel check
// relies on the marker still being at the origin after it becomes the ship's child.
TEST_F(RendererSceneTest, PlayersDoNotSeeTheMarkersOverTheirOwnShip) {
  Model* shipModel = MakeModel("Player0", "data/meshes/cube.obj", "simple", {0, 0, 1, 1}, {0, -30, 0});
  GameObject* ship = shipModel->owner;
  Model* marker = MakeModel("ChalliceBillboard", "data/meshes/plane.obj", "simple", {1, 1, 0, 1}, {0, 0, 0});
  ship->AddChild(marker->owner);
  Attach<Billboard>(marker->owner, "Billboard")->Initialize();
  // Both cameras have the same position and target, so a difference between their pictures comes
  // from whose camera it is and not from the geometry.
  auto ownCamera = MakeCamera({0, 0, 20}, {0, 0, 0});
  auto otherCamera = MakeCamera({0, 0, 20}, {0, 0, 0});
  MatchPlayer owner;
  owner.name = "Player0";
  owner.ship = ship;
  owner.followCamera = ownCamera;
  MatchPlayer rival;
  rival.name = "Player1";
  rival.index = 1;
  rival.followCamera = otherCamera;
  // The players are copied into the list, but their cameras are shared pointers, so the entries
  // still refer to the very cameras rendered below.
  MatchPlayers::Current().players = {owner, rival};

  struct Case {
    const char* name;
    std::shared_ptr<Camera> camera;
    bool markerSeen;
  };
  const Case cases[] = {{"own follow view", ownCamera, false},
                        {"rival's view", otherCamera, true},
                        {"editor view", Renderer::GetInstance().cameras.front(), true}};
  FrameCapture capture(1920, 1080);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // RenderScene is called directly here, so the matrices, the clear and the viewport are set up
    // by hand for each camera. PixelOf then projects with the same matrices.
    c.camera->UpdateMatrices(0.0f);
    ClearWindow(kBackground[0], kBackground[1], kBackground[2]);
    glViewport(0, 0, 1920, 1080);
    Renderer::GetInstance().RenderScene(c.camera);
    capture.ReadWindow();
    const auto [x, y] = PixelOf(*c.camera, {0, 0, 0}, Viewport(0, 0, 1920, 1080));
    // With markerSeen false this asks only that the marker's yellow is absent, whatever else the
    // pixel shows.
    EXPECT_EQ(Near(capture.Pixel(x, y), {255, 255, 0, 255}), c.markerSeen) << Describe(capture.Pixel(x, y));
  }
}

// Removing twice from {other, twice, other, twice} drops index 1 and leaves {other, other, twice}:
// the rest keeps its order and the later duplicate stays. Null and a camera that is not in the
// list change nothing.
TEST(RendererCameras, RemoveCameraTakesOutOnlyTheFirstHolder) {
  Renderer& renderer = Renderer::GetInstance();
  const auto kept = renderer.cameras;
  auto twice = std::make_shared<Camera>();
  auto other = std::make_shared<Camera>();
  renderer.cameras = {other, twice, other, twice};
  renderer.RemoveCamera(twice);
  EXPECT_EQ(renderer.cameras, (std::vector<std::shared_ptr<Camera>>{other, other, twice}));
  renderer.RemoveCamera(nullptr);
  renderer.RemoveCamera(std::make_shared<Camera>());
  EXPECT_EQ(renderer.cameras.size(), 3u);
  renderer.cameras = kept;
}

// The target has to land in the middle of the light's view, where x / w and y / w are 0. A matrix
// looking the opposite way could centre it too, so w > 0 is checked to show that the target lies
// in front.
TEST(RendererLight, LightMatrixLooksFromTheLightAtItsTarget) {
  SceneLighting light;
  light.lightPosition = {0, 100, 0};
  light.lightTarget = {0, 0, -50};
  const glm::mat4 matrix = Renderer::LightMatrix(light);
  const glm::vec4 target = matrix * glm::vec4(light.lightTarget, 1.0f);
  EXPECT_NEAR(target.x / target.w, 0.0f, 1e-5f);
  EXPECT_NEAR(target.y / target.w, 0.0f, 1e-5f);
  EXPECT_GT(target.w, 0.0f);
}

TEST_F(RendererSceneTest, LightDirectionReachesTheProgramInViewSpace) {
  // A program that paints the light direction it receives, so the pixel shows the uniform's value.
  const std::string vertex = m_folder.Write("probe.vert",
                                            "#version 440 core\nlayout(location = 0) in vec3 aPosition;\n"
                                            "uniform mat4 M2W;\nuniform mat4 W2C;\nuniform mat4 C2P;\n"
                                            "void main() { gl_Position = C2P * W2C * M2W * vec4(aPosition, 1.0); }\n");
  const std::string fragment = m_folder.Write("probe.frag",
                                              "#version 440 core\nstruct Light { vec3 dir; };\nuniform Light light;\n"
                                              "uniform int shouldRender;\nout vec4 colour;\n"
                                              "void main() { colour = vec4(light.dir * 0.5 + 0.5, float(shouldRender)); }\n");
  Renderer& renderer = Renderer::GetInstance();
  renderer.shaders.Register("probe", Shader::Build(vertex, fragment));
  const SceneLighting saved = renderer.lighting;
  renderer.lighting.lightPosition = {10, 10, 10};
  renderer.lighting.lightTarget = {10.6f, 10, 10.8f};  // world direction (0.6, 0, 0.8)
  // Looking along +x: world +z is the view's right (+x) and world +x its -z.
  auto camera = MakeCamera({0, 0, 0}, {1, 0, 0});
  camera->UpdateMatrices(0.0f);
  MakeModel("probe", "data/meshes/cube.obj", "probe", {1, 1, 1, 1}, {10, 0, 0}, {2, 2, 2});
  // Alpha carries shouldRender here, so blending is off to have the shader's four channels written
  // unchanged.
  glDisable(GL_BLEND);
  ClearWindow(0, 0, 0);
  glViewport(0, 0, 1920, 1080);
  renderer.RenderScene(camera);
  glEnable(GL_BLEND);
  FrameCapture capture(1920, 1080);
  capture.ReadWindow();
  renderer.lighting = saved;
  // The camera stands at the origin looking along +x at the cube at x = 10, so the cube covers the
  // middle of the window.
  const Rgba pixel = capture.Pixel(960, 540);
  // The view-space direction is (0.8, 0, -0.6); times 0.5 plus 0.5 it becomes (0.9, 0.5, 0.2),
  // about (230, 128, 51) in bytes. Left in world space, (0.6, 0, 0.8) would read about (204, 128,
  // 230).
  EXPECT_TRUE(Near(pixel, {230, 128, 51, 255}, 2)) << Describe(pixel);
  EXPECT_EQ(pixel[3], 255);  // shouldRender arrived as 1
}
