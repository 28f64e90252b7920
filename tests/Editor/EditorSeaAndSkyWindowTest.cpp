#include <gtest/gtest.h>

#include <string>

#include "Composition/Scene.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Renderer.h"
#include "Graphics/SeaAndSky.h"
#include "support/EditorFixture.h"
#include "support/VectorExpect.h"

namespace {
constexpr const char* kWindow = "Camera, waves and sky editor";

// The "Camera, waves and sky editor" filled in as a user does: a click into a field, the text typed. The
// window is made as tall as the screen so that its lower fields are in view; the sea, sky and spawn values it
// edits are put back afterwards.
// The driver looks for a field from the bottom of the window up; on its way the sky menu opens when hovered and
// covers what is above it, so the fields above the menu are reached with the window ending before the menu.
class EditorSeaAndSkyWindowTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    if (IsSkipped()) return;
    EnterEditor("None");
    m_savedSea = Saved{sea.amplitude, sea.clarity, sea.lightPosition, sea.highQuality};
    m_savedLayout = Layout{game.m_playerPositions, game.m_playerRotations, game.m_chaliceLayout2,
                           game.m_chaliceLayout3};
    ImGui::SetWindowPos(kWindow, ImVec2(480.0f, 20.0f));
    Frame();
  }
  // The window from the top of the screen down to height.
  static void WindowDownTo(float height) {
    ImGui::SetWindowSize(kWindow, ImVec2(480.0f, height));
    Frame();
  }
  static void WholeWindow() { WindowDownTo(1060.0f); }
  static void WindowAboveTheSkyMenu() { WindowDownTo(590.0f); }
  void TearDown() override {
    if (!IsSkipped()) {
      sea.amplitude = m_savedSea.amplitude;
      sea.clarity = m_savedSea.clarity;
      sea.lightPosition = m_savedSea.lightPosition;
      sea.highQuality = m_savedSea.highQuality;
      Renderer::GetInstance().lighting = sea.GetLighting();
      game.m_playerPositions = m_savedLayout.players;
      game.m_playerRotations = m_savedLayout.rotations;
      game.m_chaliceLayout2 = m_savedLayout.two;
      game.m_chaliceLayout3 = m_savedLayout.three;
    }
    EditorTest::TearDown();
  }

  static ImGuiWindow* Window() { return ImGui::FindWindowByName(kWindow); }
  // Opens a collapsing header of the window by its identifier, as a click on it leaves it.
  static void Open(ImGuiID header) { Window()->StateStorage.SetInt(header, 1); }
  // Clicks the text field with that identifier, replaces its text by typing text and leaves it.
  void TypeInto(ImGuiID field, const std::string& text) {
    Frame();
    ASSERT_TRUE(driver.ClickId(kWindow, field)) << "no field for " << text;
    driver.Type(text);
    driver.PressKey(GLFW_KEY_ENTER);
    driver.MoveAway();
  }
  // The text field of a scalar field with step buttons (the field sits under the label's scope).
  static ImGuiID SteppedField(const char* label) { return ImGuiDriver::Scope(Window()->GetID(label), ""); }
  // Component i of a field of several numbers, under the scope seed.
  static ImGuiID ComponentField(ImGuiID seed, const char* label, int i) {
    return ImGuiDriver::Scope(ImGuiDriver::Scope(ImGuiDriver::Scope(seed, label), i), "");
  }

  SeaAndSky& sea = SeaAndSky::GetInstance();
  GameManager& game = GameManager::GetInstance();

 private:
  struct Saved {
    float amplitude;
    float clarity;
    glm::vec3 lightPosition;
    bool highQuality;
  } m_savedSea{};
  struct Layout {
    std::array<glm::vec3, GameManager::kMaxPlayers> players;
    std::array<glm::vec3, GameManager::kMaxPlayers> rotations;
    std::array<glm::vec3, 3> two;
    std::array<glm::vec3, 4> three;
  } m_savedLayout{};
};
}  // namespace

// The amplitude is edited in steps of 1e-7: the default 3e-7 shows as 3, typing 5 makes it 5e-7 and rebuilds
// the sea at once.
TEST_F(EditorSeaAndSkyWindowTest, AmplitudeFieldCountsTenMillionthsAndRebuildsTheSea) {
  sea.amplitude = 0.0000003f;
  sea.BuildSea(false, sea.gridLengths);
  // A new grid is sent to the GPU at the next upload; one already sent is not.
  sea.UploadSea();
  ASSERT_FALSE(sea.UploadSea());
  WindowAboveTheSkyMenu();
  TypeInto(SteppedField("Amplitude"), "5");
  EXPECT_FLOAT_EQ(sea.amplitude, 0.0000005f);
  EXPECT_TRUE(sea.UploadSea());
}

// A light edited in the window reaches the renderer's lighting in the same frame.
TEST_F(EditorSeaAndSkyWindowTest, LightEditsReachTheRenderer) {
  WindowAboveTheSkyMenu();
  TypeInto(ComponentField(Window()->ID, "LightPosition", 1), "123");
  EXPECT_EQ(sea.lightPosition.y, 123.0f);
  EXPECT_EQ(Renderer::GetInstance().lighting.lightPosition.y, 123.0f);
}

// "Player2 rotation" sets only player 2's y angle; "Player1 position" sets x and z of player 1 and keeps y.
TEST_F(EditorSeaAndSkyWindowTest, SpawnFieldsWriteOnlyTheirPlayer) {
  WholeWindow();
  Open(Window()->GetID("Player spawn points"));
  game.m_playerRotations = {glm::vec3(1.0f), glm::vec3(2.0f), glm::vec3(3.0f), glm::vec3(4.0f)};
  game.m_playerPositions[1] = glm::vec3(7.0f, 8.0f, 9.0f);
  TypeInto(Window()->GetID("Player2 rotation"), "90");
  EXPECT_EQ(game.m_playerRotations[2], glm::vec3(3.0f, 90.0f, 3.0f));
  EXPECT_EQ(game.m_playerRotations[1], glm::vec3(2.0f));
  EXPECT_EQ(game.m_playerRotations[3], glm::vec3(4.0f));
  TypeInto(ComponentField(Window()->ID, "Player1 position", 0), "100");
  TypeInto(ComponentField(Window()->ID, "Player1 position", 1), "-50");
  EXPECT_EQ(game.m_playerPositions[1], glm::vec3(100.0f, 8.0f, -50.0f));
}

// The chalice sections share their labels but not their fields: editing "Chalice1 position" for three players
// leaves the two-player point alone.
TEST_F(EditorSeaAndSkyWindowTest, ChaliceSectionsAreSeparateFields) {
  const char* two = "Chalice spawn points for 2 players";
  const char* three = "Chalice spawn points for 3 players";
  WholeWindow();
  Open(Window()->GetID("Chalice spawn points"));
  Open(ImGuiDriver::Scope(ImGuiDriver::Scope(Window()->ID, two), two));
  Open(ImGuiDriver::Scope(ImGuiDriver::Scope(Window()->ID, three), three));
  game.m_chaliceLayout2[0] = glm::vec3(1.0f, 2.0f, 3.0f);
  TypeInto(ComponentField(ImGuiDriver::Scope(Window()->ID, three), "Chalice1 position", 0), "42");
  EXPECT_EQ(game.m_chaliceLayout3[0].x, 42.0f);
  EXPECT_EQ(game.m_chaliceLayout2[0], glm::vec3(1.0f, 2.0f, 3.0f));
}

// The clarity slider shows one minus the clarity: 0.25 typed into it (Ctrl+click turns a slider into a text
// field) makes the clarity 0.75.
TEST_F(EditorSeaAndSkyWindowTest, ClaritySliderShowsOneMinusTheClarity) {
  sea.clarity = 0.9f;
  WindowAboveTheSkyMenu();
  ImGui::GetIO().KeyCtrl = true;
  Frame();
  ASSERT_TRUE(driver.ClickId(kWindow, Window()->GetID("Clarity")));
  ImGui::GetIO().KeyCtrl = false;
  driver.Type("0.25");
  driver.PressKey(GLFW_KEY_ENTER);
  EXPECT_FLOAT_EQ(sea.clarity, 0.75f);
}
