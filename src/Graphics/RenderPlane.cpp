/*
 * Draws the owner's mesh as a textured plane over one player's viewport. It borrows the mesh and
 * buffers from the owner's Model and the program from the Renderer's registry, and leaves no
 * program or vertex array bound after drawing.
 */
#include "Graphics/RenderPlane.h"

#include <GL/glew.h>

#include <glm/mat4x4.hpp>

#include "Composition/GameObject.h"
#include "Graphics/Renderer.h"
#include "Graphics/Shader.h"
#include "Graphics/Window.h"
#include "Model/Mesh.h"
#include "Model/Model.h"

void RenderPlane::Draw(bool torpedoFired, unsigned short playerIndex) {
  // Set before the checks below, so the viewport changes even when nothing is drawn.
  const Viewport& viewport = Window::GetInstance().GetViewport("Player" + std::to_string(playerIndex));
  glViewport(viewport.x, viewport.y, static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
  const Model* model = owner ? owner->GetComponent<Model>() : nullptr;
  if (!model || !model->mesh || model->buffers.empty() || model->mesh->subMeshes.empty()) return;
  const Shader& shader = Renderer::GetInstance().shaders.FindOrAdd(shaderName);
  if (!shader.IsValid() || shader.m_shaderProgramHandle == 0) return;
  shader.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textureId);
  shader.SetUniform("texture_diffuse1", 0);
  shader.SetUniform("torpedoFired", torpedoFired);
  shader.SetUniform("M", glm::mat4(1.0f));
  glBindVertexArray(model->buffers.front().vao);
  // Only the first submesh is drawn; the null pointer means offset 0 in the vertex array's index
  // buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(model->mesh->subMeshes.front().indices.size()),
                 GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glUseProgram(0);
}
