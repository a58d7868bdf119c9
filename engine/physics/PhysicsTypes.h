#pragma once
// Plain records shared by the physics queries.
#include <cstdint>

#include <glm/glm.hpp>

namespace eng {

class Collider;

// What a cast reports for one collider it met.
struct CastHit {
  glm::vec3 point{0.0f};   // on the collider's surface
  glm::vec3 normal{0.0f};  // surface normal at point, facing the caster
  float distance = 0.0f;   // along the cast; 0 when the cast started inside or touching
  Collider* collider = nullptr;
};

// Whether casts see trigger colliders. Tiles are triggers for the iron and still
// have to be found by the tweezer's cast, so the default is to hit them.
enum class TriggerQuery { Collide, Ignore };

struct CastOptions {
  uint32_t layerMask = 0xFFFFFFFFu;
  TriggerQuery triggers = TriggerQuery::Collide;
};

// An axis-aligned box in world space.
struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  static Aabb Around(const glm::vec3& centre, const glm::vec3& half) { return {centre - half, centre + half}; }
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  Aabb Grown(float by) const { return {min - glm::vec3(by), max + glm::vec3(by)}; }
  void Encapsulate(const Aabb& o) {
    min = glm::min(min, o.min);
    max = glm::max(max, o.max);
  }
};

}  // namespace eng
