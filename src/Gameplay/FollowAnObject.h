#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"

class GameObject;
class Transform;

// Keeps its object at a fixed offset from another object of the scene, found by name on the first update.
// A target that leaves the scene is let go (the object stays where it was); one never found is reported once.
class FollowAnObject : public LogicComp {
 public:
  void Initialize() override {}
  // First update: looks the target up. Then, while the target is still in the scene under its name, the
  // owner's position becomes the target's position plus the offset (rotation and scale untouched).
  void Update() override;
  // Editor panel: the target's name and the offset.
  void Edit() override;

  // Reads "ToFollow Name" and "Offset".
  void FromJson(nlohmann::json& value) override;
  // Writes "ToFollow Name" and "Offset".
  void ToJson(nlohmann::json& value) override;

  // Added to the target's position.
  glm::vec3 m_offset{0.0f};
  // Name of the object to follow; looked up once, on the first update.
  std::string m_targetName = "Player0";
  // The followed object (not owned); null when none was found or it has left.
  GameObject* m_target = nullptr;
  // Its Transform (not owned).
  Transform* m_targetTransform = nullptr;
  // The owner's Transform (not owned), taken every frame.
  Transform* m_transform = nullptr;
  // The target has been looked up.
  bool m_resolved = false;

 private:
  void Resolve();
  bool TargetStillInScene() const;
  void LetGo();
};
