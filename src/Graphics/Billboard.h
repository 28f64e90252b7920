#pragma once

#include <list>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Composition/IComp.h"

class Camera;
class Transform;

// Turns its owner's model towards the camera of each view (the markers over the ships). The scene pass
// re-aims every enabled billboard before each view; Model::Draw then uses these matrices in place of the
// owner's Transform.
class Billboard : public IComp {
 public:
  using LiveList = std::list<Billboard*>;

  // Joins the list of live billboards.
  Billboard();
  // Leaves the list of live billboards.
  ~Billboard() override;
  Billboard(const Billboard&) = delete;
  Billboard& operator=(const Billboard&) = delete;

  // Every live billboard, oldest first.
  static const LiveList& GetAll();

  // Caches the owner's Transform.
  void Initialize() override;
  // Rebuilds facingMatrix, scaleMatrix and, for the two life bars, offset for camera. Nothing before
  // Initialize found a Transform. Straight above or below the camera the facing keeps world x as right.
  void FaceCamera(const Camera& camera);
  // Sets Scale and scaleMatrix.
  void SetScale(const glm::vec3& scale);
  // The editor panel: "Scale".
  void Edit() override;

  // "Scale"; reading leaves scaleMatrix to the next FaceCamera.
  void FromJson(nlohmann::json& value) override;
  void ToJson(nlohmann::json& value) override;

  // Added to the drawn translation; written only for the life bars.
  glm::vec3 offset{0.0f};
  // The owner's Transform, cached by Initialize.
  Transform* transform = nullptr;
  // Rotation towards the camera plus the billboard's position.
  glm::mat4 facingMatrix{1.0f};
  // diag(Scale, 1).
  glm::mat4 scaleMatrix{1.0f};
  glm::vec3 Scale{1.0f, 1.0f, 1.0f};

 private:
  static LiveList& List();
};
