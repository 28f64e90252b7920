/*
 * Checks a model component from loading its mesh to being drawn: its entry in the renderer's list,
 * its JSON form, its world matrix and the OpenGL state it leaves behind. SetMesh is the centre of
 * most tests, since it loads the mesh, fills the model's buffers, adds a Transform where none
 * exists and updates the render entry. The matrix tests read ModelToWorld, which combines the
 * object's Transform with a parent or a Billboard. The last test follows a scale change from the
 * Transform through the mesh into the bounding volumes.
 */
#include "Model/Model.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "Gameplay/IAmOkayWithParenting.h"
#include "Graphics/Billboard.h"
#include "Model/Mesh.h"
#include "Physics/AABBVolume.h"
#include "support/LogCapture.h"
#include "support/RendererFixture.h"

namespace {
class ModelTest : public RendererTest {
 protected:
  // The owners of the listed models, leaving out the window's own plane, which lives as long as the window.
  static std::vector<std::string> ListedOwners() {
    std::vector<std::string> names;
    const GameObject* windowPlane = Window::GetInstance().GetPlaneObject();
    // Names are gathered in list order, so comparing the result checks the order of the entries as
    // well as which are present.
    for (const RenderEntry& entry : Renderer::GetInstance().renderList)
      if (entry.model && entry.model->owner && entry.model->owner != windowPlane)
        names.push_back(entry.model->owner->name);
    return names;
  }
};
}  // namespace

TEST_F(ModelTest, SetMeshAddsAMissingTransformAtTheOrigin) {
  // The object is made without a Transform, so the one found below must come from SetMesh.
  GameObject* bare = MakeObject("Bare", MakeSpace());
  auto* model = Attach<Model>(bare, "Model");
  model->SetMesh("data/meshes/cube.obj", FilledSettings("simple", {1, 0, 0, 1}));
  const auto* transform = bare->GetComponent<Transform>();
  ASSERT_NE(transform, nullptr);
  EXPECT_EQ(transform->position, glm::vec3(0.0f));
  EXPECT_EQ(transform->rotation, glm::vec3(0.0f));
  EXPECT_EQ(transform->scale, glm::vec3(1.0f));

  // Here the Transform has values before the mesh is set, and they must not be reset to the
  // defaults.
  Model* placed = MakeModel("Placed", "data/meshes/cube.obj", "simple", {1, 0, 0, 1}, {3, 4, 5}, {2, 2, 2});
  EXPECT_EQ(placed->owner->GetComponent<Transform>()->position, glm::vec3(3, 4, 5));
  EXPECT_EQ(placed->owner->GetComponent<Transform>()->scale, glm::vec3(2.0f));
}

TEST_F(ModelTest, RenderListKeepsOneEntryPerModelInMeshOrder) {
  Model* first = MakeModel("First", "data/meshes/cube.obj", "simple", {1, 0, 0, 1}, {0, 0, 0});
  Model* second = MakeModel("Second", "data/meshes/cube.obj", "light", {0, 1, 0, 1}, {0, 0, 0});
  // Setting a mesh again must update the existing entry in place: First stays ahead of Second
  // instead of moving to the end or appearing twice.
  first->SetMesh("data/meshes/plane.obj", FilledSettings("uniform_color", {0, 0, 1, 1}));
  EXPECT_EQ(ListedOwners(), (std::vector<std::string>{"First", "Second"}));
  const RenderEntry* entry = Renderer::GetInstance().FindEntry(first);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->settings.shaderName, "uniform_color");
  EXPECT_EQ(entry->settings.colour, glm::vec4(0, 0, 1, 1));

  // Two models of one file share the mesh and hold their own buffers.
  second->SetMesh("data/meshes/plane.obj", FilledSettings("simple", {1, 1, 1, 1}));
  EXPECT_EQ(first->mesh, second->mesh);
  // The plane has a single submesh, so each model holds one set of buffers.
  ASSERT_EQ(first->buffers.size(), 1u);
  ASSERT_EQ(second->buffers.size(), 1u);
  EXPECT_NE(first->buffers[0].vao, second->buffers[0].vao);

  // Destroying an object takes exactly its entry out; a later mesh gets a fresh entry at the end.
  first->owner->RemoveComponent(first);
  EXPECT_EQ(ListedOwners(), (std::vector<std::string>{"Second"}));
  Model* third = MakeModel("Third", "data/meshes/cube.obj", "simple", {1, 0, 0, 1}, {0, 0, 0});
  EXPECT_EQ(ListedOwners(), (std::vector<std::string>{"Second", "Third"}));
  EXPECT_NE(third, nullptr);
}

TEST_F(ModelTest, MissingMeshIsReportedOnceAndDrawsNothing) {
  Model* model = MakeModel("Good", "data/meshes/cube.obj", "simple", {1, 0, 0, 1}, {0, 0, 0});
  LogCapture log;
  // The model had a working mesh, so this also checks that the old mesh and its buffers are let go
  // when the new path fails.
  model->SetMesh("data/meshes/no_such_mesh.obj", FilledSettings("simple", {1, 0, 0, 1}));
  // A second model asks for the same missing path, which must not add another report.
  Model* other = MakeModel("Other", "data/meshes/no_such_mesh.obj", "simple", {1, 0, 0, 1}, {0, 0, 0});
  EXPECT_EQ(model->mesh, nullptr);
  EXPECT_TRUE(model->buffers.empty());
  EXPECT_EQ(other->mesh, nullptr);
  EXPECT_TRUE(log.Contains("no_such_mesh.obj", LogLevel::Error));
  int reports = 0;
  // Counts just the model's own message, so lines logged by the loader for the same path do not
  // matter.
  for (const auto& line : log.Lines())
    if (line.text.find("Model: no mesh for \"data/meshes/no_such_mesh.obj\"") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
  // The model keeps the place it had; saving keeps the path asked for.
  EXPECT_NE(Renderer::GetInstance().FindEntry(model), nullptr);
  nlohmann::json saved;
  model->ToJson(saved);
  EXPECT_EQ(saved["path"], "data/meshes/no_such_mesh.obj");
}

TEST_F(ModelTest, JsonKeysRoundTrip) {
  GameObject* object = MakeObject("Ship", MakeSpace());
  Attach<Transform>(object, "Transform");
  auto* model = Attach<Model>(object, "Model");
  // The fractions 0.5 and 0.25 are exact in a float, so they come back from the colour unchanged.
  nlohmann::json file = nlohmann::json::parse(R"({
    "path": "data/meshes/cube.obj", "shaderName": "light", "faceRenderMode": 1032,
    "triangleRenderOrder": 2304, "fillmode": 6913, "colour": {"x": 0.5, "y": 0.25, "z": 1, "w": 1},
    "shouldRender": false})");
  model->FromJson(file);
  nlohmann::json written;
  model->ToJson(written);
  // The JSON library compares numbers by value, so a whole 1 in the input equals the 1.0 written
  // back.
  EXPECT_EQ(written, nlohmann::json::parse(R"({
    "path": "data/meshes/cube.obj", "shaderName": "light", "faceRenderMode": 1032,
    "triangleRenderOrder": 2304, "fillmode": 6913, "colour": {"x": 0.5, "y": 0.25, "z": 1.0, "w": 1.0},
    "shouldRender": false})"));

  // A model without "shouldRender" stays visible; a bare model saves defaults instead of failing.
  auto* bare = Attach<Model>(MakeObject("Bare", m_space ? m_space : MakeSpace()), "Model");
  nlohmann::json minimal = nlohmann::json::parse(R"({"path": "data/meshes/cube.obj"})");
  bare->FromJson(minimal);
  EXPECT_TRUE(bare->shouldRender);
  GameObject* empty = MakeObject("Empty", MakeSpace("other"));
  auto* unset = Attach<Model>(empty, "Model");
  nlohmann::json unsetJson;
  // This model was never given a mesh or settings, so saving has to cope with both being unset.
  unset->ToJson(unsetJson);
  EXPECT_EQ(unsetJson["path"], "");
  EXPECT_EQ(unsetJson["shaderName"], "");
}

TEST_F(ModelTest, ModelReadBeforeTheFilesTransformMakesNoSecondOne) {
  struct Case {
    const char* name;
    const char* file;
    // The world position expected once the whole file has been read and initialised.
    glm::vec3 drawnAt;
  };
  const Case cases[] = {
      {"Model listed first", R"({"Name": "Boat", "Components": [
         {"Rtti Type": "Model", "path": "data/meshes/cube.obj", "shaderName": "simple"},
         {"Rtti Type": "Transform", "pos": {"x": 7, "y": 8, "z": 9}}]})",
       {7, 8, 9}},
      {"no Transform in the file", R"({"Name": "Buoy", "Components": [
         {"Rtti Type": "Model", "path": "data/meshes/cube.obj", "shaderName": "simple"}]})",
       {0, 0, 0}},
  };
  Space* space = MakeSpace();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = MakeObject("", space);
    nlohmann::json file = nlohmann::json::parse(c.file);
    // In the first case the Model is read before the Transform; creating a Transform during that
    // read would leave two. The check therefore comes after InitializeAll, when the file has been
    // read in full.
    object->FromJson(file);
    object->InitializeAll();
    int transforms = 0;
    // Goes through the whole component list, because GetComponent returns one match and would hide
    // a duplicate.
    for (IComp* component : object->components) transforms += dynamic_cast<Transform*>(component) != nullptr;
    EXPECT_EQ(transforms, 1);
    const Model* model = object->GetComponent<Model>();
    ASSERT_NE(model, nullptr);
    // The fourth column of the matrix holds the translation.
    EXPECT_EQ(glm::vec3(model->ModelToWorld()[3]), c.drawnAt);
    nlohmann::json saved;
    object->ToJson(saved);
    // Both cases save a Model and a Transform, so the Transform added for the buoy is written out
    // too.
    EXPECT_EQ(saved["Components"].size(), 2u);
  }
}

TEST_F(ModelTest, ParentsMoveAndTurnChildrenThatAskForItButNeverScaleThem) {
  // The parent's scale of 2 is there to be ignored: with it, the marked child would end up at z =
  // -2 instead of -1.
  Model* parentModel = MakeModel("Parent", "data/meshes/cube.obj", "simple", {1, 0, 0, 1}, {10, 0, 0}, {2, 2, 2});
  GameObject* parent = parentModel->owner;
  parent->GetComponent<Transform>()->rotation = {0, 90, 0};
  struct Case {
    const char* name;
    bool marked;
    glm::vec3 expectedCentre;
  };
  // Rotating (1, 0, 0) by 90 degrees about y gives (0, 0, -1).
  const Case cases[] = {{"marked", true, {10, 0, -1}}, {"unmarked", false, {1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model* child = MakeModel(std::string("Child ") + c.name, "data/meshes/cube.obj", "simple", {1, 0, 0, 1},
                             {1, 0, 0}, {1, 1, 1});
    // Both children are attached to the parent, so the marker component is the one thing that
    // separates the cases.
    parent->AddChild(child->owner);
    if (c.marked) Attach<IAmOkayWithParenting>(child->owner, "IAmOkayWithParenting");
    const glm::mat4 matrix = child->ModelToWorld();
    const glm::vec3 centre(matrix[3]);
    EXPECT_NEAR(centre.x, c.expectedCentre.x, 1e-4f);
    EXPECT_NEAR(centre.z, c.expectedCentre.z, 1e-4f);
    // The length of the first column is the scale along x; a result of 2 would mean that the
    // parent's scale got through.
    EXPECT_NEAR(glm::length(glm::vec3(matrix[0])), 1.0f, 1e-4f);  // own size
  }
}

TEST_F(ModelTest, BillboardMatricesReplaceTheTransform) {
  // The scale of 9 and the 45 degree turn must not appear in the result, but the position still
  // counts.
  Model* model = MakeModel("Marker", "data/meshes/plane.obj", "simple", {1, 0, 0, 1}, {0, 5, 0}, {9, 9, 9});
  model->owner->GetComponent<Transform>()->rotation = {45, 0, 0};
  auto* billboard = Attach<Billboard>(model->owner, "Billboard");
  billboard->Initialize();
  billboard->SetScale({2, 2, 2});
  billboard->offset = {1, 0, 0};
  Camera camera;
  // Same height as the marker and straight ahead along z, so facing the camera needs no tilt.
  camera.position = {0, 5, 10};
  billboard->FaceCamera(camera);
  const glm::mat4 matrix = model->ModelToWorld();
  EXPECT_NEAR(glm::length(glm::vec3(matrix[0])), 2.0f, 1e-5f);
  // A leftover turn of 45 degrees about x would shrink this value to about 1.41.
  EXPECT_NEAR(matrix[2].z, 2.0f, 1e-5f);  // facing the camera, not turned by the Transform
  // The position (0, 5, 0) plus the billboard's offset (1, 0, 0).
  EXPECT_EQ(glm::vec3(matrix[3]), glm::vec3(1, 5, 0));
}

TEST_F(ModelTest, SkyboxWithoutAMeshDrawsNothingAndLeavesTheState) {
  GameObject* sky = MakeObject("Sky", MakeSpace());
  auto* model = Attach<Model>(sky, "Model");
  model->SetMesh("data/meshes/missing_cube.obj", FilledSettings("cubemap", {1, 0, 1, 1}));
  Camera camera;
  camera.UpdateMatrices(0.0f);
  // Culling is switched on first so that a draw which gives up halfway with it off would be
  // noticed.
  glEnable(GL_CULL_FACE);
  model->DrawSkybox(*Renderer::GetInstance().GetShader("cubemap"), 0, camera);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

  Model* cube = MakeModel("Cube", "data/meshes/cube.obj", "cubemap", {1, 0, 1, 1}, {0, 0, 0});
  // Unusual depth settings are put in place so the checks below prove that DrawSkybox sets GL_LESS
  // and depth writes itself, and does not merely leave them as they were.
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_FALSE);
  cube->DrawSkybox(*Renderer::GetInstance().GetShader("cubemap"), 0, camera);
  // Starting program at -1 keeps a query that wrote nothing from passing as 0.
  GLint depthFunc = 0, program = -1;
  GLboolean depthMask = GL_FALSE;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  EXPECT_EQ(depthFunc, GL_LESS);
  EXPECT_EQ(depthMask, GL_TRUE);
  EXPECT_EQ(program, 0);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(ModelTest, UpdatableVolumesFollowTheModelMeshWhenTheTransformScales) {
  Model* model = MakeModel("Crate", "data/meshes/cube.obj", "simple", {1, 0, 0, 1}, {0, 0, 0}, {1, 1, 1});
  ASSERT_NE(model->mesh, nullptr);
  // Starts below any real coordinate, so the first vertex replaces it; the loop leaves the mesh's
  // largest x, y and z.
  glm::vec3 meshMax(-1e9f);
  for (const Vertex& vertex : model->mesh->GetVertices()) meshMax = glm::max(meshMax, vertex.position);

  GameObject* crate = model->owner;
  // The two boxes are equal apart from the last argument, which marks a volume as updatable.
  crate->AddBoundingVolume(std::make_shared<AABBVolume>(glm::vec3(-0.1f), glm::vec3(0.1f)), SOLID, true);
  crate->AddBoundingVolume(std::make_shared<AABBVolume>(glm::vec3(-0.1f), glm::vec3(0.1f)), SOLID, false);
  // Adds to the scale, taking it from 1 to 2, and triggers the refit.
  crate->GetComponent<Transform>()->AddScale({1, 1, 1});

  const auto& refitted = dynamic_cast<AABBVolume&>(*crate->boundingVolumes[0].volume);
  // The box is rebuilt from the mesh and the new scale; merely scaling the old box would give 0.2.
  EXPECT_EQ(refitted.max, 2.0f * meshMax);
  const auto& fixed = dynamic_cast<AABBVolume&>(*crate->boundingVolumes[1].volume);
  EXPECT_EQ(fixed.max, glm::vec3(0.1f)) << "a volume not marked updatable keeps its size";
}
