// Frame cost of the environment and effects level (sky, sea, a particle emitter, a fog bank) at 1920x1080
// with 4x multisampling, in one and in four viewports, plus the CPU side of the effects step. Run under Xvfb
// from the repository root; it also writes docs/screenshots/effects_level.png and effects_level_4views.png.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb/stb_image_write.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "Model/Image.h"
#include "../tests/support/EffectsLevel.h"

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A multisampled 1920x1080 target and its single-sample copy for reading back.
struct FrameTarget {
  GLuint multisampled = 0, colour = 0, depth = 0, resolved = 0, resolvedColour = 0;

  FrameTarget() {
    glGenFramebuffers(1, &multisampled);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    glGenFramebuffers(1, &resolved);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved);
    glGenRenderbuffers(1, &resolvedColour);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // The frame as RGBA rows, top row first.
  std::vector<unsigned char> Read() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(kWidth * kHeight * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<unsigned char> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(kWidth * 4);
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(&bottomUp[static_cast<std::size_t>(kHeight - 1 - y) * row], row, &topDown[static_cast<std::size_t>(y) * row]);
    return topDown;
  }
};

GLFWwindow* g_window = nullptr;
std::unique_ptr<EffectsLevel> g_level;
std::unique_ptr<FrameTarget> g_target;

// The viewports of a split screen over the whole frame: one, or four quarters.
std::vector<glm::vec4> Viewports(int count) {
  if (count == 1) return {{0.0f, 0.0f, float(kWidth), float(kHeight)}};
  const float w = kWidth / 2.0f, h = kHeight / 2.0f;
  return {{0.0f, h, w, h}, {w, h, w, h}, {0.0f, 0.0f, w, h}, {w, 0.0f, w, h}};
}

void DrawFrame(int viewportCount) {
  g_level->Step(1.0f / 60.0f);
  glBindFramebuffer(GL_FRAMEBUFFER, g_target->multisampled);
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const glm::vec4& viewport : Viewports(viewportCount)) g_level->Render(viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void BM_EffectsLevelFrame(benchmark::State& state) {
  const int viewports = static_cast<int>(state.range(0));
  for (auto _ : state) {
    DrawFrame(viewports);
    glFinish();
  }
  state.counters["live particles"] = static_cast<double>(g_level->particles->LiveCount());
  state.counters["fog planes"] = static_cast<double>(g_level->fog->planes.size());
  state.SetLabel("1920x1080, 4x MSAA");
}
BENCHMARK(BM_EffectsLevelFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The CPU side of a frame's effects: emit and age the particles, age the fog; the sea is already uploaded.
void BM_EffectsStep(benchmark::State& state) {
  for (auto _ : state) g_level->Step(1.0f / 60.0f);
}
BENCHMARK(BM_EffectsStep)->Unit(benchmark::kMicrosecond);

// Building a new sea grid (a scene load, an editor change), small and high quality.
void BM_SeaGridBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SeaGrid(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SeaGridBuild)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

void WriteScreenshot(int viewportCount, const std::string& path) {
  for (int frame = 0; frame < 120; ++frame) g_level->Step(0.1f);  // let the fog fade in
  DrawFrame(viewportCount);
  const std::vector<unsigned char> pixels = g_target->Read();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (stbi_write_png(path.c_str(), kWidth, kHeight, 4, pixels.data(), kWidth * 4))
    std::printf("screenshot: %s\n", path.c_str());
  else
    std::fprintf(stderr, "could not write %s\n", path.c_str());
}

bool OpenContext() {
  if (!glfwInit()) return false;
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 4);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  g_window = glfwCreateWindow(64, 64, "EffectsBench", nullptr, nullptr);
  if (!g_window) return false;
  glfwMakeContextCurrent(g_window);
  glewExperimental = GL_TRUE;
  if (glewInit() != GLEW_OK) return false;
  glGetError();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!OpenContext()) {
    std::fprintf(stderr, "EffectsBench needs a display with an OpenGL 4.4 core context (run under xvfb-run)\n");
    return 1;
  }
  Image::SetFlipVerticallyOnLoad(true);
  g_level = std::make_unique<EffectsLevel>();
  g_target = std::make_unique<FrameTarget>();
  DrawFrame(4);  // the first draws compile and upload; keep them out of the timings
  glFinish();
  benchmark::RunSpecifiedBenchmarks();
  WriteScreenshot(1, "docs/screenshots/effects_level.png");
  WriteScreenshot(4, "docs/screenshots/effects_level_4views.png");
  g_level.reset();
  g_target.reset();
  glfwDestroyWindow(g_window);
  glfwTerminate();
  benchmark::Shutdown();
  return 0;
}
