#pragma once

#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// The light, fog and exposure values the scene pass sends to every model's program. The sea-and-sky
// settings are copied in here by their owner whenever they change (a scene load, the editor).
struct SceneLighting {
  glm::vec3 ambient{1.0f, 1.0f, 1.0f};
  glm::vec3 lightPosition{1000.0f, 50.0f, 0.0f};
  glm::vec3 lightTarget{0.0f};
  glm::vec3 diffuse{0.23f, 0.22f, 0.2f};
  glm::vec3 specular{0.23f, 0.22f, 0.2f};
  std::uint32_t shininess = 0;
  float ambientStrength = 0.2f;
  float diffuseStrength = 0.2f;
  float specularStrength = 0.2f;
  glm::vec4 fogColour{0.8f, 0.8f, 0.8f, 1.0f};
  float fogDensity = 0.01f;
  bool fogEnabled = false;
  float exposure = 3.0f;
};
