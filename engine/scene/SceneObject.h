#pragma once
// A scene object: a named node of the scene with a transform and components.
// Objects are owned by the World; hold a std::weak_ptr (Weak()) to keep a handle
// that reads empty once the object is destroyed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/ChunkAllocator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {

class SceneObject;
void Destroy(SceneObject* object, double delaySeconds = 0);
void DestroyImmediate(SceneObject* object);

// The T inside a component, or null: dynamic_cast once per component class,
// then the remembered offset. Every object of one most-derived class has the
// same layout, so the offset from its Component part to its T part is fixed.
// A failed dynamic_cast walks the whole class tree, and a big board asks its
// pieces for their parts hundreds of thousands of times.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    struct Known {
      const std::type_info* type;
      std::ptrdiff_t offset;  // kNotA: the class holds no T
    };
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    // Per thread, though only the main thread touches scene objects.
    thread_local std::vector<Known> known;  // by type address
    const std::type_info* type = &typeid(*c);
    auto it = std::lower_bound(known.begin(), known.end(), type,
                               [](const Known& k, const std::type_info* t) { return k.type < t; });
    if (it == known.end() || it->type != type) {
      T* t = dynamic_cast<T*>(c);
      const std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
      known.insert(it, Known{type, offset});
      return t;
    }
    if (it->offset == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->offset);
  }
}

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  // A new active object at the origin, under parent when given.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);

  explicit SceneObject(std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  uint64_t InstanceId() const { return id_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    transform_.TellWatchers();  // what is drawn of it may change
  }
  void SetLayerRecursively(int layer);

  SceneObject* Parent() const;
  void SetParent(SceneObject* parent, bool keepWorld = true);
  SceneObject* FindChild(std::string_view path) const;
  size_t ChildCount() const { return transform_.ChildCount(); }
  SceneObject* Child(size_t index) const;

  // Survives World::LoadScene (applies to a root object and its children).
  void KeepAcrossScenes() { keepAcrossScenes_ = true; }
  bool IsKeptAcrossScenes() const { return keepAcrossScenes_; }
  bool IsDestroyed() const { return destroyed_; }
  std::weak_ptr<SceneObject> Weak() { return weak_from_this(); }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    // Pooled: a board adds hundreds of thousands, one malloc each otherwise.
    auto component = std::allocate_shared<T>(ChunkAllocator<T>(), std::forward<Args>(args)...);
    T* raw = component.get();
    component->idlePasses_ |= Component::IdlePassesOf<T>();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::shared_ptr<T> GetComponentShared() const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = ComponentAs<T>(c.get())) return std::shared_ptr<T>(c, t);
    }
    return nullptr;
  }
  template <class T>
  T* GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
      if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    for (Transform* child : transform_.Children()) child->Object().GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
  // Room for n components in all: objects made by the hundred thousand (board
  // pieces) know theirs, and one allocation beats growing one at a time.
  void ReserveComponents(size_t n) { components_.reserve(n); }
  // Destroys the component at the end of the frame.
  void RemoveComponent(Component* component);

 private:
  friend class World;
  friend class Transform;
  friend void Destroy(SceneObject*, double);
  friend void DestroyImmediate(SceneObject*);
  void Attach(std::shared_ptr<Component> component);
  void OnParentChanged(bool wasRoot);
  void RefreshActiveInHierarchy();

  std::string name_;
  uint64_t id_;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool keepAcrossScenes_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  size_t rootSlot_ = SIZE_MAX;  // index in the world's root list while a root
  size_t objectSlot_ = SIZE_MAX;  // index in the world's list of live objects
};

// A handle that reads empty once its object or component is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) {  // NOLINT: implicit from a live object
    if (target) ptr_ = std::static_pointer_cast<T>(target->shared_from_this());
  }
  T* Get() const {
    auto p = ptr_.lock();
    return (p && !p->IsDestroyed()) ? p.get() : nullptr;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { ptr_.reset(); }

 private:
  std::weak_ptr<T> ptr_;
};

// Destroy: the object and its children; delay < 0 at once, 0 at the end of this
// frame, > 0 after that many seconds of game time.

}  // namespace eng
