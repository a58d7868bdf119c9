#pragma once
// The physics world: every active collider and rigid body, a uniform grid that
// keeps casts over a large board cheap, ray and sphere casts, and the per-step
// body integration and trigger contacts. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Collider;
class Component;
class PhysicsStepListener;
class RigidBody;

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  // Nearest hit along the ray; direction need not be unit length (a zero one
  // hits nothing).
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, CastHit& hit,
               const CastOptions& options = {});
  // Every collider the moving sphere meets within maxDistance, nearest first,
  // written into hits[0..capacity); returns how many were written. Never writes
  // past capacity and allocates nothing once warm.
  int SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                 CastHit* hits, int capacity, const CastOptions& options = {});
  template <size_t N>
  int SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                 std::array<CastHit, N>& hits, const CastOptions& options = {}) {
    return SphereCast(origin, radius, direction, maxDistance, hits.data(), static_cast<int>(N), options);
  }

  // One step: integrates bodies, re-reads moving colliders, reports trigger
  // contacts. dt is clamped to [0, kMaxStep] so a stalled frame does not fling bodies.
  void Step(double dt);
  static constexpr double kMaxStep = 0.1;
  // Told at the end of every step, in the order added; each listener once.
  void AddStepListener(PhysicsStepListener* listener);
  void RemoveStepListener(PhysicsStepListener* listener);
  // Steps once per frame with the clock's (scaled) frame time, as a frame-begin
  // hook; install it after the input hook so tools moved by gestures are seen.
  void InstallFrameHook();

  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& g) { gravity_ = g; }
  float CellSize() const { return cellSize_; }
  // Re-files every collider; best done before the board is built.
  void SetCellSize(float size);
  // Re-reads every collider's transform (after moving a whole board, say).
  void SyncTransforms();

  size_t ColliderCount() const { return entries_.size() - freeSlots_.size(); }
  size_t BodyCount() const { return bodies_.size(); }
  size_t ContactCount() const { return contacts_.size(); }
  // Colliders the last cast tested one by one (shows the grid at work).
  size_t LastCandidateCount() const { return lastCandidates_; }

  // Called by colliders and bodies.
  void Register(Collider* collider);
  void Unregister(Collider* collider);
  void Moved(Collider* collider);
  void MarkPending(Collider* collider);
  void Register(RigidBody* body);
  void Unregister(RigidBody* body);

 private:
  PhysicsWorld() = default;

  struct Entry {
    Collider* collider = nullptr;
    glm::ivec3 cellMin{0}, cellMax{-1};
    bool inGrid = false;
    bool oversize = false;
    bool pending = false;
    uint32_t stamp = 0;
  };
  struct Contact {
    uint64_t a = 0, b = 0;  // collider ids, a < b
    std::weak_ptr<Component> ca, cb;
  };
  enum class Phase { Begin, Stay, End };
  struct Event {
    Phase phase;
    std::weak_ptr<Component> a, b;
  };

  void FlushPending();
  void SyncDynamic();
  void RefreshBodies();
  RigidBody* FindBody(Collider* collider) const;
  void RemoveFromGrid(int slot);
  void AddToGrid(int slot);
  uint32_t NextStamp();
  bool Accept(const Entry& e, const CastOptions& options) const;
  template <class Visit>
  void VisitAlong(const glm::vec3& o, const glm::vec3& d, float maxDistance, float radius, Visit&& visit);
  template <class Visit>
  void VisitNear(const Aabb& box, Visit&& visit);
  void DetectContacts();
  void Deliver(const Event& e);
  void EndContactsOf(const Collider* collider);
  glm::ivec3 CellOf(const glm::vec3& p) const;
  static uint64_t CellKey(const glm::ivec3& c);

  std::vector<Entry> entries_;
  std::vector<int> freeSlots_;
  std::vector<int> pending_;
  std::vector<int> dynamic_;  // slots of colliders that move with a body
  std::vector<int> oversize_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
  Aabb gridBounds_{};
  bool gridBoundsSet_ = false;
  std::vector<RigidBody*> bodies_;
  bool bodiesChanged_ = false;
  std::vector<PhysicsStepListener*> stepListeners_;
  std::vector<Contact> contacts_;
  std::vector<Contact> found_;
  std::vector<Event> events_;
  std::vector<Event> pendingEnds_;  // contacts cut by a collider leaving
  std::vector<CastHit> scratch_;
  uint32_t stamp_ = 0;
  size_t lastCandidates_ = 0;
  float cellSize_ = 2.0f;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace eng
