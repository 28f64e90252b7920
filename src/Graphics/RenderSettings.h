#pragma once

#include <GL/glew.h>

#include <string>

#include <glm/vec4.hpp>

class Model;

// How a model is drawn; the same names are the JSON keys of a Model.
struct RenderSettings {
  // Registry name of the program to draw with.
  std::string shaderName;
  // Face argument of glPolygonMode (GL_FRONT_AND_BACK in a core profile).
  GLenum faceRenderMode = 0;
  // Winding order (GL_CW or GL_CCW); stored, not applied.
  GLenum triangleRenderOrder = 0;
  // Mode argument of glPolygonMode: GL_FILL or GL_LINE.
  GLenum fillmode = 0;
  // Sent as "uniform_color".
  glm::vec4 colour{0.0f};
};

// Filled faces in counter-clockwise order, front and back, with shader and colour: how the game's own
// models (balls, torpedoes, blasts) are drawn.
inline RenderSettings FilledSettings(const std::string& shader, const glm::vec4& colour) {
  RenderSettings settings;
  settings.shaderName = shader;
  settings.faceRenderMode = GL_FRONT_AND_BACK;
  settings.triangleRenderOrder = GL_CCW;
  settings.fillmode = GL_FILL;
  settings.colour = colour;
  return settings;
}

// One element of the render list: a model (not owned; null entries are passed over) and its settings.
struct RenderEntry {
  Model* model = nullptr;
  RenderSettings settings;
};
