#pragma once
// The base of every collider component. A collider takes part in casts and
// trigger contacts while its component is active. Its place in the world is read
// from its transform when it is activated (at the next step or cast, so an object
// may be positioned in the frame it is created), on SyncTransform(), and every
// step when it belongs to a RigidBody; anything else that moves must either carry
// a (kinematic) RigidBody or call SyncTransform() after moving.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace eng {

class RigidBody;

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Mesh };

  Collider();
  virtual Shape GetShape() const = 0;

  // A trigger reports contacts but never blocks anything; casts see it unless
  // told to ignore triggers.
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger) { trigger_ = trigger; }

  // Re-reads the transform now and updates the broad phase.
  void SyncTransform();
  // World-space bounds as of the last sync.
  const Aabb& WorldBounds() const { return bounds_; }
  // The body this collider moves with (on its object or an ancestor), if any.
  RigidBody* AttachedBody() const { return body_; }
  // Unique for the life of the process; contact pairs are keyed by it.
  uint64_t ColliderId() const { return id_; }
  bool IsRegistered() const { return slot_ >= 0; }

  // Narrow-phase queries in world space against the last synced shape. The
  // direction is a unit vector. A ray that starts inside a solid box or sphere
  // does not hit it; a sphere that starts touching reports distance 0.
  virtual bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                       CastHit& hit) const = 0;
  virtual bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                          CastHit& hit) const = 0;
  virtual glm::vec3 ClosestPoint(const glm::vec3& point) const = 0;

 protected:
  void OnActivated() final;
  void OnDeactivated() final;
  void OnDestroyed() final;

  // Recomputes the world shape and bounds_ from the object's matrix.
  virtual void UpdateWorldShape(const glm::mat4& localToWorld) = 0;
  // A shape parameter changed: the world shape is refreshed at the next step or cast.
  void ShapeChanged();

  Aabb bounds_;

 private:
  friend class PhysicsWorld;
  bool trigger_ = false;
  int slot_ = -1;
  uint64_t id_;
  RigidBody* body_ = nullptr;
};

}  // namespace eng
