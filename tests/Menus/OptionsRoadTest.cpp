// The options on the real game, played with the keyboard: the window switched from 1920x1080 to 1280x720 and
// back from the resolution menu (read back from the window, its viewport, the camera and the picture's
// horizon), the audio menu's bars and mutes, then a two-player match paused, restarted and left for the main
// menu through the pause menu. Pictures of the options, audio and pause menus go to $NAVAL_SCREENSHOT_DIR.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "Audio/AudioSettings.h"
#include "Composition/GameObject.h"
#include "Core/Engine.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/PlayerBoatChoices.h"
#include "Graphics/Camera.h"
#include "Graphics/Window.h"
#include "Menus/PauseMenu.h"
#include "support/FrameCapture.h"
#include "support/GraphicsDriverPin.h"
#include "support/MenuScript.h"

namespace {
// One step of a menu with the given repeat delay: the gate's wait, then the key.
void MenuStep(MenuScript& script, int glfwKey, double delay = 0.3) {
  script.Wait(delay + 0.05);
  script.Step(glfwKey);
}

float Aspect(const Camera& camera) { return camera.projection[1][1] / camera.projection[0][0]; }

// The frame as drawn now, read back from the window at its framebuffer size.
FrameCapture& DrawnFrame(FrameCapture& capture) {
  Window::GetInstance().BindSceneTarget();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Engine::RenderFrame();
  capture.ReadWindow();
  return capture;
}

// The height (0 bottom, 1 top) at which the band of columns from x to x + width / 25 turns from sky to sea,
// going down from the picture's upper middle: the first row whose blue falls clearly below the sky's (the sea
// is greener; its foam is bright, so brightness alone would find the waves).
float HorizonAt(const FrameCapture& capture, int x) {
  const int columns = capture.Width() / 25;
  const auto blue = [&capture, x, columns](int y) {
    double sum = 0.0;
    for (int column = x; column < x + columns; ++column) sum += capture.Pixel(column, y)[2];
    return sum / columns;
  };
  const int height = capture.Height();
  double sky = 0.0;
  for (int y = height * 55 / 100; y < height * 70 / 100; ++y) sky = std::max(sky, blue(y));
  int y = height * 70 / 100;
  while (y > height * 30 / 100 && blue(y) >= sky - 12.0) --y;
  return static_cast<float>(y) / static_cast<float>(height);
}

// The window at width by height, windowed: the framebuffer, the one viewport and the menu camera all agree,
// and the horizon is level, at the height it has at 1920x1080 (the picture is not stretched).
void RequireWindowAt(MenuScript& script, unsigned int width, unsigned int height, float& horizon) {
  script.Frames(5);
  Window& window = Window::GetInstance();
  const auto [framebufferWidth, framebufferHeight] = window.GetFramebufferSize();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  Require(framebufferWidth == width && framebufferHeight == height,
          "the window is " + size + ", not " + std::to_string(framebufferWidth) + "x" + std::to_string(framebufferHeight));
  const Viewport& view = window.GetViewport("Player0");
  Require(view.width == width && view.height == height, "the viewport covers the " + size + " window");
  const Camera& camera = *GameManager::GetInstance().m_cameras[0];
  Require(std::fabs(Aspect(camera) - static_cast<float>(width) / static_cast<float>(height)) < 1e-3f,
          "round objects stay round at " + size + ": the camera has the window's shape");
  FrameCapture capture(static_cast<int>(width), static_cast<int>(height));
  DrawnFrame(capture);
  if (const char* folder = std::getenv("NAVAL_SCREENSHOT_DIR"); folder && *folder)
    capture.WritePng(std::string(folder) + "/resolution_menu_" + size + ".png", 2);
  const float left = HorizonAt(capture, 0);
  const float right = HorizonAt(capture, static_cast<int>(width) * 24 / 25);
  Require(std::fabs(left - right) < 0.01f, "the horizon is level at " + size + " (" + std::to_string(left) + " left, " +
                                               std::to_string(right) + " right)");
  if (horizon < 0.0f) horizon = left;
  Require(std::fabs(left - horizon) < 0.01f, "the horizon stands where it stood at 1920x1080 (" +
                                                 std::to_string(horizon) + "), not at " + std::to_string(left));
}

// From the main menu into the options; the resolution menu switches to windowed, to 1280x720 and back.
void ResolutionRoute(MenuScript& script) {
  RequireState(script, "MainMenu.json");
  for (int step = 0; step < 3; ++step) MenuStep(script, GLFW_KEY_DOWN);  // "Multiplayer" down to "Options"
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "OptionsMenu.json");
  script.Wait(1.5);
  MenuScript::Screenshot("options_menu");
  script.Tap(GLFW_KEY_ENTER);  // "Resolution", where the options open
  RequireState(script, "ResolutionMenu.json");
  Window& window = Window::GetInstance();
  Require(window.IsFullscreen(), "the game starts fullscreen");
  script.Tap(GLFW_KEY_ENTER);  // "Fullscreen", where the menu opens: windowed, the size kept
  script.Frames(3);
  Require(!window.IsFullscreen(), "windowed after the fullscreen switch");
  float horizon = -1.0f;
  RequireWindowAt(script, 1920, 1080, horizon);
  for (int step = 0; step < 4; ++step) MenuStep(script, GLFW_KEY_DOWN, 0.4);  // down to "1280x720"
  script.Tap(GLFW_KEY_ENTER);
  RequireWindowAt(script, 1280, 720, horizon);
  for (int step = 0; step < 2; ++step) MenuStep(script, GLFW_KEY_UP, 0.4);  // up to "1920x1080"
  script.Tap(GLFW_KEY_ENTER);
  RequireWindowAt(script, 1920, 1080, horizon);
  for (int step = 0; step < 2; ++step) MenuStep(script, GLFW_KEY_UP, 0.4);  // up to "Fullscreen"
  script.Tap(GLFW_KEY_ENTER);
  script.Frames(3);
  Require(window.IsFullscreen(), "fullscreen again");
  script.Wait(0.45);
  script.Tap(GLFW_KEY_ESCAPE);
  RequireState(script, "OptionsMenu.json");
}

// The audio menu: the music bar taken, lowered to 50 %, let go; the effects muted and unmuted.
void AudioRoute(MenuScript& script) {
  MenuStep(script, GLFW_KEY_DOWN);
  MenuStep(script, GLFW_KEY_DOWN);  // "Resolution" down to "Audio"
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "AudioMenu.json");
  AudioManager& audio = AudioManager::GetInstance();
  script.Wait(0.35);
  script.Tap(GLFW_KEY_ENTER);  // the music bar, where the menu opens
  for (int step = 0; step < 10; ++step) script.Step(GLFW_KEY_LEFT);
  Require(audio.m_musicVolumePercentage == 50.0f, "the music bar at 50 %, not " + std::to_string(audio.m_musicVolumePercentage));
  Require(std::fabs(AudioSettings::GetInstance().GetMusicVolume() - 0.5f) < 1e-4f, "the music at half volume");
  script.Tap(GLFW_KEY_ESCAPE);  // lets the bar go
  for (int step = 0; step < 3; ++step) MenuStep(script, GLFW_KEY_DOWN);  // down to "MuteEffects"
  script.Tap(GLFW_KEY_ENTER);
  Require(audio.m_effectsMuted && AudioSettings::GetInstance().GetEffectsVolume() == 0.0f, "the effects muted");
  script.Wait(1.0);
  MenuScript::Screenshot("audio_menu");
  script.Tap(GLFW_KEY_ENTER);
  Require(!audio.m_effectsMuted && AudioSettings::GetInstance().GetEffectsVolume() == 1.0f, "the effects back");
  script.Wait(0.35);
  script.Tap(GLFW_KEY_ESCAPE);
  RequireState(script, "OptionsMenu.json");
  script.Wait(0.35);
  script.Tap(GLFW_KEY_ESCAPE);
  RequireState(script, "MainMenu.json");
}

PauseMenu* PauseMenuOf(const std::string& playerName) {
  const PlayerInfo* player = GameManager::GetInstance().FindPlayer(playerName);
  return player && player->m_boat ? player->m_boat->GetComponent<PauseMenu>() : nullptr;
}

// The frame as the game draws it with player 0's pause menu open: its overlay first, then the scene.
void PauseScreenshot(const std::string& name) {
  MenuScript::Screenshot(name, [] {
    PauseMenu* menu = PauseMenuOf("Player0");
    const PlayerInfo* player = GameManager::GetInstance().FindPlayer("Player0");
    if (menu && player) menu->DrawOverlay(player->m_followCamera);
  });
}

// Two players on the keyboard into the open sea; player 0 pauses with Escape, restarts, pauses again and
// returns to the main menu.
void PauseRoute(MenuScript& script) {
  script.Wait(0.35);
  script.Tap(GLFW_KEY_ENTER);  // "Multiplayer"
  RequireState(script, "ChooseNumPlayers.json");
  script.Tap(GLFW_KEY_ENTER);  // "2"
  RequireState(script, "PlayerTypeMenu.json");
  script.Wait(1.0);
  script.Tap(GLFW_KEY_ENTER);
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "LevelSelectionMenu.json");
  const std::vector<std::string> ships = PlayerBoatChoices::GetInstance().m_paths;
  script.Wait(0.35);
  script.Tap(GLFW_KEY_ENTER);
  RequireState(script, "Level_OpenSeaLevel.json");
  GameManager& match = GameManager::GetInstance();
  for (int restart = 0; restart < 2; ++restart) {
    script.Frames(5);
    match.m_introPlaying = false;  // the intro is not this route's matter
    script.Frames(2);
    Require(match.m_players.size() == 2, "two players in the match");
    Window& window = Window::GetInstance();
    for (const auto& [name, player] : match.m_players) {
      const Viewport& viewport = window.GetViewport(name);
      Require(player.m_followCamera && std::fabs(Aspect(*player.m_followCamera) -
                                                 static_cast<float>(viewport.width) / viewport.height) < 1e-3f,
              name + "'s view has its viewport's shape");
    }
    script.Tap(GLFW_KEY_ESCAPE);
    PauseMenu* menu = PauseMenuOf("Player0");
    Require(menu && menu->m_open, "Escape pauses player 0");
    Require(PauseMenuOf("Player1") && !PauseMenuOf("Player1")->m_open, "player 1 plays on");
    script.Wait(0.35);
    if (restart == 0) {
      PauseScreenshot("pause_menu");
      script.Step(GLFW_KEY_DOWN);
      script.Wait(0.35);
      script.Step(GLFW_KEY_DOWN);  // "restart"
      script.Tap(GLFW_KEY_ENTER);
      script.Frames(3);
      Require(MenuScript::State() == "Level_OpenSeaLevel.json", "the same level again");
      for (size_t i = 0; i < ships.size(); ++i) {
        const PlayerInfo* player = match.FindPlayer("Player" + std::to_string(i));
        Require(player && player->m_boatArchetype == ships[i] && player->m_boat, "the same ship again for player " + std::to_string(i));
      }
    } else {
      script.Step(GLFW_KEY_DOWN);  // "return to main menu"
      script.Tap(GLFW_KEY_ENTER);
      RequireState(script, "MainMenu.json");
      Require(window.GetViewports().size() == 1 && window.GetViewports().count("Player0") == 1, "one viewport again");
      Require(match.m_players.empty() && match.m_inMenus, "back in the menus with no players");
    }
  }
}

void PlayTheOptions() {
  PinGraphicsDriver();
  Engine::Startup();
  {
    MenuScript script;
    ResolutionRoute(script);
    AudioRoute(script);
    PauseRoute(script);
  }
  Engine::Shutdown();
  std::exit(0);
}

TEST(OptionsRoadTest, ResolutionAudioAndPauseOnTheRealGame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(PlayTheOptions(), ::testing::ExitedWithCode(0), "");
}
}  // namespace
