/*
 * Gives the placement hooks neutral defaults that leave stored coordinates unchanged.
 */
#include "Physics/VolumeShape.h"

VolumeShape::~VolumeShape() = default;

glm::vec3 VolumeShape::GetOwnerPosition() const { return glm::vec3(0.0f); }

glm::mat4 VolumeShape::GetOwnerRotationMatrix() const { return glm::mat4(1.0f); }
