#pragma once

#include <optional>
#include <string>

#include <glm/vec3.hpp>

class GameObject;

// The follow arrow's link to its ship, kept in the arrow's "FollowAnObject" component and reached through
// that component's own keys ("ToFollow Name", "Offset"), as files hold them.
struct FollowLink {
  // The name of the object to follow and the offset from it.
  std::string targetName;
  glm::vec3 offset{0.0f};

  // The link of object's "FollowAnObject", none without one.
  static std::optional<FollowLink> Of(const GameObject& object);
  // Sets the name object's "FollowAnObject" follows; false without one.
  static bool SetTarget(GameObject& object, const std::string& targetName);
};
