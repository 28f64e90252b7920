#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Editor/Gizmo.h"
#include "Editor/ScreenProjection.h"
#include "Graphics/CurrentContext.h"
#include "Graphics/SeaAndSky.h"
#include "Physics/AABBVolume.h"
#include "Physics/OBBVolume.h"
#include "support/EditorFixture.h"
#include "support/VectorExpect.h"

namespace {
// The interface takes the mouse in whole pixels: about a hundredth of a unit at the distances used here.
constexpr float kPixelError = 0.01f;

// The editor on an empty level, driven by mouse states injected into the interface: clicks into the 3D view
// pick, drags on the gizmo's handles move what it is on.
class EditorGizmoTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    if (IsSkipped()) return;
    EnterEditor("None");
    space = Scene::GetInstance().spaces.front();
    // A window that appeared took the focus; a click on the empty view takes it away again.
    ClickAt({960.0f, 1000.0f});
  }
  void TearDown() override {
    ImGuiIO& io = ImGui::GetIO();
    io.MouseDown[0] = false;
    editor.m_gizmoOperation = 0;
    EditorTest::TearDown();
  }

  static ScreenProjection View() {
    const EditorCamera* camera = EditorCamera::Find();
    return ScreenProjection(camera->view, camera->projection, {0.0f, 0.0f}, {1920.0f, 1080.0f});
  }
  static glm::vec2 PixelOf(const glm::vec3& world) { return *View().ToPixel(world); }
  // A point on the x arrow of a gizmo at centre.
  static glm::vec3 OnXArrow(const glm::vec3& centre, const glm::vec3& xAxis = glm::vec3(1.0f, 0.0f, 0.0f)) {
    return centre + xAxis * (0.6f * Gizmo::kHandleFraction * 1080.0f / View().PixelsPerUnitAt(centre));
  }
  static void MouseTo(const glm::vec2& pixel) { ImGui::GetIO().MousePos = ImVec2(pixel.x, pixel.y); }
  // The mouse moved to pixel, then the left button pressed and released there, a frame each.
  static void ClickAt(const glm::vec2& pixel) {
    MouseTo(pixel);
    Frame();
    ImGui::GetIO().MouseDown[0] = true;
    Frame();
    ImGui::GetIO().MouseDown[0] = false;
    Frame();
  }
  // The left button pressed at from, held while the mouse goes to to in steps, released there.
  static void DragFromTo(const glm::vec2& from, const glm::vec2& to, int steps = 4) {
    MouseTo(from);
    Frame();
    ImGui::GetIO().MouseDown[0] = true;
    Frame();
    for (int step = 1; step <= steps; ++step) {
      MouseTo(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
      Frame();
    }
    ImGui::GetIO().MouseDown[0] = false;
    Frame();
  }
  // Gives holder the volume as its first and makes it the gizmo's, in volume edit mode, with the edited object's
  // panel and the volume's section open, as clicks on their headers leave them.
  void EditVolume(GameObject& holder, const std::shared_ptr<BoundingVolume>& volume) {
    volume->owner = &holder;
    holder.boundingVolumes.push_back(BoundingVolumeEntry{false, SOLID, volume});
    editor.EditObject(&holder);
    editor.m_componentEditMode = false;
    editor.m_volumeEditMode = true;
    editor.SelectBoundingVolume(volume);
    ImGuiWindow* panel = ImGui::FindWindowByName("Object edit menu");
    panel->StateStorage.SetInt(panel->GetID(holder.name.c_str()), 1);
    panel->StateStorage.SetInt(panel->GetID((holder.name + " BV0").c_str()), 1);
  }
  GameObject* MakeCube(const std::string& objectName, const glm::vec3& position) {
    GameObject* object = editor.CreateObject(space, nullptr, objectName);
    object->GetComponent<Transform>()->SetPosition(position);
    return object;
  }

  Space* space = nullptr;
};
}  // namespace

// Three objects picked with clicks into the view (the second and third with left Ctrl held); dragging the
// edited one's x arrow by five units moves all three by (5, 0, 0) and turns or scales none of them.
TEST_F(EditorGizmoTest, ScriptedDragMovesThreeSelectedObjects) {
  const glm::vec3 starts[3] = {{-6.0f, 3.0f, 10.0f}, {0.0f, -3.0f, 10.0f}, {-3.0f, 2.0f, 10.0f}};
  GameObject* objects[3] = {MakeCube("A", starts[0]), MakeCube("B", starts[1]), MakeCube("C", starts[2])};
  objects[2]->GetComponent<Transform>()->SetRotation({0.0f, 0.0f, 0.0f});
  objects[0]->GetComponent<Transform>()->rotation = glm::vec3(10.0f, 20.0f, 30.0f);
  editor.m_selection.clear();
  editor.m_editedObject = nullptr;

  ClickAt(PixelOf(starts[0]));
  Press(GLFW_KEY_LEFT_CONTROL);
  Frame();
  ClickAt(PixelOf(starts[1]));
  ClickAt(PixelOf(starts[2]));
  Release(GLFW_KEY_LEFT_CONTROL);
  Frame();
  ASSERT_EQ(editor.m_selection.size(), 3u);
  ASSERT_EQ(editor.m_editedObject, objects[2]);

  const glm::vec3 grab = OnXArrow(starts[2]);
  DragFromTo(PixelOf(grab), PixelOf(grab + glm::vec3(5.0f, 0.0f, 0.0f)));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(objects[i]->name);
    const Transform& transform = *objects[i]->GetComponent<Transform>();
    ExpectNear(transform.position, starts[i] + glm::vec3(5.0f, 0.0f, 0.0f), kPixelError);
    EXPECT_EQ(transform.scale, glm::vec3(1.0f));
  }
  EXPECT_EQ(objects[0]->GetComponent<Transform>()->rotation, glm::vec3(10.0f, 20.0f, 30.0f));
  EXPECT_EQ(objects[2]->GetComponent<Transform>()->rotation, glm::vec3(0.0f));
  EXPECT_EQ(editor.m_selection.size(), 3u);

  // A click on empty sky without Ctrl empties the selection and keeps the edited object.
  ClickAt({960.0f, 60.0f});
  EXPECT_TRUE(editor.m_selection.empty());
  EXPECT_EQ(editor.m_editedObject, objects[2]);
}

// Rotating or scaling the edited object leaves the other selected objects as they were.
TEST_F(EditorGizmoTest, TurnsAndScalesStayWithTheEditedObject) {
  GameObject* other = MakeCube("other", {-6.0f, 3.0f, 10.0f});
  GameObject* edited = MakeCube("edited", {-2.0f, -1.0f, 10.0f});
  editor.ClickObject(other, false);
  editor.ClickObject(edited, true);
  editor.m_gizmoOperation = 2;
  const glm::vec3 centre = edited->GetComponent<Transform>()->position;
  const glm::vec3 grab = OnXArrow(centre);
  DragFromTo(PixelOf(grab), PixelOf(centre + (grab - centre) * 1.5f));
  ExpectNear(edited->GetComponent<Transform>()->scale, {1.5f, 1.0f, 1.0f}, 2.0f * kPixelError);
  EXPECT_EQ(other->GetComponent<Transform>()->scale, glm::vec3(1.0f));
  EXPECT_EQ(other->GetComponent<Transform>()->position, glm::vec3(-6.0f, 3.0f, 10.0f));
}

// An oriented box turned about all three axes, its gizmo shown and hovered for 100 frames, keeps its angles,
// centre and size bit for bit; so does a steered ship that is clicked and then left alone. Decomposing either in
// the order of a plain Transform would turn them.
TEST_F(EditorGizmoTest, UntouchedBoxAndShipKeepTheirAngles) {
  GameObject* holder = MakeCube("holder", {-2.0f, 0.0f, 10.0f});
  auto box = std::make_shared<OBBVolume>(AABB({-1.0f, -0.5f, -0.25f}, {1.0f, 0.5f, 0.25f}), glm::vec3(30, 40, 50));
  EditVolume(*holder, box);
  const glm::vec3 centre = box->GetCenter();
  const glm::vec3 half = box->GetHalfExtents();
  for (int frame = 0; frame < 100; ++frame) {
    MouseTo(PixelOf(OnXArrow(holder->GetComponent<Transform>()->position)) + glm::vec2(frame % 7, 0.0f));
    Frame();
  }
  EXPECT_EQ(box->rotation, glm::vec3(30, 40, 50));
  EXPECT_EQ(box->GetCenter(), centre);
  EXPECT_EQ(box->GetHalfExtents(), half);
  EXPECT_EQ(editor.m_selectedVolume, box);

  editor.m_componentEditMode = true;
  editor.m_volumeEditMode = false;
  GameObject* ship = MakeCube("ship", {2.0f, 0.0f, 10.0f});
  ASSERT_TRUE(ship->AddComponent(dynamic_cast<IComp*>(Factory::GetInstance().Create("BoatMovement"))));
  Transform& shipTransform = *ship->GetComponent<Transform>();
  shipTransform.rotation = glm::vec3(10.0f, 20.0f, 30.0f);
  ClickAt(PixelOf(shipTransform.position));
  ASSERT_EQ(editor.m_editedObject, ship);
  for (int frame = 0; frame < 100; ++frame) Frame();
  EXPECT_EQ(shipTransform.rotation, glm::vec3(10.0f, 20.0f, 30.0f));
  EXPECT_EQ(shipTransform.position, glm::vec3(2.0f, 0.0f, 10.0f));
}

// An axis-aligned box of an object at (10, 0, 0) whose gizmo is dragged by (2, 1, 0) in its xy plane ends with
// its centre at (2, 1, 0) relative to the object and its size kept.
TEST_F(EditorGizmoTest, VolumeGizmoMovesAnAxisAlignedBox) {
  GameObject* holder = MakeCube("holder", {10.0f, 0.0f, -10.0f});
  auto box = std::make_shared<AABBVolume>(glm::vec3(-1.0f, -2.0f, -3.0f), glm::vec3(1.0f, 2.0f, 3.0f));
  EditVolume(*holder, box);
  EXPECT_EQ(editor.m_volumeGizmoMatrix[3], glm::vec4(10.0f, 0.0f, -10.0f, 1.0f));
  EXPECT_EQ(editor.m_volumeGizmoMatrix[0].x, 1.0f);
  EXPECT_EQ(editor.m_volumeGizmoMatrix[1].y, 2.0f);

  const glm::vec3 centre(10.0f, 0.0f, -10.0f);
  const float length = Gizmo::kHandleFraction * 1080.0f / View().PixelsPerUnitAt(centre);
  const glm::vec3 grab = centre + glm::vec3(0.375f, 0.375f, 0.0f) * length;
  DragFromTo(PixelOf(grab), PixelOf(grab + glm::vec3(2.0f, 1.0f, 0.0f)));
  ExpectNear(box->GetCenter(), {2.0f, 1.0f, 0.0f}, 3.0f * kPixelError);
  ExpectNear(box->GetHalfExtents(), {1.0f, 2.0f, 3.0f}, 1e-5f);
}

// Choosing "Night" in the sky menu switches the sky at once, saves the set under "Sky_CubeMap" and loads it
// again with the level; a set whose faces are missing keeps the old sky and says so.
TEST_F(EditorGizmoTest, NightSkyIsChosenSavedAndReloaded) {
  // Every shipped sky but "Sun", whose faces stand for a set that is missing.
  std::filesystem::create_directories("data/textures/cubemaps");
  for (const auto& face : std::filesystem::directory_iterator(m_repository / "data/textures/cubemaps"))
    if (face.path().filename().string().rfind("MegaSun_", 0) != 0)
      std::filesystem::create_symlink(face.path(), "data/textures/cubemaps" / face.path().filename());
  SeaAndSky& sea = SeaAndSky::GetInstance();
  // Scene files carry the sea and sky keys, as the engine's start-up sets up; the sky goes back afterwards.
  struct SkyKeys {
    explicit SkyKeys(SeaAndSky& owner) : sea(owner), prefix(owner.cubeMapPrefix) {
      sea.RegisterSceneKeys(Scene::GetInstance(), Renderer::GetInstance().lighting);
    }
    ~SkyKeys() {
      Scene::GetInstance().RemoveKeySection("SeaAndSky");
      sea.cubeMapPrefix = prefix;
      sea.ReloadCubeMap();
    }
    SeaAndSky& sea;
    const std::string prefix;
  } keys(sea);
  ASSERT_TRUE(sea.ChangeCubeMap("data/textures/cubemaps/sky_").empty());
  // The textures are made at once only with a current context (a program test run before in this process
  // may have ended the window library); the choice itself never waits for one.
  const bool drawing = HasCurrentGlContext();
  const std::uint32_t daySky = sea.cubeMapTexture;
  if (drawing) {
    ASSERT_NE(daySky, 0u);
  }

  // The window is taller than the screen's lower half; the menu is far down it.
  ImGui::SetWindowPos("Camera, waves and sky editor", ImVec2(480.0f, 20.0f));
  ImGui::SetWindowSize("Camera, waves and sky editor", ImVec2(480.0f, 1060.0f));
  Frame();
  const auto choose = [&](const std::string& item) {
    ASSERT_TRUE(driver.Click("Camera, waves and sky editor", "Cubemap textures"));
    ASSERT_TRUE(driver.ClickInTopPopup(item)) << item;
    driver.MoveAway();
  };
  choose("Sun");
  EXPECT_EQ(sea.cubeMapPrefix, "data/textures/cubemaps/sky_");
  EXPECT_EQ(sea.cubeMapTexture, daySky);
  EXPECT_NE(editor.m_message.find("data/textures/cubemaps/MegaSun_"), std::string::npos) << editor.m_message;
  editor.m_message.clear();
  Frame();

  choose("Night");
  EXPECT_EQ(sea.cubeMapPrefix, "data/textures/cubemaps/night_");
  if (drawing) {
    EXPECT_NE(sea.cubeMapTexture, 0u);
  }
  EXPECT_TRUE(editor.m_message.empty()) << editor.m_message;

  Scene::GetInstance().name = "NightHarbour";
  ASSERT_TRUE(editor.SaveLevel());
  std::ifstream saved("data/scenes/NightHarbour.json");
  const nlohmann::json file = nlohmann::json::parse(saved, nullptr, false);
  ASSERT_FALSE(file.is_discarded());
  EXPECT_EQ(file["Sky_CubeMap"], "data/textures/cubemaps/night_");

  ASSERT_TRUE(sea.ChangeCubeMap("data/textures/cubemaps/sky_").empty());
  ASSERT_TRUE(editor.OpenLevel("NightHarbour.json"));
  EXPECT_EQ(sea.cubeMapPrefix, "data/textures/cubemaps/night_");
  if (drawing) {
    EXPECT_NE(sea.cubeMapTexture, 0u);
  }
}

// The gizmo of a turned oriented box whose centre is off its owner sits where the box is drawn (the centre turns
// with the box about the owner), and a turn of the box keeps it there.
TEST_F(EditorGizmoTest, VolumeGizmoSitsOnATurnedBoxAndTurnsItInPlace) {
  GameObject* holder = MakeCube("holder", {0.0f, 0.0f, 0.0f});
  auto box = std::make_shared<OBBVolume>(AABB({1.0f, -0.5f, -0.5f}, {3.0f, 0.5f, 0.5f}), glm::vec3(0, 0, 90));
  EditVolume(*holder, box);
  // The box's centre (2, 0, 0) turned a quarter about z is (0, 2, 0).
  ExpectNear(glm::vec3(editor.m_volumeGizmoMatrix[3]), {0.0f, 2.0f, 0.0f}, 1e-5f);

  editor.m_gizmoOperation = 1;
  const glm::vec3 centre(0.0f, 2.0f, 0.0f);
  const float length = Gizmo::kHandleFraction * 1080.0f / View().PixelsPerUnitAt(centre);
  // On the ring about the box's own z axis, which the camera looks along, an eighth of a turn on (the other two
  // rings are seen edge on, as lines along the box's x and y axes).
  const glm::mat4 turn = box->GetRotationMatrix();
  const glm::vec3 u(turn[0]);
  const glm::vec3 v(turn[1]);
  DragFromTo(PixelOf(centre + (u + v) * (length * 0.70710678f)), PixelOf(centre + v * length), 8);
  EXPECT_NEAR(box->rotation.z, 135.0f, 1.0f);
  ExpectNear(glm::vec3(editor.m_volumeGizmoMatrix[3]), centre, 1e-4f);
  ExpectNear(box->GetHalfExtents(), {1.0f, 0.5f, 0.5f}, 1e-5f);
}
