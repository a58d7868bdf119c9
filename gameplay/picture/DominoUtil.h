#pragma once
// Spline helpers over 3D points for the scene model's node paths: uniform
// Catmull-Rom through control points, the same through every given point, and
// de Casteljau's Bezier. Too few points are refused with a log line (none).
#include <optional>
#include <vector>

#include <glm/glm.hpp>

class DominoUtil {
 public:
  // n >= 4 points make n - 3 sections, t in 0..1 across them; the curve runs
  // from points[1] to points[n - 2].
  static std::optional<glm::vec3> Interp3D(const std::vector<glm::vec3>& points, float t);
  // Repeats the first and last point, so the curve runs through every point (n >= 2).
  static std::optional<glm::vec3> EasyInterp3D(const std::vector<glm::vec3>& points, float t);
  // Any number of points but none; one point is the curve itself.
  static std::optional<glm::vec3> Bezier(float t, const std::vector<glm::vec3>& points);
};
