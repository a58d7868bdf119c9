/*
 * Files colliders in a hashed grid of cubic cells and uses it to answer ray and sphere casts and
 * to find trigger contacts. Each registered collider has a slot in entries_; the cells, the
 * oversize list, the pending list and the list of colliders under a body all hold slot numbers.
 * Queries first sync pending colliders and those under bodies, then walk cells, with a per-query
 * stamp so that a collider filed in several cells is visited once. A step integrates bodies,
 * syncs, compares the new contact pairs with the previous ones, and then tells trigger and step
 * listeners.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/FrameHooks.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsStepListener.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/SceneObject.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("Physics");
  return log;
}

// A collider spanning more cells than this (a floor under the whole board) is
// tested by every query instead of being filed in each cell.
constexpr int64_t kMaxCellsPerCollider = 64;
constexpr int kCellLimit = 1 << 20;  // cell coordinates are clamped to +-this
// Ends a cast after this many cell steps even when its range would allow more.
constexpr int kMaxWalkSteps = 1 << 16;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float DistanceSquared(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

bool MeshOverlapsBox(const MeshCollider& mesh, const geom::Obb& box, const Aabb& boxBounds) {
  bool hit = false;
  mesh.WorldTree().ForEachNear(boxBounds, [&](const TriangleTree::Triangle& t) {
    // hit is overwritten for each triangle, so returning false at the first overlap has to end the
    // walk; a later miss would otherwise clear it.
    hit = geom::TriangleObbOverlap(t.a, t.b, t.c, box);
    return !hit;
  });
  return hit;
}

bool MeshOverlapsSphere(const MeshCollider& mesh, const glm::vec3& c, float r) {
  bool hit = false;
  mesh.WorldTree().ForEachNear(Aabb::Around(c, glm::vec3(r)), [&](const TriangleTree::Triangle& t) {
    hit = DistanceSquared(geom::ClosestPointOnTriangle(c, t.a, t.b, t.c), c) <= r * r;
    return !hit;
  });
  return hit;
}

// Mesh against mesh is approximated by their bounds.
bool Overlap(const Collider& a, const Collider& b) {
  // Cheap rejection before the exact tests. The mesh pair at the bottom relies on it, as it has no
  // test of its own.
  if (!a.WorldBounds().Overlaps(b.WorldBounds())) return false;
  using S = Collider::Shape;
  const S sa = a.GetShape(), sb = b.GetShape();
  if (sa == S::Box && sb == S::Box) {
    return geom::ObbOverlap(static_cast<const BoxCollider&>(a).WorldBox(), static_cast<const BoxCollider&>(b).WorldBox());
  }
  if (sa == S::Sphere && sb == S::Sphere) {
    const auto& x = static_cast<const SphereCollider&>(a);
    const auto& y = static_cast<const SphereCollider&>(b);
    // Squared distances avoid a square root: radii 1 and 0.5 touch at distance 1.5, where both
    // sides are 2.25.
    const float r = x.WorldRadius() + y.WorldRadius();
    return DistanceSquared(x.WorldCentre(), y.WorldCentre()) <= r * r;
  }
  if (sa == S::Sphere || sb == S::Sphere) {
    const auto& s = static_cast<const SphereCollider&>(sa == S::Sphere ? a : b);
    const Collider& other = sa == S::Sphere ? b : a;
    // Meshes are tested triangle by triangle near the sphere, which can stop at the first one in
    // reach instead of finding the closest.
    if (other.GetShape() == S::Mesh) {
      return MeshOverlapsSphere(static_cast<const MeshCollider&>(other), s.WorldCentre(), s.WorldRadius());
    }
    return DistanceSquared(other.ClosestPoint(s.WorldCentre()), s.WorldCentre()) <= s.WorldRadius() * s.WorldRadius();
  }
  if (sa == S::Mesh && sb == S::Box) {
    return MeshOverlapsBox(static_cast<const MeshCollider&>(a), static_cast<const BoxCollider&>(b).WorldBox(),
                           b.WorldBounds());
  }
  if (sa == S::Box && sb == S::Mesh) {
    return MeshOverlapsBox(static_cast<const MeshCollider&>(b), static_cast<const BoxCollider&>(a).WorldBox(),
                           a.WorldBounds());
  }
  return true;  // mesh and mesh: the bounds overlap
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  // Allocated once and never deleted, so the world can still be used by objects that unregister
  // while statics are being destroyed.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

void PhysicsWorld::InstallFrameHook() {
  FrameHooks::Get().AddFrameBegin([] { PhysicsWorld::Get().Step(Clock::Get().DeltaTime()); });
}

// ---------------------------------------------------------------------------
// Registration and the grid

void PhysicsWorld::Register(Collider* c) {
  // A slot of zero or more means already registered, which makes a second call harmless. Freed
  // slots are reused before entries_ grows, so slot numbers held in the other lists stay valid as
  // indices.
  if (c->slot_ >= 0) return;
  int slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<int>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  e = Entry{};
  e.collider = c;
  // Accept and DetectContacts pass over a pending entry, so the collider stays unseen until its
  // first sync has given it a place.
  e.pending = true;
  c->slot_ = slot;
  c->body_ = FindBody(c);
  if (c->body_) dynamic_.push_back(slot);
  pending_.push_back(slot);
}

void PhysicsWorld::Unregister(Collider* c) {
  if (c->slot_ < 0) return;
  const int slot = c->slot_;
  // Has to run before the entry is reset, because removal reads the cell range stored there. A
  // slot number left in pending_ needs no cleanup: FlushPending checks the entry's collider and
  // pending flag again.
  RemoveFromGrid(slot);
  if (auto it = std::find(dynamic_.begin(), dynamic_.end(), slot); it != dynamic_.end()) dynamic_.erase(it);
  // The collider's open contacts become End events that wait for the next DetectContacts.
  EndContactsOf(c);
  entries_[slot] = Entry{};
  freeSlots_.push_back(slot);
  c->slot_ = -1;
  c->body_ = nullptr;
}

void PhysicsWorld::Moved(Collider* c) {
  Entry& e = entries_[c->slot_];
  e.pending = false;
  const Aabb& b = c->WorldBounds();
  // Infinite or NaN bounds have no cell, so the collider leaves the grid and stays out until a
  // later call brings finite ones.
  if (!Finite(b.min) || !Finite(b.max)) {
    RemoveFromGrid(c->slot_);
    Log()->warn("collider on '{}' has no finite place; casts skip it", c->Object().Name());
    return;
  }
  const glm::ivec3 lo = CellOf(b.min), hi = CellOf(b.max);
  // With an unchanged cell range the cell lists already name this slot, so small moves skip the
  // refiling.
  if (e.inGrid && !e.oversize && lo == e.cellMin && hi == e.cellMax) return;
  // The old range must still be in cellMin and cellMax here, or the slot would be left behind in
  // its former cells.
  RemoveFromGrid(c->slot_);
  e.cellMin = lo;
  e.cellMax = hi;
  AddToGrid(c->slot_);
}

void PhysicsWorld::MarkPending(Collider* c) {
  if (c->slot_ < 0) return;
  Entry& e = entries_[c->slot_];
  // The flag keeps a collider that moves many times between queries down to one place in pending_.
  if (e.pending) return;
  e.pending = true;
  pending_.push_back(c->slot_);
}

void PhysicsWorld::AddToGrid(int slot) {
  Entry& e = entries_[slot];
  const glm::ivec3 span = e.cellMax - e.cellMin + glm::ivec3(1);
  const int64_t count = int64_t(span.x) * span.y * span.z;
  e.inGrid = true;
  const Aabb& b = e.collider->WorldBounds();
  // A span of 4 x 4 x 4 is 64 cells and is still filed; 5 x 4 x 4 is 80 and goes to the oversize
  // list. Oversize colliders stay out of gridBounds_, since queries visit them before looking at
  // the grid.
  if (count > kMaxCellsPerCollider) {
    e.oversize = true;
    oversize_.push_back(slot);
    return;
  }
  e.oversize = false;
  for (int x = e.cellMin.x; x <= e.cellMax.x; ++x)
    for (int y = e.cellMin.y; y <= e.cellMax.y; ++y)
      for (int z = e.cellMin.z; z <= e.cellMax.z; ++z) cells_[CellKey({x, y, z})].push_back(slot);
  if (!gridBoundsSet_) {
    gridBounds_ = b;
    gridBoundsSet_ = true;
  } else {
    gridBounds_.Encapsulate(b);
  }
}

void PhysicsWorld::RemoveFromGrid(int slot) {
  Entry& e = entries_[slot];
  if (!e.inGrid) return;
  e.inGrid = false;
  if (e.oversize) {
    if (auto it = std::find(oversize_.begin(), oversize_.end(), slot); it != oversize_.end()) oversize_.erase(it);
    e.oversize = false;
    return;
  }
  for (int x = e.cellMin.x; x <= e.cellMax.x; ++x)
    for (int y = e.cellMin.y; y <= e.cellMax.y; ++y)
      for (int z = e.cellMin.z; z <= e.cellMax.z; ++z) {
        auto it = cells_.find(CellKey({x, y, z}));
        if (it == cells_.end()) continue;
        auto& list = it->second;
        // Order within a cell has no meaning, so the last slot fills the gap and nothing is
        // shifted.
        if (auto at = std::find(list.begin(), list.end(), slot); at != list.end()) {
          *at = list.back();
          list.pop_back();
        }
        // Empty cells are dropped, so an empty map means that nothing is filed.
        if (list.empty()) cells_.erase(it);
      }
  // The bounds are not shrunk when single colliders leave; they start afresh once the grid is
  // empty. Bounds that are too large only make casts walk more empty cells.
  if (cells_.empty()) gridBoundsSet_ = false;
}

glm::ivec3 PhysicsWorld::CellOf(const glm::vec3& p) const {
  glm::ivec3 c;
  for (int i = 0; i < 3; ++i) {
    // Floor keeps cells equally wide across zero: with size 1, -0.5 falls in cell -1 and 0.5 in
    // cell 0, where truncation would put both in cell 0.
    const float f = std::floor(p[i] / cellSize_);
    // Clamped while still a float, because converting a float that is out of int range is
    // undefined.
    c[i] = static_cast<int>(std::clamp(f, float(-kCellLimit), float(kCellLimit)));
  }
  return c;
}

uint64_t PhysicsWorld::CellKey(const glm::ivec3& c) {
  // The offset makes negative coordinates non-negative before packing, 21 bits to an axis: -1
  // becomes 1048575 and 0 becomes 1048576.
  auto part = [](int v) { return uint64_t(uint32_t(v + kCellLimit) & 0x1FFFFFu); };
  return (part(c.x) << 42) | (part(c.y) << 21) | part(c.z);
}

void PhysicsWorld::SetCellSize(float size) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(size > 1e-3f) || !std::isfinite(size)) {
    Log()->warn("grid cell size {} refused", size);
    return;
  }
  cellSize_ = size;
  // Removal goes by the cell ranges stored in the entries, not by cellSize_, so it still finds the
  // old cells after the size has changed.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].collider) RemoveFromGrid(static_cast<int>(i));
  }
  SyncTransforms();
}

void PhysicsWorld::SyncTransforms() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (Collider* c = entries_[i].collider) c->SyncTransform();
  }
  pending_.clear();
}

void PhysicsWorld::FlushPending() {
  if (pending_.empty()) return;
  std::vector<int> slots;
  // Taking the list first means a collider marked during the loop lands in the fresh pending_ and
  // waits for the next flush.
  slots.swap(pending_);
  for (int slot : slots) {
    Entry& e = entries_[slot];
    if (e.collider && e.pending) e.collider->SyncTransform();
  }
}

void PhysicsWorld::SyncDynamic() {
  // Comes first because a body added or removed since the last call changes which slots dynamic_
  // should hold. Colliders without a body are not looked at here.
  RefreshBodies();
  for (size_t i = 0; i < dynamic_.size(); ++i) {
    if (Collider* c = entries_[dynamic_[i]].collider) c->SyncTransform();
  }
}

RigidBody* PhysicsWorld::FindBody(Collider* c) const {
  if (bodies_.empty()) return nullptr;
  // Starts at the collider's own object and climbs, so the nearest registered body wins; an
  // unregistered one is passed over and the climb goes on.
  for (SceneObject* o = &c->Object(); o; o = o->Parent()) {
    if (RigidBody* body = o->GetComponent<RigidBody>(); body && body->registered_) return body;
  }
  return nullptr;
}

void PhysicsWorld::Register(RigidBody* body) {
  if (body->registered_) return;
  body->registered_ = true;
  bodies_.push_back(body);
  // Colliders are matched to the body later, by RefreshBodies, so adding many bodies costs one
  // pass over the entries.
  bodiesChanged_ = true;
}

void PhysicsWorld::Unregister(RigidBody* body) {
  if (!body->registered_) return;
  body->registered_ = false;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
  // Clear at once: colliders must never point at a body that may be freed.
  for (Entry& e : entries_) {
    if (e.collider && e.collider->body_ == body) e.collider->body_ = nullptr;
  }
  // A collider that lost this body may sit under another one higher up; the next RefreshBodies
  // finds it.
  bodiesChanged_ = true;
}

void PhysicsWorld::RefreshBodies() {
  if (!bodiesChanged_) return;
  bodiesChanged_ = false;
  dynamic_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    Collider* c = entries_[i].collider;
    if (!c) continue;
    c->body_ = FindBody(c);
    if (c->body_) dynamic_.push_back(static_cast<int>(i));
  }
}

// ---------------------------------------------------------------------------
// Casts

uint32_t PhysicsWorld::NextStamp() {
  // Zero is kept as the stamp no query uses. When the counter wraps, all entries are cleared so
  // that an old stamp cannot pass for a current one.
  if (++stamp_ == 0) {
    for (Entry& e : entries_) e.stamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

bool PhysicsWorld::Accept(const Entry& e, const CastOptions& options) const {
  const Collider* c = e.collider;
  if (!c || e.pending) return false;
  if (options.triggers == TriggerQuery::Ignore && c->IsTrigger()) return false;
  const int layer = c->Object().Layer();
  // Shifting a 32-bit mask by a negative amount or by 32 or more is undefined, so such layers are
  // never hit.
  if (layer < 0 || layer >= 32) return false;
  return (options.layerMask >> layer) & 1u;
}

// Walks the grid cells the ray passes (and those within radius of them) in order,
// calling visit(entry, tCellExit) once per collider; visit returns true to stop.
template <class Visit>
void PhysicsWorld::VisitAlong(const glm::vec3& o, const glm::vec3& d, float maxDistance, float radius,
                              Visit&& visit) {
  const uint32_t stamp = NextStamp();
  for (size_t i = 0; i < oversize_.size(); ++i) {
    Entry& e = entries_[oversize_[i]];
    e.stamp = stamp;
    if (visit(e, 0.0f)) return;
  }
  if (!gridBoundsSet_) return;
  float tMin = 0, tMax = 0;
  // Grown by the radius so that a sphere passing beside the outermost colliders still enters; the
  // small extra gives flat bounds some thickness.
  const Aabb bounds = gridBounds_.Grown(radius + 1e-4f);
  if (!geom::ClipRayAabb(o, d, bounds.min, bounds.max, maxDistance, tMin, tMax)) return;
  const glm::vec3 start = o + d * tMin;
  glm::ivec3 cell = CellOf(start);
  glm::ivec3 step;
  glm::vec3 tNext, tDelta;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      step[i] = 0;
      // A ray that does not move along this axis never reaches its next boundary, and infinity
      // keeps the axis from being chosen below.
      tNext[i] = std::numeric_limits<float>::infinity();
      tDelta[i] = std::numeric_limits<float>::infinity();
      continue;
    }
    step[i] = d[i] > 0 ? 1 : -1;
    // Going up, the next boundary is the cell's far side; going down, it is the near side. With
    // cell size 2 and start 3 the cell is 1: direction +1 meets 4 and direction -1 meets 2, both
    // one unit on. tMin is added because distances count from the ray's origin, not from the
    // clipped start.
    const float boundary = (cell[i] + (step[i] > 0 ? 1 : 0)) * cellSize_;
    tNext[i] = tMin + (boundary - start[i]) / d[i];
    tDelta[i] = cellSize_ / std::abs(d[i]);
  }
  // Rounded up to whole cells: radius 1.5 with cell size 1 gives 2, so each step looks at a block
  // of 5 x 5 x 5 cells.
  const int reach = radius > 0 ? static_cast<int>(std::ceil(radius / cellSize_)) : 0;
  for (int walked = 0; walked < kMaxWalkSteps; ++walked) {
    const float tExit = std::min({tNext.x, tNext.y, tNext.z});
    for (int x = -reach; x <= reach; ++x)
      for (int y = -reach; y <= reach; ++y)
        for (int z = -reach; z <= reach; ++z) {
          auto it = cells_.find(CellKey(cell + glm::ivec3(x, y, z)));
          if (it == cells_.end()) continue;
          for (int slot : it->second) {
            Entry& e = entries_[slot];
            if (e.stamp == stamp) continue;
            e.stamp = stamp;
            if (visit(e, tExit)) return;
          }
        }
    if (tExit > tMax) return;
    // Crosses whichever boundary comes first; ties go to x, then y.
    const int axis = tNext.x <= tNext.y && tNext.x <= tNext.z ? 0 : (tNext.y <= tNext.z ? 1 : 2);
    cell[axis] += step[axis];
    tNext[axis] += tDelta[axis];
    if (visit.Done(tExit)) return;
  }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, CastHit& hit,
                           const CastOptions& options) {
  lastCandidates_ = 0;
  const float len = glm::length(direction);
  // The negated comparisons also turn away NaN lengths and distances.
  if (!(len > 1e-8f) || !(maxDistance >= 0.0f) || !Finite(origin) || !Finite(direction)) return false;
  // Distances are in world units whatever the length passed in: direction (0, 0, 2) with
  // maxDistance 5 reaches 5 units, not 10.
  const glm::vec3 d = direction / len;
  FlushPending();
  SyncDynamic();
  CastHit best;
  best.distance = maxDistance;
  bool found = false;
  struct {
    PhysicsWorld* world;
    const glm::vec3& o;
    const glm::vec3& d;
    const CastOptions& options;
    CastHit& best;
    bool& found;
    bool operator()(Entry& e, float) {
      if (!world->Accept(e, options)) return false;
      ++world->lastCandidates_;
      CastHit h;
      // best.distance is the range for each further collider, so the ray shortens as hits are
      // found. The !found part lets a first hit lie exactly at maxDistance; of equal later hits
      // the first is kept.
      if (e.collider->Raycast(o, d, best.distance, h) && (!found || h.distance < best.distance)) {
        best = h;
        found = true;
      }
      return false;
    }
    // A hit nearer than the cell just left cannot be beaten by a later cell.
    bool Done(float tCellExit) const { return found && best.distance <= tCellExit; }
  } visit{this, origin, d, options, best, found};
  VisitAlong(origin, d, maxDistance, 0.0f, visit);
  // The caller's hit is left as it was on a miss.
  if (found) hit = best;
  return found;
}

int PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                             CastHit* hits, int capacity, const CastOptions& options) {
  lastCandidates_ = 0;
  const float len = glm::length(direction);
  if (!hits || capacity <= 0 || !(len > 1e-8f) || !(maxDistance >= 0.0f) || !(radius >= 0.0f) ||
      !std::isfinite(radius) || !Finite(origin) || !Finite(direction)) {
    return 0;
  }
  const glm::vec3 d = direction / len;
  FlushPending();
  SyncDynamic();
  scratch_.clear();
  struct {
    PhysicsWorld* world;
    const glm::vec3& o;
    const glm::vec3& d;
    float r, maxDistance;
    const CastOptions& options;
    bool operator()(Entry& e, float) {
      if (!world->Accept(e, options)) return false;
      ++world->lastCandidates_;
      CastHit h;
      if (e.collider->SphereCast(o, r, d, maxDistance, h)) world->scratch_.push_back(h);
      return false;
    }
    // All colliders along the path are wanted, so no hit ends the walk early.
    bool Done(float) const { return false; }
  } visit{this, origin, d, radius, maxDistance, options};
  VisitAlong(origin, d, maxDistance, radius, visit);
  std::sort(scratch_.begin(), scratch_.end(), [](const CastHit& a, const CastHit& b) {
    // Equal distances are common, as every collider touched at the start reports 0; the id gives
    // them a fixed order.
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->ColliderId() < b.collider->ColliderId();
  });
  // Cut only after sorting, so a small capacity keeps the nearest hits.
  const int count = std::min(capacity, static_cast<int>(scratch_.size()));
  std::copy(scratch_.begin(), scratch_.begin() + count, hits);
  return count;
}

// ---------------------------------------------------------------------------
// Stepping and trigger contacts

template <class Visit>
void PhysicsWorld::VisitNear(const Aabb& box, Visit&& visit) {
  const uint32_t stamp = NextStamp();
  for (size_t i = 0; i < oversize_.size(); ++i) {
    Entry& e = entries_[oversize_[i]];
    e.stamp = stamp;
    visit(e);
  }
  // Unlike the cast walk, this covers the whole block of cells under the box. A visited collider
  // shares a cell with it but need not overlap it, so the visitor tests that itself.
  const glm::ivec3 lo = CellOf(box.min), hi = CellOf(box.max);
  for (int x = lo.x; x <= hi.x; ++x)
    for (int y = lo.y; y <= hi.y; ++y)
      for (int z = lo.z; z <= hi.z; ++z) {
        auto it = cells_.find(CellKey({x, y, z}));
        if (it == cells_.end()) continue;
        for (int slot : it->second) {
          Entry& e = entries_[slot];
          if (e.stamp == stamp) continue;
          e.stamp = stamp;
          visit(e);
        }
      }
}

void PhysicsWorld::Step(double dtIn) {
  // A time that is not finite counts as 0, and negative or long frames are clamped to between 0
  // and kMaxStep.
  const float dt = static_cast<float>(std::clamp(std::isfinite(dtIn) ? dtIn : 0.0, 0.0, kMaxStep));
  FlushPending();
  RefreshBodies();
  // A body's callbacks may add or remove bodies; integrate a copy.
  std::vector<RigidBody*> bodies = bodies_;
  for (RigidBody* body : bodies) {
    if (body->registered_) body->Integrate(dt, gravity_);
  }
  // Contacts must be sought where the bodies are now, so their colliders are synced between
  // integrating and detecting.
  SyncDynamic();
  DetectContacts();
  // A listener may leave (or bring others) while told; walk a copy, skip the gone.
  const std::vector<PhysicsStepListener*> listeners = stepListeners_;
  for (PhysicsStepListener* listener : listeners) {
    if (std::find(stepListeners_.begin(), stepListeners_.end(), listener) != stepListeners_.end()) {
      listener->OnPhysicsStep();
    }
  }
}

void PhysicsWorld::AddStepListener(PhysicsStepListener* listener) {
  // Null and repeated listeners are ignored. The world keeps a plain pointer and does not own the
  // listener.
  if (listener && std::find(stepListeners_.begin(), stepListeners_.end(), listener) == stepListeners_.end()) {
    stepListeners_.push_back(listener);
  }
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener* listener) {
  stepListeners_.erase(std::remove(stepListeners_.begin(), stepListeners_.end(), listener), stepListeners_.end());
}

void PhysicsWorld::DetectContacts() {
  found_.clear();
  // Only colliders under a body start a search, so two colliders without bodies never make a
  // contact, even if both are triggers.
  for (int slot : dynamic_) {
    Collider* mover = entries_[slot].collider;
    if (!mover || entries_[slot].pending) continue;
    VisitNear(mover->WorldBounds(), [&](Entry& e) {
      Collider* other = e.collider;
      if (!other || other == mover || e.pending) return;
      if (!mover->IsTrigger() && !other->IsTrigger()) return;
      // Parts of one body do not report each other.
      if (other->body_ && other->body_ == mover->body_) return;
      if (!Overlap(*mover, *other)) return;
      Contact c;
      // Two movers find each other from both sides. Putting the lower id first makes both records
      // equal, so the unique pass below leaves one.
      const bool moverFirst = mover->ColliderId() < other->ColliderId();
      c.a = moverFirst ? mover->ColliderId() : other->ColliderId();
      c.b = moverFirst ? other->ColliderId() : mover->ColliderId();
      c.ca = (moverFirst ? mover : other)->weak_from_this();
      c.cb = (moverFirst ? other : mover)->weak_from_this();
      found_.push_back(std::move(c));
    });
  }
  auto less = [](const Contact& x, const Contact& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
  std::sort(found_.begin(), found_.end(), less);
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const Contact& x, const Contact& y) { return x.a == y.a && x.b == y.b; }),
               found_.end());

  events_.clear();
  // Ends queued by unregistered colliders go out ahead of this step's own events.
  events_.swap(pendingEnds_);
  size_t i = 0, j = 0;
  // Merges two lists sorted by the same rule. With contacts (1,2), (3,4) and found (1,2), (2,5),
  // the events are Stay for (1,2), Begin for (2,5) and End for (3,4).
  while (i < contacts_.size() || j < found_.size()) {
    if (j >= found_.size() || (i < contacts_.size() && less(contacts_[i], found_[j]))) {
      events_.push_back({Phase::End, contacts_[i].ca, contacts_[i].cb});
      ++i;
    } else if (i >= contacts_.size() || less(found_[j], contacts_[i])) {
      events_.push_back({Phase::Begin, found_[j].ca, found_[j].cb});
      ++j;
    } else {
      events_.push_back({Phase::Stay, found_[j].ca, found_[j].cb});
      ++i;
      ++j;
    }
  }
  // Done before any handler runs, so a collider unregistered by a handler is looked up among the
  // current contacts and gets its End next step.
  contacts_.swap(found_);
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) Deliver(e);
}

void PhysicsWorld::EndContactsOf(const Collider* c) {
  const uint64_t id = c->ColliderId();
  // remove_if keeps the order of what remains, which the merge in DetectContacts needs.
  auto it = std::remove_if(contacts_.begin(), contacts_.end(), [&](const Contact& k) {
    if (k.a != id && k.b != id) return false;
    pendingEnds_.push_back({Phase::End, k.ca, k.cb});
    return true;
  });
  contacts_.erase(it, contacts_.end());
}

void PhysicsWorld::Deliver(const Event& e) {
  // The locked pointers keep both colliders in memory until all handlers have returned, even if
  // one of them destroys a collider.
  auto a = std::static_pointer_cast<Collider>(e.a.lock());
  auto b = std::static_pointer_cast<Collider>(e.b.lock());
  // A destroyed collider neither hears nor is reported.
  if (!a || !b || a->IsDestroyed() || b->IsDestroyed()) return;
  auto notify = [&](Collider& self, Collider& other) {
    // Listeners are gathered before any is called, since a handler may change the component list
    // being walked.
    std::vector<std::shared_ptr<Component>> listeners;
    auto gather = [&](SceneObject& object) {
      for (const auto& component : object.Components()) {
        if (!component->IsDestroyed() && dynamic_cast<TriggerListener*>(component.get())) listeners.push_back(component);
      }
    };
    gather(self.Object());
    // The body's object hears its child colliders' contacts as well; the comparison keeps it from
    // being told twice when the collider sits on that same object.
    if (RigidBody* body = self.AttachedBody(); body && &body->Object() != &self.Object()) gather(body->Object());
    for (const auto& component : listeners) {
      // Checked again for each listener because an earlier handler may have destroyed it or the
      // other collider.
      if (component->IsDestroyed() || other.IsDestroyed()) continue;
      auto* listener = dynamic_cast<TriggerListener*>(component.get());
      try {
        switch (e.phase) {
          case Phase::Begin: listener->OnTriggerBegin(other); break;
          case Phase::Stay: listener->OnTriggerStay(other); break;
          case Phase::End: listener->OnTriggerEnd(other); break;
        }
      } catch (const std::exception& ex) {
        Log()->error("trigger handler on '{}' threw: {}", self.Object().Name(), ex.what());
      }
    }
  };
  notify(*a, *b);
  // The second side is not told when a handler on the first side destroyed either collider.
  if (!a->IsDestroyed() && !b->IsDestroyed()) notify(*b, *a);
}

}  // namespace eng
