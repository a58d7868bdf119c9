/*
 * Joins a scene object to its Transform, which holds the hierarchy, and to the World, which owns
 * the object and is told of changes to roots, activity and components. Parent and child lookups go
 * through the Transform and turn the result back into an object. Activity is cached in each object
 * and passed down the tree when its own flag or its parent changes.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/World.h"

namespace eng {
namespace {
uint64_t NextId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  auto object = std::allocate_shared<SceneObject>(ChunkAllocator<SceneObject>(), std::move(name));
  SceneObject* raw = object.get();
  World::Get().Register(std::move(object));
  if (parent) raw->SetParent(parent, false);
  return raw;
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)), id_(NextId()), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
  Transform* parent = transform_.Parent();
  // Relies on the parent's cached value being current, so the new value is stored before the
  // children are visited. An unchanged result ends the walk: switching on a child under an
  // inactive parent still gives false, and nothing is notified.
  bool now = activeSelf_ && (!parent || parent->Object().ActiveInHierarchy());
  if (now == activeInHierarchy_ || destroyed_) return;
  activeInHierarchy_ = now;
  World::Get().NotifyHierarchyActive(this, now);
  // Walks a copy, because a callback that adds or moves children would change the live list during
  // the loop.
  for (Transform* child : std::vector<Transform*>(transform_.Children())) child->Object().RefreshActiveInHierarchy();
}

void SceneObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* child : transform_.Children()) child->Object().SetLayerRecursively(layer);
}

SceneObject* SceneObject::Parent() const {
  Transform* p = transform_.Parent();
  return p ? &p->Object() : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  transform_.SetParent(parent ? &parent->GetTransform() : nullptr, keepWorld);
}

void SceneObject::OnParentChanged(bool wasRoot) {
  bool isRoot = transform_.Parent() == nullptr;
  if (wasRoot && !isRoot) World::Get().RemoveRoot(this);
  if (!wasRoot && isRoot) World::Get().AddRoot(this);
  RefreshActiveInHierarchy();
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  Transform* t = transform_.Find(path);
  return t ? &t->Object() : nullptr;
}

SceneObject* SceneObject::Child(size_t index) const {
  Transform* t = transform_.Child(index);
  return t ? &t->Object() : nullptr;
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
  Component* raw = component.get();
  // Set before the World hears of the component, so that activation can already reach the owning
  // object.
  raw->object_ = this;
  // Grown a little at a time: most objects keep two to six components, and a
  // board has a hundred thousand objects, where doubling to eight wastes three.
  if (components_.size() == components_.capacity()) {
    // Capacity goes 1, 2, 3, 4, 6, 9: one more up to four, then half as much again.
    const size_t n = components_.size();
    components_.reserve(n < 4 ? n + 1 : n + n / 2);
  }
  components_.push_back(std::move(component));
  World::Get().AddComponentSlot(raw);
  if (activeInHierarchy_) World::Get().ActivateComponent(raw);
}

void SceneObject::RemoveComponent(Component* component) {
  if (!component || component->destroyed_) return;
  for (auto& c : components_) {
    if (c.get() == component) {
      // Only queued: the entry in components_ stays for now, and the World's list shares
      // ownership. A component of another object matches nothing and is ignored.
      World::Get().endOfFrameRemove_.push_back(c);
      return;
    }
  }
}

void Destroy(SceneObject* object, double delaySeconds) {
  if (!object || object->destroyed_) return;
  if (delaySeconds < 0) {
    DestroyImmediate(object);
    return;
  }
  World::Get().QueueDestroy(object, delaySeconds);
}

void DestroyImmediate(SceneObject* object) {
  if (!object || object->destroyed_) return;
  World::Get().DestroyNow(object);
}

}  // namespace eng
