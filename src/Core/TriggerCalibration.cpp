/*
 * Keeps one rest value per pad and trigger, fixed at the pad's first reading, and rescales that
 * reading and later ones in place.
 */
#include "Core/TriggerCalibration.h"

#include <algorithm>

namespace {
constexpr PadAxis kTriggers[] = {PadAxis::LeftTrigger, PadAxis::RightTrigger};
}  // namespace

void TriggerCalibration::Apply(int pad, std::vector<float>& axes) {
  if (pad < 0 || pad >= kPadCount) return;
  PadRest& state = m_pads[static_cast<size_t>(pad)];
  for (size_t trigger = 0; trigger < 2; ++trigger) {
    const size_t axis = static_cast<size_t>(kTriggers[trigger]);
    if (axis >= axes.size()) continue;
    float& rest = state.rest[trigger];
    if (!state.measured) rest = axes[axis] <= kHighestRest ? std::max(axes[axis], -1.0f) : -1.0f;
    // With rest 0, readings 0, 0.5 and 1 become -1, 0 and 1; the clamp holds readings below rest
    // at -1.
    if (rest > -1.0f) axes[axis] = std::clamp(-1.0f + 2.0f * (axes[axis] - rest) / (1.0f - rest), -1.0f, 1.0f);
  }
  state.measured = true;
}

void TriggerCalibration::Forget(int pad) {
  if (pad >= 0 && pad < kPadCount) m_pads[static_cast<size_t>(pad)] = PadRest{};
}
