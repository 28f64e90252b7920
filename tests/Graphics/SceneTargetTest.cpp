/*
 * Checks an offscreen multisampled framebuffer: when its buffers come into being, how they follow
 * a size change, and how the picture gets from it to the window. One fixture uses a standalone
 * target in a shared GL context, the other the target reached through Window. To check the
 * picture, a test binds the target, paints a known pattern with ClearWithABox, resolves it and
 * reads framebuffer 0 back. Much of the checking concerns which framebuffer is bound after a call,
 * since later drawing goes wherever that binding points.
 */
#include "Graphics/SceneTarget.h"

#include <gtest/gtest.h>

#include "Graphics/Window.h"
#include "support/FrameCapture.h"
#include "support/GlContext.h"
#include "support/PixelCompare.h"
#include "support/RendererFixture.h"

namespace {
GLint Bound(GLenum which) {
  GLint name = 0;
  glGetIntegerv(which, &name);
  return name;
}

GLint SamplesOfTheDrawFramebuffer() {
  // Starts at -1 so that a query that writes nothing cannot pass for a framebuffer with 0 samples.
  GLint samples = -1;
  glGetIntegerv(GL_SAMPLES, &samples);
  return samples;
}

// Clears the whole bound framebuffer to background, then the box (x, y, 20, 20) to box.
void ClearWithABox(const glm::vec3& background, int x, int y, const glm::vec3& box) {
  // glClear obeys the scissor box, so the scissor test is off for the full clear and on for the
  // box, which covers x to x + 19 and y to y + 19.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, 20, 20);
  glClearColor(box.r, box.g, box.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

// The target on its own, in the tests' shared context.
class SceneTargetAloneTest : public GlTest {};

// The game window's target, as frames use it.
class SceneTargetWindowTest : public RendererTest {
 protected:
  void TearDown() override {
    // One test resizes the window, so its size is put back for the next test. A skipped test may
    // have no window or context to work on, hence the check.
    if (!IsSkipped()) {
      glDisable(GL_SCISSOR_TEST);
      Window::GetInstance().Resize(1920, 1080);
    }
    RendererTest::TearDown();
  }
};
}  // namespace

TEST_F(SceneTargetAloneTest, MakesItsBuffersAtTheLastSizeOnFirstBindAndRemakesThemOnResize) {
  SceneTarget target;
  EXPECT_EQ(target.Framebuffer(), 0u);
  target.Resize(0, 50);  // ignored
  target.Resize(64, 32);
  EXPECT_EQ(target.Framebuffer(), 0u) << "nothing is made before it is drawn into";

  target.Bind();
  // Stops here on 0, because the binding checks below would then also hold for the window's own
  // framebuffer.
  ASSERT_NE(target.Framebuffer(), 0u);
  EXPECT_EQ(Bound(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(target.Framebuffer()));
  EXPECT_EQ(Bound(GL_READ_FRAMEBUFFER_BINDING), static_cast<GLint>(target.Framebuffer()));
  EXPECT_EQ(glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  EXPECT_EQ(SamplesOfTheDrawFramebuffer(), SceneTarget::kSamples);
  GLint width = 0, height = 0, stencil = 0;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                        GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
  EXPECT_EQ(stencil, 8);

  // A new size while it is bound: drawing goes on in the new buffers.
  target.Resize(48, 40);
  EXPECT_EQ(target.Width(), 48u);
  EXPECT_EQ(target.Height(), 40u);
  EXPECT_EQ(Bound(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(target.Framebuffer()));
  // Asks GL for the size of the buffer really attached, which Width() and Height() alone would not
  // prove. The size query works on the bound renderbuffer, so the attachment's name is looked up
  // and bound first.
  GLint colour = 0;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(colour));
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  EXPECT_EQ(width, 48);
  EXPECT_EQ(height, 40);

  // A new size while another framebuffer is bound (an effect's own pass) leaves that binding alone.
  FrameCapture other(16, 16);
  other.Bind();
  target.Resize(32, 32);
  // Draw and read bindings that agree and are not the target show that Resize left the capture's
  // framebuffer in place.
  EXPECT_EQ(Bound(GL_DRAW_FRAMEBUFFER_BINDING), Bound(GL_READ_FRAMEBUFFER_BINDING));
  EXPECT_NE(Bound(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(target.Framebuffer()));

  target.Release();
  EXPECT_EQ(target.Framebuffer(), 0u);
  target.Bind();
  EXPECT_NE(target.Framebuffer(), 0u) << "made again when drawn into after a release";
  target.Release();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL keeps an error flag until it is read, so this covers the earlier calls as well as the last
  // one.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneTargetWindowTest, TheWindowHasNoSamplesAndFramesAreDrawnMultisampledAtItsSize) {
  Window& window = Window::GetInstance();
  // GL_SAMPLES describes the bound draw framebuffer, so framebuffer 0 has to be bound to ask about
  // the window.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  EXPECT_EQ(SamplesOfTheDrawFramebuffer(), 0);
  window.BindSceneTarget();
  EXPECT_EQ(SamplesOfTheDrawFramebuffer(), SceneTarget::kSamples);
  EXPECT_EQ(Bound(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(window.GetSceneTarget().Framebuffer()));
  EXPECT_EQ(std::make_pair(window.GetSceneTarget().Width(), window.GetSceneTarget().Height()),
            window.GetFramebufferSize());
}

TEST_F(SceneTargetWindowTest, PixelsDrawnInTheFrameReachTheWindowWhateverTheScissorAndDrawingGoesOnInTheTarget) {
  Window& window = Window::GetInstance();
  window.BindSceneTarget();
  // Blue everywhere, with a yellow box over x 1800 to 1819 and y 1000 to 1019. The samples further
  // down take the window's centre, the box's middle and a point 10 pixels left of the box, so a
  // shifted or stretched copy would show.
  ClearWithABox({0.0f, 0.0f, 1.0f}, 1800, 1000, {1.0f, 1.0f, 0.0f});
  // A pass that leaves a small scissor box on must not cut the frame short.
  glEnable(GL_SCISSOR_TEST);
  // A framebuffer blit obeys the scissor test too. With this box in force, only pixels 0 to 3 on
  // each axis would reach the window, and the three samples lie outside it.
  glScissor(0, 0, 4, 4);
  window.GetSceneTarget().ResolveToWindow();
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  glDisable(GL_SCISSOR_TEST);
  EXPECT_EQ(Bound(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(window.GetSceneTarget().Framebuffer()));

  // The resolve leaves the target bound, so the window's framebuffer is bound before its pixels
  // are read.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  FrameCapture capture(1920, 1080);
  capture.ReadWindow();  // the window's own back buffer, where the swap takes the frame from
  EXPECT_TRUE(Near(capture.Pixel(960, 540), {0, 0, 255, 255})) << Describe(capture.Pixel(960, 540));
  EXPECT_TRUE(Near(capture.Pixel(1810, 1010), {255, 255, 0, 255})) << Describe(capture.Pixel(1810, 1010));
  EXPECT_TRUE(Near(capture.Pixel(1790, 1010), {0, 0, 255, 255})) << Describe(capture.Pixel(1790, 1010));

  // The swap resolves the same way and leaves the target bound for the next frame.
  window.BindSceneTarget();
  ClearWithABox({0.0f, 1.0f, 0.0f}, 100, 100, {1.0f, 0.0f, 0.0f});
  // The back buffer's contents are undefined after a swap, so the checks that follow look at the
  // binding and the error flag instead of pixels.
  window.SwapBuffers();
  EXPECT_EQ(Bound(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(window.GetSceneTarget().Framebuffer()));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneTargetWindowTest, TheTargetFollowsANewWindowSizeAndStaysBound) {
  Window& window = Window::GetInstance();
  // Leaves fullscreen so that the requested window size can take effect.
  window.SetFullscreen(false);
  window.BindSceneTarget();
  window.Resize(1280, 720);
  // The pixel positions below assume this size, so a different one ends the test.
  ASSERT_EQ(window.GetFramebufferSize(), std::make_pair(1280u, 720u));
  EXPECT_EQ(window.GetSceneTarget().Width(), 1280u);
  EXPECT_EQ(window.GetSceneTarget().Height(), 720u);
  EXPECT_EQ(Bound(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(window.GetSceneTarget().Framebuffer()));

  // The box covers x 1250 to 1269 and y 690 to 709, close to the far corner of 1280 x 720, where a
  // target or copy of the wrong size is likely to cut or move it.
  ClearWithABox({0.0f, 0.0f, 1.0f}, 1250, 690, {1.0f, 1.0f, 0.0f});
  window.GetSceneTarget().ResolveToWindow();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  FrameCapture capture(1280, 720);
  capture.ReadWindow();
  EXPECT_TRUE(Near(capture.Pixel(1260, 700), {255, 255, 0, 255})) << Describe(capture.Pixel(1260, 700));
  EXPECT_TRUE(Near(capture.Pixel(10, 10), {0, 0, 255, 255})) << Describe(capture.Pixel(10, 10));

  window.Resize(1920, 1080);
  EXPECT_EQ(window.GetSceneTarget().Width(), 1920u);
  EXPECT_EQ(window.GetSceneTarget().Height(), 1080u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
