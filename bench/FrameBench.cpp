// Frame time of fixture levels at 1920 by 1080: Window::Render of one view and of four split-screen views,
// with the GPU work finished inside each measured frame: a harbour of models, and the environment and effects
// level (sky, sea, a particle emitter, a fog bank), which also leaves screenshots in docs/screenshots/; and whole
// frames of real matches: each of the six match levels with one ship and with four ships in split screen (logic,
// physics, collisions, effects, every view, the HUD and the buffer swap), each held against a bare GL program
// drawing as many triangles into the same viewports.
// Needs a display (run under xvfb-run from the repository root). Mesa's software renderer draws with 8 threads
// unless LP_NUM_THREADS says otherwise, so that figures compare across machines of any core count.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Engine.h"
#include "Core/Factory.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/Level.h"
#include "Gameplay/GameManager.h"
#include "Graphics/EffectsManager.h"
#include "Graphics/EnvironmentPasses.h"
#include "Graphics/SeaAndSky.h"
#include "Physics/CollisionSystem.h"
#include "Physics/RigidBody/PhysicsWorld.h"
#include "Graphics/Billboard.h"
#include "Graphics/Camera.h"
#include "Graphics/MatchPlayers.h"
#include "Graphics/Renderer.h"
#include "Graphics/Window.h"
#include "Model/Model.h"
#include "Model/Image.h"
#include "Resources/ResourceMgr.h"
#include "support/EffectsLevel.h"
#include "support/IntroSkip.h"

namespace {
// A harbour of 12 by 12 boats in the four scene programs that show, each with a marker billboard above it.
bool BuildFixtureLevel() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  static bool built = false;
  if (built) return true;
  built = true;
  Renderer::GetInstance().Initialize();
  Factory::GetInstance().RegisterTypes();
  ResourceMgr::GetInstance().RegisterImporters();
  const char* programs[] = {"simple", "light", "uniform_color", "simple"};
  Factory& factory = Factory::GetInstance();
  for (int row = 0; row < 12; ++row) {
    for (int column = 0; column < 12; ++column) {
      for (int marker = 0; marker < 2; ++marker) {
        auto* object = dynamic_cast<GameObject*>(factory.Create("GameObject"));
        object->name = marker ? "Marker" : "Boat";
        auto* transform = dynamic_cast<Transform*>(factory.Create("Transform"));
        object->AddComponent(transform);
        transform->position = {static_cast<float>(column - 6) * 12.0f, marker ? 8.0f : 0.0f,
                               static_cast<float>(row) * -12.0f};
        transform->scale = marker ? glm::vec3(1.5f) : glm::vec3(3.0f, 2.0f, 5.0f);
        auto* model = dynamic_cast<Model*>(factory.Create("Model"));
        object->AddComponent(model);
        RenderSettings settings;
        settings.shaderName = marker ? "simple" : programs[(row + column) % 4];
        settings.faceRenderMode = GL_FRONT_AND_BACK;
        settings.triangleRenderOrder = GL_CCW;
        settings.fillmode = GL_FILL;
        settings.colour = {0.2f + 0.05f * static_cast<float>(row), 0.5f, 0.1f * static_cast<float>(column % 10), 1};
        model->SetMesh(marker ? "data/meshes/plane.obj" : "data/meshes/cube.obj", settings);
        if (marker) {
          auto* billboard = dynamic_cast<Billboard*>(factory.Create("Billboard"));
          object->AddComponent(billboard);
          billboard->Initialize();
        }
      }
    }
  }
  return true;
}

void BM_Frame(benchmark::State& state) {
  if (!BuildFixtureLevel()) {
    state.SkipWithError("no display");
    return;
  }
  const auto players = static_cast<unsigned int>(state.range(0));
  Window& window = Window::GetInstance();
  window.SetupViewports(players);
  Renderer& renderer = Renderer::GetInstance();
  renderer.cameras.resize(1);
  MatchPlayers::Current() = MatchPlayers{};
  for (unsigned int k = 0; k < players; ++k) {
    const Viewport& viewport = window.GetViewport("Player" + std::to_string(k));
    auto camera = std::make_shared<Camera>(glm::vec3(-30.0f + 20.0f * static_cast<float>(k), 40.0f, 60.0f),
                                           glm::vec3(0.2f, -0.5f, -1.0f), 60.0f, 0.1f, 10000.0f);
    camera->SetProjection(static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
    renderer.cameras.push_back(camera);
    MatchPlayer player;
    player.name = "Player" + std::to_string(k);
    player.index = k;
    player.followCamera = camera;
    MatchPlayers::Current().players.push_back(player);
  }
  FrameViews frame;
  frame.mode = FrameViews::Mode::LocalMatch;
  for (auto _ : state) {
    window.BindSceneTarget();
    glViewport(0, 0, 1920, 1080);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.Render(frame);
    glFinish();
  }
  state.counters["models"] = static_cast<double>(renderer.renderList.size());
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(4)->ArgName("viewports")->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes the frame drawn into the window's scene target, resolved from its multisamples, as a PNG (top row
// first).
void WriteScreenshot(const std::string& path) {
  GLuint framebuffer = 0, colour = 0;
  glGenFramebuffers(1, &framebuffer);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1920, 1080);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Window::GetInstance().GetSceneTarget().Framebuffer());
  glBlitFramebuffer(0, 0, 1920, 1080, 0, 0, 1920, 1080, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  std::vector<unsigned char> pixels(1920 * 1080 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1920, 1080, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  Window::GetInstance().BindSceneTarget();
  glDeleteRenderbuffers(1, &colour);
  glDeleteFramebuffers(1, &framebuffer);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const int row = 1920 * 4;
  if (!stbi_write_png(path.c_str(), 1920, 1080, 4, pixels.data() + static_cast<std::ptrdiff_t>(row) * 1079, -row))
    std::fprintf(stderr, "could not write %s\n", path.c_str());
}

// The environment and effects level alone (the harbour's models are set aside): each frame steps the effects,
// uploads the sea when it changed, and draws every view.
void BM_EffectsLevelFrame(benchmark::State& state) {
  if (!BuildFixtureLevel()) {
    state.SkipWithError("no display");
    return;
  }
  static std::unique_ptr<EffectsLevel> level;
  if (!level) {
    Image::SetFlipVerticallyOnLoad(true);
    level = std::make_unique<EffectsLevel>();
    for (int frame = 0; frame < 120; ++frame) level->Step(0.1f);  // the fog fades in, the emitter fills up
    level->Seat(4);
    level->RenderFrame();  // the first draws make the GL objects and upload the sea: not part of a frame's cost
    glFinish();
  }
  Renderer& renderer = Renderer::GetInstance();
  std::vector<RenderEntry> harbour;
  harbour.swap(renderer.renderList);
  const auto players = static_cast<unsigned int>(state.range(0));
  level->Seat(players);
  for (auto _ : state) {
    level->Step(1.0f / 60.0f);
    level->RenderFrame();
    glFinish();
  }
  state.counters["live particles"] = static_cast<double>(level->particles->LiveCount());
  state.counters["fog planes"] = static_cast<double>(level->fog->planes.size());
  static bool written[5] = {};
  if (!written[players]) {
    written[players] = true;
    WriteScreenshot(players == 1 ? "docs/screenshots/effects_level.png" : "docs/screenshots/effects_level_4views.png");
  }
  renderer.renderList.swap(harbour);
}
BENCHMARK(BM_EffectsLevelFrame)->Arg(1)->Arg(4)->ArgName("viewports")->Unit(benchmark::kMillisecond)->UseRealTime();

// A match level entered as the level choice enters it, with one to four players (galleon, frigate, trireme,
// junk in that order): the sea and sky as the game starts them (once), the players' records, then the level,
// whose set-up makes the ships, arrows, cameras and chalices. The intros are skipped as a player skips them
// (Enter), so that the measured frames are frames of play, seen through the follow cameras.
bool EnterMatch(const std::string& levelFile, int players) {
  static bool started = false;
  Renderer& renderer = Renderer::GetInstance();
  if (!started) {
    started = true;
    Image::SetFlipVerticallyOnLoad(true);
    SeaAndSky& sea = SeaAndSky::GetInstance();
    sea.Initialize(glm::vec2(200.0f, 200.0f), "data/textures/cubemaps/sky_");
    sea.RegisterSceneKeys(Scene::GetInstance(), renderer.lighting);
    Window::GetInstance().SetViewPasses(MakeEnvironmentPasses());
    EffectsManager::GetInstance().Initialize(renderer.shaders);
  }
  GameManager& match = GameManager::GetInstance();
  match.ClearPlayers();
  match.m_inMenus = false;
  match.m_numPlayers = players;
  Window::GetInstance().SetupViewports(static_cast<unsigned int>(players));
  const char* ships[] = {"Galleon", "Frigate", "Trirreme", "Junk"};
  for (int i = 0; i < players; ++i) {
    PlayerInfo record;
    record.m_boatArchetype = std::string("data/archetypes/") + ships[i] + ".json";
    record.m_index = i;
    match.SetPlayer("Player" + std::to_string(i), record);
  }
  GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(levelFile));
  GameStateManager::GetInstance().Update();
  SkipMatchIntros();
  const std::string last = "Player" + std::to_string(players - 1);
  return match.m_players.count(last) != 0 && match.m_players.at(last).m_boat != nullptr;
}

// One whole frame of the match as the main loop runs it, at a fixed 1/60 s, up to the buffer swap.
void StepMatchFrame() {
  constexpr float kFrame = 1.0f / 60.0f;
  FrameTimer::GetInstance().SetFrameTime(kFrame);
  EffectsManager::GetInstance().Update(kFrame, GameManager::GetInstance().m_matchOver);
  Window::GetInstance().BindSceneTarget();
  glViewport(0, 0, 1920, 1080);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  GameStateManager::GetInstance().Update();
  PhysicsWorld::GetInstance().Step(kFrame);
  CollisionSystem::GetInstance().Update();
  SeaAndSky::GetInstance().UploadSea();
  Engine::RenderFrame();
}

// The primitives (triangles, and the particles' points) one match frame sends to the rasteriser.
GLuint64 CountFramePrimitives() {
  GLuint query = 0;
  glGenQueries(1, &query);
  glBeginQuery(GL_PRIMITIVES_GENERATED, query);
  StepMatchFrame();
  glEndQuery(GL_PRIMITIVES_GENERATED);
  GLuint64 primitives = 0;
  glGetQueryObjectui64v(query, GL_QUERY_RESULT, &primitives);
  glDeleteQueries(1, &query);
  Window::GetInstance().SwapBuffers();
  return primitives;
}

// The bare program the match frame is held against: per viewport one draw of a grid of triangles that covers
// the viewport once, in a one-colour program, with the depth test, drawn into the window's multisampled scene
// target as the game's frames are, a clear, and the resolve and buffer swap. Holds its GL objects for the run.
class BareFrame {
 public:
  // A grid of at least triangles triangles over normalised device coordinates.
  explicit BareFrame(GLuint64 triangles) {
    const auto columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(triangles) / 2.0)));
    const int rows = std::max(1, static_cast<int>(std::ceil(static_cast<double>(triangles) / 2.0 / columns)));
    std::vector<float> corners;
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        const float x0 = -1.0f + 2.0f * static_cast<float>(column) / static_cast<float>(columns);
        const float x1 = -1.0f + 2.0f * static_cast<float>(column + 1) / static_cast<float>(columns);
        const float y0 = -1.0f + 2.0f * static_cast<float>(row) / static_cast<float>(rows);
        const float y1 = -1.0f + 2.0f * static_cast<float>(row + 1) / static_cast<float>(rows);
        corners.insert(corners.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
      }
    m_vertexCount = static_cast<GLsizei>(corners.size() / 2);
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_program = Link("#version 440 core\nlayout(location = 0) in vec2 p;\n"
                     "void main() { gl_Position = vec4(p, 0.5, 1.0); }\n",
                     "#version 440 core\nout vec4 c;\nvoid main() { c = vec4(0.2, 0.4, 0.6, 1.0); }\n");
  }
  ~BareFrame() {
    glDeleteProgram(m_program);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteVertexArrays(1, &m_vertexArray);
  }
  BareFrame(const BareFrame&) = delete;
  BareFrame& operator=(const BareFrame&) = delete;

  // One frame: the grid split evenly over the window's viewports, swapped and finished.
  void Draw() const {
    Window& window = Window::GetInstance();
    const std::map<std::string, Viewport>& viewports = window.GetViewports();
    window.BindSceneTarget();
    glViewport(0, 0, 1920, 1080);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(m_program);
    glBindVertexArray(m_vertexArray);
    const auto share = static_cast<GLsizei>(m_vertexCount / 3 / static_cast<GLsizei>(viewports.size()) * 3);
    GLint first = 0;
    for (const auto& [name, area] : viewports) {
      glViewport(area.x, area.y, static_cast<GLsizei>(area.width), static_cast<GLsizei>(area.height));
      glDrawArrays(GL_TRIANGLES, first, share);
      first += share;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    window.SwapBuffers();
    glFinish();
  }

 private:
  static GLuint Link(const char* vertexSource, const char* fragmentSource) {
    const GLuint program = glCreateProgram();
    for (const auto& [stage, source] : {std::pair{GL_VERTEX_SHADER, vertexSource},
                                        std::pair{GL_FRAGMENT_SHADER, fragmentSource}}) {
      const GLuint shader = glCreateShader(stage);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      glAttachShader(program, shader);
      glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
  }

  GLuint m_vertexArray = 0, m_vertexBuffer = 0, m_program = 0;
  GLsizei m_vertexCount = 0;
};

double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// CPU time the calling thread has used, in ms: unlike wall time, other work on the machine leaves it alone.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Median wall time in ms of frames bare frames.
double MedianBareFrameMs(const BareFrame& bare, int frames) {
  bare.Draw();  // the first draw compiles the program's shaders
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    bare.Draw();
    times.push_back(MillisecondsSince(start));
  }
  return Median(std::move(times));
}

// Whole frames of a match level with one or four ships in split screen, HUD and buffer swap included; the
// level's frame time is the figure. The counters give the primitives of a frame, the time of the bare
// program drawing as many triangles into the same viewports ("bare ms"), the ratio of the two, and the main
// thread's CPU time until the buffer swap ("before swap ms": logic, draw calls and, on a software renderer, the
// vertex work, done before its threads start on the frame's pixels).
void BM_MatchFrame(benchmark::State& state, const char* levelFile) {
  if (!BuildFixtureLevel()) {
    state.SkipWithError("no display");
    return;
  }
  Renderer& renderer = Renderer::GetInstance();
  static std::vector<RenderEntry> harbour;
  if (harbour.empty()) harbour.swap(renderer.renderList);
  const auto players = static_cast<int>(state.range(0));
  if (!EnterMatch(levelFile, players)) {
    state.SkipWithError("the level made no ships");
    return;
  }
  Window& window = Window::GetInstance();
  // The fog banks as they stand after twenty seconds of play, their planes grown and faded in to the full;
  // then the ships settle on the sea before the measured frames.
  EffectsManager::GetInstance().Update(20.0f, false);
  for (int frame = 0; frame < 60; ++frame) {
    StepMatchFrame();
    window.SwapBuffers();
  }
  const GLuint64 primitives = CountFramePrimitives();
  glFinish();
  std::vector<double> frameTimes, beforeSwapTimes;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double threadStart = ThreadCpuMs();
    StepMatchFrame();
    beforeSwapTimes.push_back(ThreadCpuMs() - threadStart);
    window.SwapBuffers();
    glFinish();
    frameTimes.push_back(MillisecondsSince(start));
  }
  const double medianMs = Median(frameTimes);
  const double bareMs = MedianBareFrameMs(BareFrame(primitives), 15);
  state.counters["models"] = static_cast<double>(renderer.renderList.size());
  state.counters["objects"] = static_cast<double>(Scene::GetInstance().spaces.front()->objects.size());
  state.counters["primitives"] = static_cast<double>(primitives);
  state.counters["median ms"] = medianMs;
  state.counters["bare ms"] = bareMs;
  state.counters["x bare"] = medianMs / bareMs;
  state.counters["before swap ms"] = Median(beforeSwapTimes);
  if (std::string(levelFile) == "Level_OpenSeaLevel.json" && players == 4) {
    StepMatchFrame();
    glFinish();
    WriteScreenshot("docs/screenshots/open_sea_4views.png");
  }
}
BENCHMARK_CAPTURE(BM_MatchFrame, OpenSeaLevel, "Level_OpenSeaLevel.json")
    ->Arg(1)->Arg(4)->ArgName("players")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_MatchFrame, RockLevel, "Level_RockLevel.json")
    ->Arg(1)->Arg(4)->ArgName("players")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_MatchFrame, CoralLevel, "Level_CoralLevel.json")
    ->Arg(1)->Arg(4)->ArgName("players")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_MatchFrame, IcyLevel, "Level_IcyLevel.json")
    ->Arg(1)->Arg(4)->ArgName("players")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_MatchFrame, WindyLevel, "Level_WindyLevel.json")
    ->Arg(1)->Arg(4)->ArgName("players")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_MatchFrame, BigLevel, "Level_BigLevel.json")
    ->Arg(1)->Arg(4)->ArgName("players")->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "8", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
