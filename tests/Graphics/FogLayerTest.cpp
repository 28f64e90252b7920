// The fog layer against blending every plane straight onto the view, read back pixel by pixel, and the GL
// state around its pass.
#include "Graphics/FogLayer.h"

#include <algorithm>
#include <array>
#include <functional>

#include "Graphics/EffectView.h"
#include "Model/Image.h"
#include "support/EffectsLevel.h"
#include "support/FrameCapture.h"
#include "support/PixelCompare.h"
#include "support/RendererFixture.h"

namespace {
// How far a channel of the layered fog may stray from the fog blended plane by plane: both round to 8 bits at
// every plane, in different quantities, and the layer, drawn at half size, meets the scene's surfaces a pixel
// sooner or later. Past kTolerance only a few pixels (a share of kFewPixels), and nowhere past kLargest:
// fog bleeding over the box before the bank would.
constexpr int kTolerance = 3;
constexpr double kFewPixels = 0.002;
constexpr int kLargest = 12;

class FogLayerTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    if (IsSkipped()) return;
    Image::SetFlipVerticallyOnLoad(true);
    level = std::make_unique<EffectsLevel>();
    Image::SetFlipVerticallyOnLoad(false);
    for (int frame = 0; frame < 160; ++frame) level->Step(0.1f);  // the fog faded in to four fifths
    // A box between the camera and the fog bank, which must hide the planes behind it.
    const glm::vec3 between = glm::mix(level->cameraPosition, level->fogPosition, 0.45f);
    MakeModel("Box", "data/meshes/cube.obj", "simple", {0.9f, 0.6f, 0.1f, 1.0f}, between, glm::vec3(6.0f));
  }
  void TearDown() override {
    level.reset();
    RendererTest::TearDown();
  }

  // The level's passes with its effects drawn as given, without the sea, whose waves move from one frame to
  // the next.
  void UseEffects(ViewPasses::ViewPass effects) {
    Renderer& renderer = Renderer::GetInstance();
    ViewPasses passes =
        MakeEnvironmentPasses(renderer, level->sea, EffectsManager::GetInstance(), DebugDraw::GetInstance());
    passes.renderSea = nullptr;
    if (effects) passes.renderEffects = std::move(effects);
    Window::GetInstance().SetViewPasses(std::move(passes));
  }

  // The effects as they were drawn before the layer: the particles, then every fog system far to near blended
  // plane by plane into the view's own framebuffer, one value a pixel as the layer holds it.
  static void DrawFogStraight(const Camera& camera, const Viewport& viewport) {
    Renderer& renderer = Renderer::GetInstance();
    EffectsManager& effects = EffectsManager::GetInstance();
    const EffectView view = EffectViewOf(camera, viewport);
    for (ParticleSystem* system : effects.particleSystems) system->Render(view, renderer.shaders);
    effects.SortFogFarToNear(view);
    glDisable(GL_MULTISAMPLE);
    for (FogSystem* system : effects.fogSystems)
      if (system->PrepareDraw(view, renderer.shaders)) system->Draw(view, renderer.shaders, renderer.fogTexture);
    glEnable(GL_MULTISAMPLE);
  }

  std::unique_ptr<EffectsLevel> level;
};

// Where a case draws its frame: the window with Window::Render (a torpedo view's target for player 0, or a
// winner's view drawn last), or an off-screen multisampled target of its own with one view over all of it.
// Every framebuffer's views share one layer pass; the winner's view has a pass of its own.
struct Case {
  const char* name;
  unsigned int players;
  bool torpedoView;
  const char* winner;  // "" without
  int offscreenWidth;  // 0: the window
  int offscreenHeight;
  unsigned int passes;
};

// Channel differences between two read-backs of the same size: the largest, and the pixels past kTolerance.
struct Comparison {
  int largest = 0;
  long pastTolerance = 0;
};

Comparison Compare(const FrameCapture& a, const FrameCapture& b) {
  Comparison result;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const Rgba p = a.Pixel(x, y), q = b.Pixel(x, y);
      int worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
      result.largest = std::max(result.largest, worst);
      if (worst > kTolerance) ++result.pastTolerance;
    }
  return result;
}
}  // namespace

TEST_F(FogLayerTest, TheLayeredFogLooksAsTheFogBlendedPlaneByPlane) {
  const Case cases[] = {
      {"the window, one view", 1, false, "", 0, 0, 1},
      {"the window, four views", 4, false, "", 0, 0, 1},
      {"a torpedo view's target", 2, true, "", 0, 0, 2},
      {"four views, the winner's drawn last", 4, false, "Player2", 0, 0, 2},
      {"an off-screen target larger than the window", 1, false, "", 2400, 1400, 1},
  };
  Window& window = Window::GetInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level->Seat(c.players);
    if (c.torpedoView) {
      MatchPlayers::Current().players[0].shipIsFrigate = true;
      MatchPlayers::Current().players[0].ownTorpedoRunning = true;
    }
    const int width = c.offscreenWidth ? c.offscreenWidth : 1920;
    const int height = c.offscreenHeight ? c.offscreenHeight : 1080;
    const auto drawFrame = [&](FrameCapture& capture) {
      if (c.offscreenWidth) {
        capture.Bind();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.DrawView(Renderer::GetInstance().cameras.back(),
                        Viewport(0, 0, static_cast<unsigned int>(width), static_cast<unsigned int>(height)));
        window.LayFog();
        capture.Read();
        return;
      }
      ClearWindow(0.0f, 0.0f, 0.0f);
      FrameViews frame;
      frame.mode = FrameViews::Mode::LocalMatch;
      frame.torpedoFired = c.torpedoView;
      frame.winnerName = c.winner;
      window.Render(frame);
      capture.ReadWindow();
    };
    FrameCapture straight(width, height), layered(width, height), clear(width, height);
    UseEffects(DrawFogStraight);
    drawFrame(straight);
    UseEffects(nullptr);
    const FogLayer& fogLayer = EffectsManager::GetInstance().fogLayer;
    const std::uint64_t laidBefore = fogLayer.LaidViews(), passesBefore = fogLayer.Passes();
    drawFrame(layered);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(fogLayer.LaidViews() - laidBefore, c.players);
    EXPECT_EQ(fogLayer.Passes() - passesBefore, c.passes);
    EXPECT_EQ(fogLayer.PendingViews(), 0u);
    const glm::ivec2 size = EffectsManager::GetInstance().fogLayer.Size();
    EXPECT_GE(size.x, c.torpedoView ? 960 : width);
    EXPECT_GE(size.y, c.torpedoView ? 1080 : height);
    UseEffects([](const Camera&, const Viewport&) {});
    drawFrame(clear);

    const Comparison layeredAgainstStraight = Compare(layered, straight);
    EXPECT_LE(layeredAgainstStraight.largest, kLargest);
    EXPECT_LE(layeredAgainstStraight.pastTolerance, static_cast<long>(kFewPixels * width * height));
    // The fog shows at all, and the box hides it in places, so that the comparison has something to compare.
    EXPECT_GT(Compare(layered, clear).pastTolerance, 10000);
  }
}

TEST_F(FogLayerTest, APassPutsBackTheStateItFoundAndTheFramebufferItDrewOn) {
  FrameCapture target(640, 360), other(64, 64);
  target.Bind();
  GLuint targetFramebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, reinterpret_cast<GLint*>(&targetFramebuffer));
  other.Bind();
  GLint otherFramebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &otherFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFramebuffer);
  glViewport(10, 20, 300, 200);
  glEnable(GL_SCISSOR_TEST);
  glScissor(5, 6, 7, 8);
  glDisable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_DST_ALPHA, GL_SRC_COLOR);
  glBlendEquationSeparate(GL_FUNC_SUBTRACT, GL_MAX);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_MULTISAMPLE);
  glEnable(GL_CULL_FACE);
  GLuint textures[3];
  glGenTextures(3, textures);
  for (GLenum unit = 0; unit < 3; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, textures[unit]);
  }
  glActiveTexture(GL_TEXTURE3);
  const auto read = [] {
    struct Reading {
      GLenum name;
      const char* what;
    };
    const Reading readings[] = {
        {GL_DRAW_FRAMEBUFFER_BINDING, "draw framebuffer"}, {GL_READ_FRAMEBUFFER_BINDING, "read framebuffer"},
        {GL_BLEND_SRC_RGB, "blend source colour"},         {GL_BLEND_DST_RGB, "blend destination colour"},
        {GL_BLEND_SRC_ALPHA, "blend source alpha"},        {GL_BLEND_DST_ALPHA, "blend destination alpha"},
        {GL_BLEND_EQUATION_RGB, "blend equation colour"},  {GL_BLEND_EQUATION_ALPHA, "blend equation alpha"},
        {GL_DEPTH_FUNC, "depth function"},                 {GL_DEPTH_WRITEMASK, "depth mask"},
        {GL_BLEND, "blend"},                               {GL_DEPTH_TEST, "depth test"},
        {GL_SCISSOR_TEST, "scissor test"},                 {GL_MULTISAMPLE, "multisample"},
        {GL_CULL_FACE, "cull face"},                       {GL_ACTIVE_TEXTURE, "active texture"},
        {GL_CURRENT_PROGRAM, "program"},                   {GL_VERTEX_ARRAY_BINDING, "vertex array"},
        {GL_READ_BUFFER, "read buffer"},
    };
    std::vector<std::pair<std::string, GLint>> values;
    for (const Reading& reading : readings) {
      GLint value = 0;
      glGetIntegerv(reading.name, &value);
      values.emplace_back(reading.what, value);
    }
    GLint box[4];
    glGetIntegerv(GL_VIEWPORT, box);
    for (int i = 0; i < 4; ++i) values.emplace_back("viewport " + std::to_string(i), box[i]);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    for (int i = 0; i < 4; ++i) values.emplace_back("scissor box " + std::to_string(i), box[i]);
    for (GLenum unit = 0; unit < 3; ++unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      GLint texture = 0;
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
      values.emplace_back("texture of unit " + std::to_string(unit), texture);
    }
    glActiveTexture(GL_TEXTURE3);
    return values;
  };
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(otherFramebuffer));
  const auto before = read();
  FogLayer layer;
  // Two views of the target, one of another framebuffer, which a Lay for the target leaves waiting.
  layer.Add(EffectView{});
  glViewport(320, 20, 300, 200);
  layer.Add(EffectView{});
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(otherFramebuffer));
  layer.Add(EffectView{});
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFramebuffer);
  glViewport(10, 20, 300, 200);
  std::vector<std::array<GLint, 4>> fogViewports;
  layer.Lay(
      Renderer::GetInstance().shaders, [](const EffectView&) { return true; },
      [&](const EffectView&) {
        GLint drawing = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
        EXPECT_NE(drawing, static_cast<GLint>(targetFramebuffer)) << "the fog draws into the layer";
        std::array<GLint, 4> box{};
        glGetIntegerv(GL_VIEWPORT, box.data());
        fogViewports.push_back(box);
      });
  const auto after = read();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].second, before[i].second) << before[i].first;
  EXPECT_EQ(layer.LaidViews(), 2u);
  EXPECT_EQ(layer.Passes(), 1u);
  EXPECT_EQ(layer.PendingViews(), 1u);
  const std::vector<std::array<GLint, 4>> halves = {{5, 10, 150, 100}, {160, 10, 150, 100}};
  EXPECT_EQ(fogViewports, halves) << "each view's fog at its own place in the layer, scaled down";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteTextures(3, textures);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBlendEquation(GL_FUNC_ADD);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(FogLayerTest, AViewWithNoFogToDrawMakesNoLayer) {
  const std::vector<FogPlane> grown = level->fog->planes;
  struct Scene {
    const char* name;
    std::function<void(std::vector<FogPlane>&)> change;
    bool laid;
  };
  const glm::vec3 behindTheCamera = level->cameraPosition + glm::vec3(0.0f, 0.0f, 500.0f);
  const Scene scenes[] = {
      {"a bank in view", [](std::vector<FogPlane>&) {}, true},
      {"a bank faded out", [](std::vector<FogPlane>& planes) { for (FogPlane& p : planes) p.life = p.maxLife; },
       false},
      {"a bank behind the camera",
       [&](std::vector<FogPlane>& planes) { for (FogPlane& p : planes) p.position = behindTheCamera; }, false},
  };
  EffectsManager& effects = EffectsManager::GetInstance();
  level->Seat(1);
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    level->fog->planes = grown;
    scene.change(level->fog->planes);
    const std::uint64_t before = effects.fogLayer.LaidViews();
    level->RenderFrame();
    EXPECT_EQ(effects.fogLayer.LaidViews() - before, scene.laid ? 1u : 0u);
    EXPECT_EQ(effects.fogLayer.PendingViews(), 0u);
  }
  SCOPED_TRACE("no fog system");
  Factory::GetInstance().Destroy(level->fogBank);
  level->fogBank = nullptr;
  const std::uint64_t before = effects.fogLayer.LaidViews();
  level->RenderFrame();
  EXPECT_EQ(effects.fogLayer.LaidViews(), before);
}
