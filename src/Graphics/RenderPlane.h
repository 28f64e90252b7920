#pragma once

#include <string>

#include "Composition/LogicComp.h"

class Shader;

// Marks the torpedo-view plane: the texture it shows and the program that draws it. The scene pass skips
// its owner; only the frame renderer draws it, with Draw.
class RenderPlane : public LogicComp {
 public:
  void Initialize() override {}
  void Update() override {}
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}

  // Shows textureId over the viewport "Player<playerIndex>" with the "plane" program: plane.obj's
  // positions are taken as clip space, so the plane covers the viewport. Nothing without the owner's mesh.
  void Draw(bool torpedoFired, unsigned short playerIndex);

  // The texture shown (the torpedo view's colour texture, set by the frame renderer).
  unsigned int textureId = 0;
  // The program the plane is drawn with.
  std::string shaderName = "plane";
};
