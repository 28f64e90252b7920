// Frame time of fixture levels at 1920 by 1080: Window::Render of one view and of four split-screen views,
// with the GPU work finished inside each measured frame: a harbour of models, and the environment and effects
// level (sky, sea, a particle emitter, a fog bank), which also leaves screenshots in docs/screenshots/; and whole
// frames of real matches: each of the six match levels with four ships in split screen (logic, physics,
// collisions, effects and every view).
// Needs a display (run under xvfb-run from the repository root).
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "../tests/support/EffectsLevel.h"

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
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1920, 1080);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.Render(frame);
    glFinish();
  }
  state.counters["models"] = static_cast<double>(renderer.renderList.size());
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(4)->ArgName("viewports")->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes the window's back buffer, resolved from its multisamples, as a PNG (top row first).
void WriteScreenshot(const std::string& path) {
  GLuint framebuffer = 0, colour = 0;
  glGenFramebuffers(1, &framebuffer);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1920, 1080);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glBlitFramebuffer(0, 0, 1920, 1080, 0, 0, 1920, 1080, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  std::vector<unsigned char> pixels(1920 * 1080 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1920, 1080, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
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

// A match level entered as the level choice enters it, with four players (galleon, frigate, trireme, junk):
// the sea and sky as the game starts them (once), the players' records, then the level, whose set-up makes
// the ships, arrows, cameras and chalices.
bool EnterMatch(const std::string& levelFile) {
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
  match.m_numPlayers = 4;
  Window::GetInstance().SetupViewports(4);
  const char* ships[] = {"Galleon", "Frigate", "Trirreme", "Junk"};
  for (int i = 0; i < 4; ++i) {
    PlayerInfo record;
    record.m_boatArchetype = std::string("data/archetypes/") + ships[i] + ".json";
    record.m_index = i;
    match.SetPlayer("Player" + std::to_string(i), record);
  }
  GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(levelFile));
  GameStateManager::GetInstance().Update();
  return match.m_players.at("Player3").m_boat != nullptr;
}

// One whole frame of the match as the main loop runs it, at a fixed 1/60 s (no buffer swap).
void StepMatchFrame() {
  constexpr float kFrame = 1.0f / 60.0f;
  FrameTimer::GetInstance().SetFrameTime(kFrame);
  EffectsManager::GetInstance().Update(kFrame, GameManager::GetInstance().m_matchOver);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, 1920, 1080);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  GameStateManager::GetInstance().Update();
  PhysicsWorld::GetInstance().Step(kFrame);
  CollisionSystem::GetInstance().Update();
  SeaAndSky::GetInstance().UploadSea();
  Engine::RenderFrame();
}

// Whole frames of a match level with four ships in split screen; the level's frame time is the figure.
void BM_MatchFrame(benchmark::State& state, const char* levelFile) {
  if (!BuildFixtureLevel()) {
    state.SkipWithError("no display");
    return;
  }
  Renderer& renderer = Renderer::GetInstance();
  static std::vector<RenderEntry> harbour;
  if (harbour.empty()) harbour.swap(renderer.renderList);
  if (!EnterMatch(levelFile)) {
    state.SkipWithError("the level made no ships");
    return;
  }
  // The ships settle on the sea and the fog fills in before the measured frames.
  for (int frame = 0; frame < 60; ++frame) StepMatchFrame();
  glFinish();
  for (auto _ : state) {
    StepMatchFrame();
    glFinish();
  }
  state.counters["models"] = static_cast<double>(renderer.renderList.size());
  state.counters["objects"] = static_cast<double>(Scene::GetInstance().spaces.front()->objects.size());
  if (std::string(levelFile) == "Level_OpenSeaLevel.json") WriteScreenshot("docs/screenshots/open_sea_4views.png");
}
BENCHMARK_CAPTURE(BM_MatchFrame, OpenSeaLevel, "Level_OpenSeaLevel.json")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchFrame, RockLevel, "Level_RockLevel.json")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchFrame, CoralLevel, "Level_CoralLevel.json")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchFrame, IcyLevel, "Level_IcyLevel.json")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchFrame, WindyLevel, "Level_WindyLevel.json")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchFrame, BigLevel, "Level_BigLevel.json")->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
