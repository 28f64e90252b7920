#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

// An easing curve from [0, 1] onto [0, 1]; an empty one means the identity.
using Easing = std::function<float(float)>;

// The value between a and b at time t of duration, through the easing. t within 1e-5 of the duration
// gives b exactly, and so does a zero duration. t outside [0, duration] (or NaN) is a fatal check.
float Lerp(float a, float b, float t, float duration, Easing easing = {});

// As Lerp for 3-vectors, without the snapping near the end; the easing is called once.
glm::vec3 LerpVec3(const glm::vec3& a, const glm::vec3& b, float t, float duration, Easing easing = {});

// x * x.
float EaseInQuad(float x);
// 1 - (1 - x)^2.
float EaseOutQuad(float x);
// Quadratic in, then quadratic out, meeting at (0.5, 0.5).
float EaseInOutQuad(float x);

// The point at time t of duration on the Bezier curve of the control points (Bernstein form); no points
// give (0, 0, 0). t outside [0, duration] (or NaN) is a fatal check; a zero duration gives the last point.
glm::vec3 BezierPoint(const std::vector<glm::vec3>& points, float t, float duration);
