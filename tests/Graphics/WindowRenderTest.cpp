/*
 * Renders whole frames through Window::Render and reads pixels back to see which camera ended up
 * in which viewport. Cube, colour, camera and player share one index, so the colour at a
 * viewport's centre tells whose view it shows, and the background colour tells that nothing was
 * drawn there. Each test lays out viewports, fills in the players and a FrameViews, renders and
 * samples. Window, MatchPlayers and Renderer are shared between tests, so the fixture and the
 * tests put back what they change.
 */
#include "Graphics/Window.h"

#include <gtest/gtest.h>

#include "support/FrameCapture.h"
#include "support/PixelCompare.h"
#include "support/RendererFixture.h"

namespace {
const Rgba kBackgroundPixel = {0, 0, 0, 255};

// Four far-apart cubes of distinct colours, each with a camera of its own looking straight at it.
class WindowRenderTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    // The base set-up may have skipped the test. Returning here keeps the code below from using a
    // renderer that was not set up.
    if (IsSkipped()) return;
    m_captureOwner = std::make_unique<FrameCapture>(1920, 1080);
    for (size_t k = 0; k < 4; ++k) {
      // Cubes stand 200 apart while each camera is 30 in front of its own, so a camera shows its
      // own cube in the middle and background around it.
      const glm::vec3 centre(200.0f * static_cast<float>(k), 0.0f, 0.0f);
      MakeModel("Cube" + std::to_string(k), "data/meshes/cube.obj", "simple", kColours[k], centre, {5, 5, 5});
      m_cameras.push_back(MakeCamera(centre + glm::vec3(0, 0, 30), centre));
    }
    Window::GetInstance().SetViewPasses(ViewPasses{});
  }
  void TearDown() override {
    // The window outlives the test, and its passes may hold lambdas that refer to a test's local
    // variables, so they are dropped before anything else.
    Window::GetInstance().SetViewPasses(ViewPasses{});
    Window::GetInstance().SetupViewports(1);
    // Releases the capture's GL objects while the base fixture is still up.
    m_captureOwner.reset();
    RendererTest::TearDown();
  }

  // Gives every camera its viewport's aspect, as the match set-up does.
  void MatchAspects(const std::vector<std::string>& viewportNames) {
    // Pairs the k-th name with the k-th camera. A 960x1080 viewport gives an aspect of about 0.89.
    for (size_t k = 0; k < viewportNames.size(); ++k) {
      const Viewport& viewport = Window::GetInstance().GetViewport(viewportNames[k]);
      m_cameras[k]->SetProjection(static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
    }
  }

  // Replaces the whole player list, which also clears frigate and torpedo flags set earlier.
  // Player k gets camera k, so m_cameras must already be filled.
  void Players(unsigned int count) {
    MatchPlayers::Current() = MatchPlayers{};
    for (unsigned int k = 0; k < count; ++k) {
      MatchPlayer player;
      player.name = "Player" + std::to_string(k);
      player.index = k;
      player.followCamera = m_cameras[k];
      MatchPlayers::Current().players.push_back(player);
    }
  }

  void RenderFrame(const FrameViews& frame) {
    // The clear comes first so that pixels left by an earlier frame cannot pass for a drawn view,
    // and the read comes last because Pixel looks at the copy that it makes.
    ClearWindow(0, 0, 0);
    Window::GetInstance().Render(frame);
    m_captureOwner->ReadWindow();
  }

  // Window coordinates of the middle: a 960x540 viewport at (960, 0) gives (1440, 270).
  static std::array<int, 2> Centre(const Viewport& viewport) {
    return {viewport.x + static_cast<int>(viewport.width / 2), viewport.y + static_cast<int>(viewport.height / 2)};
  }
  Rgba CentreOf(const std::string& viewportName) {
    const auto [x, y] = Centre(Window::GetInstance().GetViewport(viewportName));
    return m_captureOwner->Pixel(x, y);
  }
  // A few pixels in from the corner: well clear of the cube, yet still inside this viewport and
  // not its neighbour.
  Rgba CornerOf(const std::string& viewportName) {
    const Viewport& viewport = Window::GetInstance().GetViewport(viewportName);
    return m_captureOwner->Pixel(viewport.x + 4, viewport.y + 4);
  }

  const glm::vec4 kColours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  // The same colours as kColours in 8-bit form, index for index.
  const Rgba kPixels[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
  std::vector<std::shared_ptr<Camera>> m_cameras;
  // Made once the window's context is current.
  std::unique_ptr<FrameCapture> m_captureOwner;
};
}  // namespace

TEST_F(WindowRenderTest, EachPlayerViewportShowsItsOwnCamera) {
  struct Case {
    const char* name;
    unsigned int players;
  };
  const Case cases[] = {{"two players", 2}, {"three players", 3}, {"four players", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window::GetInstance().SetupViewports(c.players);
    std::vector<std::string> names;
    for (unsigned int k = 0; k < c.players; ++k) names.push_back("Player" + std::to_string(k));
    MatchAspects(names);
    Players(c.players);
    FrameViews frame;
    frame.mode = FrameViews::Mode::LocalMatch;
    RenderFrame(frame);
    for (unsigned int k = 0; k < c.players; ++k) {
      SCOPED_TRACE(names[k]);
      EXPECT_TRUE(Near(CentreOf(names[k]), kPixels[k])) << Describe(CentreOf(names[k]));
      // The corner check shows that the view covers its cube alone and that no other view has
      // spilled over it.
      EXPECT_TRUE(Near(CornerOf(names[k]), kBackgroundPixel)) << Describe(CornerOf(names[k]));
    }
  }
}

TEST_F(WindowRenderTest, MenuViewsSkipTheFirstMenuCameraOutsideLevelSelection) {
  struct Case {
    const char* name;
    const char* state;
    unsigned int players;
    std::vector<int> cameraPerViewport;
  };
  // With two players the first menu camera is passed over, so the viewports show cameras 1 and 2.
  // Level selection starts from camera 0 again, and a single player gets camera 0 in the player
  // type menu too.
  const Case cases[] = {{"player types, two players", "PlayerTypeMenu.json", 2, {1, 2}},
                        {"level selection, two players", "LevelSelectionMenu.json", 2, {0, 1}},
                        {"one player", "PlayerTypeMenu.json", 1, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window::GetInstance().SetupViewports(c.players);
    FrameViews frame;
    frame.mode = FrameViews::Mode::Menus;
    frame.stateName = c.state;
    frame.playerCount = c.players;
    frame.menuCameras = m_cameras;
    // One player has the full 1920x1080 window, 16:9; two players have 960x1080 each, 8:9.
    for (auto& camera : m_cameras) camera->SetProjection(c.players == 1 ? 16.0f / 9.0f : 8.0f / 9.0f);
    bool lobbyDrawn = false;
    frame.lobbyWindow = [&] { lobbyDrawn = true; };
    RenderFrame(frame);
    for (size_t k = 0; k < c.cameraPerViewport.size(); ++k) {
      const std::string name = "Player" + std::to_string(k);
      EXPECT_TRUE(Near(CentreOf(name), kPixels[c.cameraPerViewport[k]])) << name << " " << Describe(CentreOf(name));
    }
    EXPECT_FALSE(lobbyDrawn);
  }
  FrameViews lobby;
  lobby.mode = FrameViews::Mode::Menus;
  // The lobby callback runs for this state, while the menu states above must leave it alone.
  lobby.stateName = "ClientMenu.json";
  bool lobbyDrawn = false;
  lobby.lobbyWindow = [&] { lobbyDrawn = true; };
  RenderFrame(lobby);
  EXPECT_TRUE(lobbyDrawn);
}

TEST_F(WindowRenderTest, TheWinnerIsDrawnLastOverItsClearedRectangle) {
  Window& window = Window::GetInstance();
  window.SetupViewports(3);
  // Done after SetupViewports, which would otherwise lay the viewports out afresh and undo the
  // enlarged one below.
  Players(3);
  // The outro has grown the winner's viewport over the whole window.
  window.GetViewport("Player1") = Viewport(0, 0, 1920, 1080);
  m_cameras[1]->SetProjection(16.0f / 9.0f);
  FrameViews frame;
  frame.mode = FrameViews::Mode::LocalMatch;
  // Player 1 comes second in the list, so without the winner's name player 2's view would be drawn
  // after it and show on top.
  frame.winnerName = "Player1";
  RenderFrame(frame);
  EXPECT_TRUE(Near(m_captureOwner->Pixel(960, 540), kPixels[1]));
  // Where player 0's and player 2's cubes were drawn first, the winner's cleared view now shows.
  EXPECT_TRUE(Near(CentreOf("Player0"), kBackgroundPixel)) << Describe(CentreOf("Player0"));
  // The centre of player 2's viewport, the 960x540 quarter that starts at (960, 0). A fixed point
  // is used here, while player 0's comes from its viewport, which has not changed.
  EXPECT_TRUE(Near(m_captureOwner->Pixel(1440, 270), kBackgroundPixel)) << Describe(m_captureOwner->Pixel(1440, 270));
}

TEST_F(WindowRenderTest, FrigatePlayersSeeTheTorpedoViewInTargetsOfTheirOwnSize) {
  Window& window = Window::GetInstance();
  window.SetupViewports(3);
  MatchAspects({"Player0", "Player1", "Player2"});
  Players(3);
  // Players 0 and 1 each steer their own torpedo.
  for (size_t k : {0u, 1u}) {
    MatchPlayers::Current().players[k].shipIsFrigate = true;
    // The torpedo view needs three things together: a frigate ship, the player's own torpedo
    // running and torpedoFired on the frame. Player 2 has neither of the first two.
    MatchPlayers::Current().players[k].ownTorpedoRunning = true;
  }
  FrameViews frame;
  frame.mode = FrameViews::Mode::LocalMatch;
  frame.torpedoFired = true;
  RenderFrame(frame);

  const RenderPass& pass = window.GetRenderPass();
  ASSERT_NE(pass.GetTarget(0), nullptr);
  ASSERT_NE(pass.GetTarget(1), nullptr);
  // Of three viewports the first spans the full width at half height, 1920x540, and the next is
  // 960 wide. Each target follows its own player's viewport.
  EXPECT_EQ(pass.GetTarget(0)->width, 1920u);
  EXPECT_EQ(pass.GetTarget(0)->height, 540u);
  EXPECT_EQ(pass.GetTarget(1)->width, 960u);
  EXPECT_EQ(pass.GetTarget(2), nullptr);  // no frigate, ordinary view
  for (const char* name : {"Player0", "Player1"}) {
    SCOPED_TRACE(name);
    const Viewport& viewport = window.GetViewport(name);
    // The periscope tint over the player's own cube; the target's green clear where nothing was drawn.
    const Rgba centre = CentreOf(name);
    // The seventh character of "Player0" is the player's digit, which picks the expected colour.
    const size_t k = name[6] - '0';
    // The tint shifts the colours, so an exact match is not possible. Instead the brightest
    // channel must stay strong, and each channel must fall on the same side of 100 as in the pure
    // colour.
    EXPECT_GT(std::max({centre[0], centre[1], centre[2]}), 180) << Describe(centre);
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_EQ(centre[channel] > 100, kPixels[k][channel] > 100) << Describe(centre);
    // Three quarters across and half way up lies beside the cube, where the target's own clear
    // colour shows through.
    const Rgba empty = m_captureOwner->Pixel(viewport.x + static_cast<int>(viewport.width * 3 / 4),
                                       viewport.y + static_cast<int>(viewport.height / 2));
    EXPECT_GT(empty[1], 150) << Describe(empty);
    EXPECT_LT(empty[0], 60) << Describe(empty);
  }
  EXPECT_TRUE(Near(CentreOf("Player2"), kPixels[2]));

  // A new window size frees the targets; the next torpedo view makes them at the new size.
  window.Resize(1920, 1080);
  EXPECT_EQ(pass.GetTarget(0), nullptr);
  window.SetupViewports(2);
  RenderFrame(frame);
  ASSERT_NE(pass.GetTarget(0), nullptr);
  // Two viewports split the window into halves of 960x1080, and the new target takes that size and
  // not the earlier 1920x540.
  EXPECT_EQ(pass.GetTarget(0)->width, 960u);
  EXPECT_EQ(pass.GetTarget(0)->height, 1080u);

  // A frigate player whose own torpedo has gone off sees its ordinary view while the other's still runs.
  MatchPlayers::Current().players[0].ownTorpedoRunning = false;
  RenderFrame(frame);
  // Samples beside the cube: background there means the ordinary view, green means the torpedo
  // view. The viewport is looked up on each call.
  const auto emptyOf = [this, &window](const char* name) {
    const Viewport& viewport = window.GetViewport(name);
    return m_captureOwner->Pixel(viewport.x + static_cast<int>(viewport.width * 3 / 4),
                                 viewport.y + static_cast<int>(viewport.height / 2));
  };
  EXPECT_TRUE(Near(CentreOf("Player0"), kPixels[0])) << Describe(CentreOf("Player0"));
  EXPECT_TRUE(Near(emptyOf("Player0"), kBackgroundPixel)) << Describe(emptyOf("Player0"));
  EXPECT_GT(emptyOf("Player1")[1], 150) << "the torpedo view's clear: " << Describe(emptyOf("Player1"));
  EXPECT_LT(emptyOf("Player1")[0], 60) << Describe(emptyOf("Player1"));

  // Without the torpedo the frigate players get their ordinary views.
  frame.torpedoFired = false;
  RenderFrame(frame);
  EXPECT_TRUE(Near(CentreOf("Player0"), kPixels[0])) << Describe(CentreOf("Player0"));
  EXPECT_TRUE(Near(CentreOf("Player1"), kPixels[1])) << Describe(CentreOf("Player1"));
}

TEST_F(WindowRenderTest, TheTorpedoViewReturnsToTheFramebufferTheFrameIsDrawnInto) {
  Window& window = Window::GetInstance();
  window.SetupViewports(2);
  MatchAspects({"Player0", "Player1"});
  Players(2);
  MatchPlayers::Current().players[0].shipIsFrigate = true;
  MatchPlayers::Current().players[0].ownTorpedoRunning = true;
  FrameViews frame;
  frame.mode = FrameViews::Mode::LocalMatch;
  frame.torpedoFired = true;
  // Asks GL which framebuffer drawing goes to at this moment.
  const auto drawing = [] {
    GLint name = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &name);
    return name;
  };
  // The first torpedo view makes its target, later ones reuse it: both return.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ClearWindow(0, 0, 0);
    window.Render(frame);
    // The torpedo view binds a target of its own, so afterwards the scene target must be bound
    // again, or the rest of the frame would be drawn into the wrong place.
    EXPECT_EQ(drawing(), static_cast<GLint>(window.GetSceneTarget().Framebuffer()));
  }
  // Drawn into another framebuffer (a screenshot's own), the frame stays there too.
  FrameCapture elsewhere(1920, 1080);
  // Makes this capture the current framebuffer. Render must remember and restore what it finds
  // bound and not assume the scene target.
  elsewhere.Bind();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  window.Render(frame);
  elsewhere.Read();
  // Player 0's viewport is 960 wide, so 720 is three quarters across it and 540 is half way up,
  // beside the cube.
  EXPECT_GT(elsewhere.Pixel(720, 540)[1], 150) << "the torpedo view's clear over player 0's viewport";
  // Binds the scene target again before the local capture is destroyed, so that no later drawing
  // depends on its framebuffer.
  window.BindSceneTarget();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowRenderTest, NetworkMatchDrawsTheLocalPlayerOrNothing) {
  Window& window = Window::GetInstance();
  Players(4);
  int drawn = 0, discarded = 0;
  ViewPasses passes;
  // The counters stand in for the debug passes and tell whether a view was drawn or its queue
  // thrown away.
  passes.renderDebug = [&] { ++drawn; };
  passes.discardDebug = [&] { ++discarded; };
  window.SetViewPasses(passes);
  FrameViews frame;
  frame.mode = FrameViews::Mode::NetworkMatch;
  frame.localPlayerIndex = 2;

  // The viewport carries the player's name, and that name has to match for the view to be drawn.
  window.SetSingleViewport("Player2");
  m_cameras[2]->SetProjection(16.0f / 9.0f);
  RenderFrame(frame);
  EXPECT_TRUE(Near(m_captureOwner->Pixel(960, 540), kPixels[2]));
  EXPECT_EQ(drawn, 1);

  // A viewport no player has: nothing is drawn, and the debug queue is emptied unseen.
  window.SetSingleViewport("Spectator");
  // The local index is still 2, yet nothing is drawn, since no player is called "Spectator". The
  // discard hook must run so that queued debug shapes do not pile up until a later frame.
  RenderFrame(frame);
  EXPECT_TRUE(Near(m_captureOwner->Pixel(960, 540), kBackgroundPixel));
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(discarded, 1);
}

TEST_F(WindowRenderTest, OnlyTheEditorCameraMovesInTheEditor) {
  // A zero-length move ends at its first update, which shows whether the camera was updated.
  auto& editorCamera = Renderer::GetInstance().cameras.front();
  const glm::vec3 editorStart = editorCamera->position;
  // Both cameras get the same pending move, so any difference afterwards comes from the frame's
  // mode.
  for (const auto& camera : {editorCamera, m_cameras[1]}) {
    camera->transitionStartPosition = camera->position;
    camera->transitionEndPosition = camera->position + glm::vec3(0, 1, 0);
    camera->transitionStartFront = camera->transitionEndFront = camera->front;
    // With no duration the first update completes the move and clears the flag, so no timing is
    // involved.
    camera->transitionDuration = 0.0f;
    camera->transitionActive = true;
  }
  FrameViews editor;
  editor.mode = FrameViews::Mode::Editor;
  RenderFrame(editor);
  EXPECT_FALSE(editorCamera->transitionActive);
  EXPECT_TRUE(m_cameras[1]->transitionActive);

  // Sets the editor camera's move again, as the first frame finished it. The other camera's move
  // is still pending from before.
  editorCamera->transitionActive = true;
  FrameViews menus;
  menus.mode = FrameViews::Mode::Menus;
  RenderFrame(menus);
  // The roles are now reversed: in the menus the editor camera stays put and the other one is
  // updated.
  EXPECT_TRUE(editorCamera->transitionActive);
  EXPECT_FALSE(m_cameras[1]->transitionActive);
  editorCamera->transitionActive = false;
  // The editor camera belongs to the shared renderer, so its flag and position are restored for
  // later tests.
  editorCamera->position = editorStart;
}
