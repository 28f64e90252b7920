#pragma once

#include <glm/vec3.hpp>

#include <optional>

#include "Composition/IComp.h"

// A reverb zone placed at its object: full reverb within the minimum distance, none beyond the maximum.
class Reverberator : public IComp {
 public:
  Reverberator() = default;
  // Leaves the audio manager, which releases the zone.
  ~Reverberator() override;
  Reverberator(const Reverberator&) = delete;
  Reverberator& operator=(const Reverberator&) = delete;

  // Registers the zone with the audio manager.
  void Initialize() override;
  // Reads "Min dist" and "Max dist"; missing keys keep their values.
  void FromJson(nlohmann::json& value) override;
  // Writes "Min dist" and "Max dist".
  void ToJson(nlohmann::json& value) override;

  // Where the zone is this frame; none until it has been placed.
  std::optional<glm::vec3> GetPosition() const { return m_position; }
  // Moves the zone to its object's position (the audio step applies it).
  void SetPosition(const glm::vec3& position) { m_position = position; }

  float m_minDistance = 10.0f;     // full reverb within this distance of the listener
  float m_maxDistance = 10000.0f;  // no reverb beyond it

 private:
  std::optional<glm::vec3> m_position;
};
