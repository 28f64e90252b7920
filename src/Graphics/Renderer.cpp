/*
 * Holds the shared drawing state and draws the render list for one camera at a time. Initialize
 * must run first, as it creates the window and then the shaders and textures. In each pass
 * RenderScene turns the billboards, filters the entries through IsPassedOver and the view frustum,
 * and gives the rest to DrawEntry, which sends camera, light, fog and shadow values before the
 * model draws itself.
 */
#include "Graphics/Renderer.h"

#include <GL/glew.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Core/Log.h"
#include "Graphics/Billboard.h"
#include "Graphics/Camera.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/MatchPlayers.h"
#include "Graphics/RenderPlane.h"
#include "Graphics/Window.h"
#include "Math/ViewFrustum.h"
#include "Model/Model.h"
#include "Model/TextureLoader.h"

Renderer& Renderer::GetInstance() {
  static Renderer instance;
  return instance;
}

// The window comes first because the shadow handles are read from it and the shader and texture
// loading needs its GL context. The camera list must still be empty here for the editor camera to
// become camera 0.
void Renderer::Initialize() {
  Window& window = Window::GetInstance();
  window.Initialize();
  shadowFramebuffer = window.GetShadowFramebuffer();
  shadowDepthTexture = window.GetShadowDepthTexture();
  auto editorCamera = std::make_shared<EditorCamera>(glm::vec3(0.0f, 0.0f, 20.0f), glm::vec3(0.0f, 0.0f, -1.0f), 60.0f,
                                                     0.1f, 10000000.0f);
  editorCamera->turnSpeed = 1.0f;
  editorCamera->movementSpeed = 1.0f;
  cameras.push_back(editorCamera);
  EditorCamera::RegisterSceneKeys(Scene::GetInstance(), editorCamera);
  LoadShaders();
  LoadTexture("data/textures/fog.png", fogTexture);
}

void Renderer::LoadShaders() { shaders.LoadShaders("src/Shaders/"); }

Shader* Renderer::GetShader(const std::string& name) { return shaders.GetShader(name); }

// The up vector is fixed to +Y, so the light must not look straight up or down: lookAt could then
// derive no sideways axis.
glm::mat4 Renderer::LightMatrix(const SceneLighting& light) {
  const glm::mat4 projection = glm::perspective(glm::radians(120.0f), 1.7777778f, 1.0f, 100000.0f);
  return projection * glm::lookAt(light.lightPosition, light.lightTarget, glm::vec3(0.0f, 1.0f, 0.0f));
}

// The null test comes first because everything after it dereferences the model. A marker is tied
// to a ship through its owner's parent: in the follow view of the player of ship S, markers
// parented to S are dropped, while those of other ships go on to the remaining tests.
bool Renderer::IsPassedOver(const RenderEntry& entry, const Camera* camera) const {
  const Model* model = entry.model;
  if (!model) return true;
  const GameObject* owner = model->owner;
  if (owner && owner->parent && owner->GetComponent<Billboard>()) {
    // A player does not see the markers over its own ship in its own follow view.
    const MatchPlayer* player = MatchPlayers::Current().FindPlayerByCamera(camera);
    if (player && player->ship == owner->parent) return true;
  }
  if (model->drawnSeparately) return true;
  if (owner && owner->GetComponent<RenderPlane>()) return true;
  return model->attachedToMainCamera;
}

void Renderer::RenderScene(const std::shared_ptr<Camera>& camera) {
  if (!camera) return;
  // Done before the frustum tests, so that they see each billboard already turned for this camera.
  for (Billboard* billboard : Billboard::GetAll())
    if (billboard->enabled) billboard->FaceCamera(*camera);
  const glm::mat4 lightMat = LightMatrix(lighting);
  // Models wholly outside the view are left out: they would cover none of its pixels.
  const ViewFrustum frustum(camera->projection * camera->view);
  // Drawing may add entries (a model given a mesh by a draw-time hook); walk by index.
  for (size_t i = 0; i < renderList.size(); ++i) {
    // A copy, not a reference: an entry added during drawing can reallocate the list and leave a
    // reference dangling.
    const RenderEntry entry = renderList[i];
    // The order matters: IsPassedOver rejects null models before MayShowIn is called on them.
    if (IsPassedOver(entry, camera.get()) || !entry.model->MayShowIn(frustum)) continue;
    DrawEntry(entry, *camera, lightMat);
  }
  // Once for the pass rather than after every entry: each entry makes its own program current, and leaving a
  // program between two draws of it makes a software driver set the whole program up again.
  glUseProgram(0);
}

void Renderer::DrawEntry(const RenderEntry& entry, const Camera& camera, const glm::mat4& lightMat) {
  const RenderSettings& settings = entry.settings;
  Shader* shader = GetShader(settings.shaderName);
  if (!shader || !shader->IsValid()) {
    // A typo in a scene file must not stop every frame: the model is not drawn, and said so once.
    if (m_reportedShaders.insert(settings.shaderName).second)
      Log::CoreError("Renderer: no usable shader program \"" + settings.shaderName + "\" (model of \"" +
                     (entry.model->owner ? entry.model->owner->name : std::string()) +
                     "\"); models naming it are not drawn");
    return;
  }
  glPolygonMode(settings.faceRenderMode, settings.fillmode);
  // Uniform values go to the program in use, so this has to precede them.
  shader->Use();
  const SceneLighting& light = lighting;
  shader->SetUniform("W2C", camera.view);
  shader->SetUniform("C2P", camera.projection);
  shader->SetUniform("lightMat", lightMat);
  shader->SetUniform("uniform_color", settings.colour);
  shader->SetUniform("ambient", light.ambient);
  shader->SetUniform("light.position", light.lightPosition);
  shader->SetUniform("light.diffuseColour", light.diffuse);
  shader->SetUniform("light.specularColour", light.specular);
  // With w = 0 the view matrix rotates the direction without shifting it. The default light gives
  // (-1000, -50, 0) before that rotation; its length is not normalised here.
  shader->SetUniform("light.dir", glm::vec3(camera.view * glm::vec4(light.lightTarget - light.lightPosition, 0.0f)));
  shader->SetUniform("light.shininess", static_cast<int>(light.shininess));
  shader->SetUniform("light.ambientStrength", light.ambientStrength);
  shader->SetUniform("light.diffuseStrength", light.diffuseStrength);
  shader->SetUniform("light.specularStrength", light.specularStrength);
  shader->SetUniform("viewPos", glm::vec3(camera.view * glm::vec4(camera.position, 1.0f)));
  shader->SetUniform("fogProps.color", light.fogColour);
  shader->SetUniform("fogProps.density", light.fogDensity);
  shader->SetUniform("fogProps.isEnabled", light.fogEnabled ? 1 : 0);
  shader->SetUniform("exposure", light.exposure);
  shader->SetUniform("shouldRender", entry.model->shouldRender ? 1 : 0);
  // The unit number and the sampler value below must agree: both are 4.
  glActiveTexture(GL_TEXTURE4);
  glBindTexture(GL_TEXTURE_2D, shadowDepthTexture);
  shader->SetUniform("shadowMap", 4);
  // Subroutine choices are lost whenever a program is made current, so this one is made again for
  // each entry, after Use.
  if (shader->m_vertexPath == "src/Shaders/light.vert") {
    const GLuint program = shader->m_shaderProgramHandle;
    const GLuint routine = glGetSubroutineIndex(program, GL_FRAGMENT_SHADER, "computeDirectionalLight");
    glGetSubroutineUniformLocation(program, GL_FRAGMENT_SHADER, "computeLight");
    if (routine != GL_INVALID_INDEX) glUniformSubroutinesuiv(GL_FRAGMENT_SHADER, 1, &routine);
  }
  entry.model->Draw(*shader);
  // Polygon mode is global GL state; without this, a wireframe model would make later drawing
  // wireframe too.
  if (settings.fillmode != GL_FILL) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Later cameras move down one index, so an index kept elsewhere may then mean another camera.
void Renderer::RemoveCamera(const std::shared_ptr<Camera>& camera) {
  if (!camera) return;
  const auto found = std::find(cameras.begin(), cameras.end(), camera);
  if (found != cameras.end()) cameras.erase(found);
}

// The pointer goes into the vector, so adding or removing entries can invalidate it.
RenderEntry* Renderer::FindEntry(const Model* model) {
  for (RenderEntry& entry : renderList)
    if (entry.model == model) return &entry;
  return nullptr;
}

// Must not run during RenderScene's walk: erasing entry 2 while i is 2 moves entry 3 into its
// place, and the walk goes on at 3, missing it for that pass.
void Renderer::RemoveEntry(const Model* model) {
  const auto found =
      std::find_if(renderList.begin(), renderList.end(), [model](const RenderEntry& entry) { return entry.model == model; });
  if (found != renderList.end()) renderList.erase(found);
}
