/*
 * Flies a camera from held keys and mouse buttons, and carries its position and speeds in and out
 * of a scene's JSON. Update changes position and front directly, reading front, right and up as
 * they stand. RegisterSceneKeys hooks ReadSceneKeys and WriteSceneKeys into a scene's loading and
 * saving, and Find looks for the camera in the renderer's first slot.
 */
#include "Graphics/EditorCamera.h"

#include "Graphics/Renderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "Composition/JsonHelpers.h"
#include "Composition/Scene.h"
#include "Core/InputManager.h"

namespace {
bool Held(const InputManager& input, Key key) { return input.GetKey(key) == KeyState::Held; }

// Normalising after the rotation keeps rounding from changing the vector's length over many
// frames; a zero vector has no direction to keep and must not be passed.
glm::vec3 Turn(const glm::vec3& vector, float degrees, const glm::vec3& axis) {
  return glm::normalize(glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis) * glm::vec4(vector, 0.0f)));
}
}  // namespace

void EditorCamera::Update(float dt) {
  const InputManager& input = Input();
  const float step = dt * movementSpeed;
  // Of two opposite keys held together the first tested wins, here Space. The three pairs add up
  // independently, so W with D moves one step along front and one along right.
  if (Held(input, Key::Space))
    position.y += step;
  else if (Held(input, Key::LeftShift))
    position.y -= step;
  if (Held(input, Key::W))
    position += front * step;
  else if (Held(input, Key::S))
    position -= front * step;
  if (Held(input, Key::D))
    position += right * step;
  else if (Held(input, Key::A))
    position -= right * step;

  const glm::vec2 delta = input.GetCursorDelta();
  if (input.GetMouseButton(2) == KeyState::Held) {
    if (delta.x != 0.0f) position += right * (dt * -delta.x * 0.05f);
    if (delta.y != 0.0f) position += up * (dt * -delta.y * 0.05f);
  }
  if (input.GetMouseButton(1) == KeyState::Held) {
    const glm::vec3 pitched = Turn(front, dt * delta.y * turnSpeed, right);
    // A pitch that would take front.y past 0.9 is dropped whole, not clamped. The yaw below still
    // applies, and turning about the world's y axis leaves front.y as it was, so the limit
    // survives it.
    if (pitched.y <= 0.9f && pitched.y >= -0.9f) front = pitched;
    front = Turn(front, -(dt * delta.x * turnSpeed), glm::vec3(0.0f, 1.0f, 0.0f));
  }
}

void EditorCamera::ReadSceneKeys(const nlohmann::json& topLevel) {
  ReadVec3(MemberOrNull(topLevel, "Camera_Position"), position);
  ReadFloat(MemberOrNull(topLevel, "Camera_TurnSpeed"), turnSpeed);
  ReadFloat(MemberOrNull(topLevel, "Camera_MovementSpeed"), movementSpeed);
}

void EditorCamera::WriteSceneKeys(nlohmann::json& topLevel) const {
  WriteVec3(topLevel["Camera_Position"], position);
  topLevel["Camera_TurnSpeed"] = turnSpeed;
  topLevel["Camera_MovementSpeed"] = movementSpeed;
}

void EditorCamera::RegisterSceneKeys(Scene& scene, const std::shared_ptr<EditorCamera>& camera) {
  // The camera is held weakly: the renderer owns it, and a scene loaded after it went must not touch it.
  const std::weak_ptr<EditorCamera> held = camera;
  scene.SetKeySection(
      "EditorCamera",
      [held](nlohmann::json& topLevel) {
        if (auto live = held.lock()) live->ReadSceneKeys(topLevel);
      },
      [held](nlohmann::json& topLevel) {
        if (auto live = held.lock()) live->WriteSceneKeys(topLevel);
      });
}

EditorCamera* EditorCamera::Find() {
  const Renderer& renderer = Renderer::GetInstance();
  // The empty test must come first, since front() of an empty vector is undefined.
  return renderer.cameras.empty() ? nullptr : dynamic_cast<EditorCamera*>(renderer.cameras.front().get());
}
