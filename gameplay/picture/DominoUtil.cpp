/*
 * Evaluates smooth curves through or near a list of 3D points at one parameter t. EasyInterp3D
 * pads its list and passes it to Interp3D, which does the spline work; Bezier stands alone. The
 * functions keep no state but the logger, and each checks its input before computing.
 */
#include "gameplay/picture/DominoUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("DominoUtil");
  return log;
}

bool UsableTime(float t, const char* who) {
  if (std::isfinite(t)) return true;
  Log()->error("{}: t is not a number", who);
  return false;
}

}  // namespace

std::optional<glm::vec3> DominoUtil::Interp3D(const std::vector<glm::vec3>& points, float t) {
  const int n = static_cast<int>(points.size());
  if (n < 4) {
    Log()->error("Interp3D needs at least 4 points, got {}", n);
    return std::nullopt;
  }
  if (!UsableTime(t, "Interp3D")) return std::nullopt;
  // With 5 points and t = 0.75 there are 2 sections, scaled is 1.5, i is 1 and u is 0.5: halfway
  // from points[2] to points[3]. At t = 1 the clamp keeps i at 1 and u becomes 1, the end of the
  // last section.
  const int sections = n - 3;
  const float scaled = t * static_cast<float>(sections);
  // Below 0 the first section is extended rather than reading before the list.
  const int i = std::clamp(static_cast<int>(std::floor(scaled)), 0, n - 4);
  const float u = scaled - static_cast<float>(i);
  const glm::vec3& a = points[i];
  const glm::vec3& b = points[i + 1];
  const glm::vec3& c = points[i + 2];
  const glm::vec3& d = points[i + 3];
  // u = 0 leaves b and u = 1 leaves c, so neighbouring sections meet.
  return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (u * u * u) + (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) +
                 (-a + c) * u + 2.0f * b);
}

std::optional<glm::vec3> DominoUtil::EasyInterp3D(const std::vector<glm::vec3>& points, float t) {
  if (points.size() < 2) {
    Log()->error("EasyInterp3D needs at least 2 points, got {}", points.size());
    return std::nullopt;
  }
  std::vector<glm::vec3> padded;
  padded.reserve(points.size() + 2);
  padded.push_back(points.front());
  padded.insert(padded.end(), points.begin(), points.end());
  padded.push_back(points.back());
  return Interp3D(padded, t);
}

std::optional<glm::vec3> DominoUtil::Bezier(float t, const std::vector<glm::vec3>& points) {
  if (points.empty()) {
    Log()->error("Bezier needs at least 1 point");
    return std::nullopt;
  }
  if (!UsableTime(t, "Bezier")) return std::nullopt;
  std::vector<glm::vec3> level = points;
  while (level.size() > 1) {
    // Working in place is sound because level[i + 1] is read before it is overwritten. Values 0,
    // 2, 4 at t = 0.5 become 1, 3 and then 2.
    for (size_t i = 0; i + 1 < level.size(); ++i) level[i] = (1.0f - t) * level[i] + t * level[i + 1];
    level.pop_back();
  }
  return level.front();
}
