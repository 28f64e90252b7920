// The effects level rendered off screen under Xvfb with its own fixed camera, read back pixel by pixel.
#include <gtest/gtest.h>

#include "Model/Image.h"
#include "Physics/CollisionSystem.h"
#include "support/EffectsLevel.h"
#include "support/FrameCapture.h"
#include "support/GlContext.h"

namespace {
using Rgba = std::array<std::uint8_t, 4>;
constexpr int kWidth = 320;
constexpr int kHeight = 180;

class EffectsLevelTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    Image::SetFlipVerticallyOnLoad(true);  // as the game decodes from start-up on
    level = std::make_unique<EffectsLevel>();
    Image::SetFlipVerticallyOnLoad(false);
    capture = std::make_unique<FrameCapture>(kWidth, kHeight);
    for (int frame = 0; frame < 100; ++frame) level->Step(0.1f);  // ten seconds: the fog is half faded in
  }
  void TearDown() override {
    level.reset();
    capture.reset();
    CollisionSystem::GetInstance().ClearLists();
  }

  void Draw(bool withSea = true, bool withEffects = true) {
    capture->Bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    level->Render(kViewport, withSea, withEffects);
    capture->Read();
  }

  Rgba At(const glm::vec2& pixel) const { return capture->Pixel(int(pixel.x), int(pixel.y)); }

  static int Difference(const Rgba& a, const Rgba& b) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) sum += std::abs(int(a[c]) - int(b[c]));
    return sum;
  }

  const glm::vec4 kViewport{0.0f, 0.0f, float(kWidth), float(kHeight)};
  std::unique_ptr<EffectsLevel> level;
  std::unique_ptr<FrameCapture> capture;
};
}  // namespace

TEST_F(EffectsLevelTest, SkyAboveTheHorizonSeaBelowItParticlesAtTheEmitter) {
  Draw();
  const Rgba sky = capture->Pixel(kWidth / 2, kHeight - 3);
  const Rgba sea = capture->Pixel(kWidth / 2, 3);
  const Rgba particle = At(level->Project(level->emitterPosition, kViewport));
  EXPECT_GT(int(sky[0]) + sky[1] + sky[2], 150) << "the sky fills the top";
  EXPECT_GE(sky[2], sky[0]);
  EXPECT_GT(sea[2], sea[0]) << "the water is bluer than it is red";
  EXPECT_GT(sea[1], sea[0]);
  EXPECT_GT(particle[0], 180);
  EXPECT_LT(particle[1], 120);
  EXPECT_GT(particle[2], 180);

  // Without the sea the bottom shows sky instead, and the top does not change: the sea lies below the horizon.
  Draw(false, true);
  EXPECT_GT(Difference(capture->Pixel(kWidth / 2, 3), sea), 30);
  EXPECT_LT(Difference(capture->Pixel(kWidth / 2, kHeight - 3), sky), 6);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EffectsLevelTest, TheFogBankVeilsItsPartOfTheViewAndNothingElse) {
  // Over the sky alone, which does not move between the two frames as the waves do.
  Draw(false, true);
  const glm::vec2 fogPixel = level->Project(level->fogPosition, kViewport);
  const Rgba withFog = At(fogPixel);
  const Rgba farCorner = capture->Pixel(4, kHeight / 2);
  Draw(false, false);
  EXPECT_GT(Difference(withFog, At(fogPixel)), 20);
  EXPECT_LT(Difference(farCorner, capture->Pixel(4, kHeight / 2)), 6);
  EXPECT_EQ(level->fog->planes.size(), 30u);
}
