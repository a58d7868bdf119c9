/*
 * Connects a collider to PhysicsWorld: activation registers it, deactivation and destruction
 * unregister it. A negative slot_ means it is not registered, and moves and shape changes are then
 * not reported.
 */
#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace eng {
namespace {
std::atomic<uint64_t> nextColliderId{1};
}

// Counting starts at 1 and is atomic, so colliders built on different threads still get different
// ids.
Collider::Collider() : id_(nextColliderId++) {}

void Collider::SyncTransform() {
  // Runs before Moved, so the bounds are current when the world is told.
  UpdateWorldShape(GetTransform().LocalToWorld());
  if (slot_ >= 0) PhysicsWorld::Get().Moved(this);
}

// Deferred like activation, so setting a size before placing the object works.
void Collider::ShapeChanged() {
  if (slot_ >= 0) PhysicsWorld::Get().MarkPending(this);
}

void Collider::OnActivated() { PhysicsWorld::Get().Register(this); }
void Collider::OnDeactivated() { PhysicsWorld::Get().Unregister(this); }
void Collider::OnDestroyed() { PhysicsWorld::Get().Unregister(this); }

}  // namespace eng
