// The effects level drawn by Window::Render through the game's renderer and cameras, read back pixel by pixel.
#include "Model/Image.h"
#include "support/EffectsLevel.h"
#include "support/FrameCapture.h"
#include "support/PixelCompare.h"
#include "support/RendererFixture.h"

namespace {

class EffectsLevelTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    if (IsSkipped()) return;
    Image::SetFlipVerticallyOnLoad(true);  // as the game decodes from start-up on
    level = std::make_unique<EffectsLevel>();
    Image::SetFlipVerticallyOnLoad(false);
    capture = std::make_unique<FrameCapture>(1920, 1080);
    for (int frame = 0; frame < 100; ++frame) level->Step(0.1f);  // ten seconds: the fog is half faded in
  }
  void TearDown() override {
    level.reset();
    capture.reset();
    RendererTest::TearDown();
  }

  void Draw(unsigned int players = 1) {
    level->Seat(players);
    level->RenderFrame();
    capture->ReadWindow();
  }

  Rgba At(const glm::ivec2& pixel) const { return capture->Pixel(pixel.x, pixel.y); }

  static int Difference(const Rgba& a, const Rgba& b) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) sum += std::abs(int(a[c]) - int(b[c]));
    return sum;
  }

  static bool Magenta(const Rgba& pixel) { return pixel[0] > 180 && pixel[1] < 120 && pixel[2] > 180; }

  std::unique_ptr<EffectsLevel> level;
  std::unique_ptr<FrameCapture> capture;
};
}  // namespace

TEST_F(EffectsLevelTest, SkyAboveTheHorizonSeaBelowItParticlesAtTheEmitter) {
  Draw();
  const Rgba sky = capture->Pixel(960, 1070);
  const Rgba sea = capture->Pixel(960, 10);
  EXPECT_GT(int(sky[0]) + sky[1] + sky[2], 150) << "the sky fills the top";
  EXPECT_GE(sky[2], sky[0]);
  EXPECT_GT(sea[2], sea[0]) << "the water is bluer than it is red";
  EXPECT_GT(sea[1], sea[0]);
  EXPECT_TRUE(Magenta(At(level->PixelOf(level->emitterPosition))));

  // Without the sea the bottom shows sky instead, and the top does not change: the sea lies below the horizon.
  level->ShowPasses(false, true);
  Draw();
  EXPECT_GT(Difference(capture->Pixel(960, 10), sea), 30);
  EXPECT_LT(Difference(capture->Pixel(960, 1070), sky), 6);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EffectsLevelTest, TheFogBankVeilsItsPartOfTheViewAndNothingElse) {
  // Over the sky alone, which does not move between the two frames as the waves do.
  level->ShowPasses(false, true);
  Draw();
  const glm::ivec2 fogPixel = level->PixelOf(level->fogPosition);
  const Rgba withFog = At(fogPixel);
  const Rgba farCorner = capture->Pixel(12, 540);
  level->ShowPasses(false, false);
  Draw();
  EXPECT_GT(Difference(withFog, At(fogPixel)), 20);
  EXPECT_LT(Difference(farCorner, capture->Pixel(12, 540)), 6);
  EXPECT_EQ(level->fog->planes.size(), 30u);
}

TEST_F(EffectsLevelTest, EveryOneOfFourViewsShowsTheLevel) {
  Draw(4);
  for (unsigned int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const Viewport& viewport = Window::GetInstance().GetViewport("Player" + std::to_string(k));
    const Rgba sky = capture->Pixel(viewport.x + static_cast<int>(viewport.width / 2),
                                    viewport.y + static_cast<int>(viewport.height) - 4);
    const Rgba sea = capture->Pixel(viewport.x + static_cast<int>(viewport.width / 2), viewport.y + 4);
    EXPECT_GT(int(sky[0]) + sky[1] + sky[2], 150);
    EXPECT_GT(sea[2], sea[0]);
    EXPECT_TRUE(Magenta(At(level->PixelOf(level->emitterPosition, k))));
  }
}

TEST_F(EffectsLevelTest, TheSkyAndTheSeaLeaveBlendingOnForTheSoftParticlesAndFogAfterThem) {
  // Both are drawn unblended, being opaque; what follows them in the view blends.
  level->ShowPasses(true, false);
  Draw();
  EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
}
