#pragma once
// A component singleton: one scene object named after T's full type name,
// kept across scenes. A second T component (say, one placed in a scene)
// destroys its whole object as soon as it is created. Main thread only.
#include <memory>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

template <class T>
class Singleton : public eng::Component {
 public:
  // Creates the object on first read, or after the previous one was destroyed.
  static T& Instance() {
    if (T* live = Existing()) return *live;
    auto* object = eng::SceneObject::Create(eng::ComponentRegistry::NameOf<T>());
    T* created = object->template AddComponent<T>();
    if (Existing() != created) Register(created);  // created inactive: no hook ran yet
    return *created;
  }
  // The live instance, or null; never creates one.
  static T* Existing() {
    auto live = instance_.lock();
    return live && !live->IsDestroyed() ? static_cast<T*>(live.get()) : nullptr;
  }

 protected:
  void OnCreated() final {
    if (T* live = Existing(); live && live != this) {
      eng::DestroyImmediate(&Object());
      return;
    }
    Register(static_cast<T*>(this));
    OnSingletonCreated();
  }
  // The derived type's creation work; runs only for the registered instance.
  virtual void OnSingletonCreated() {}

 private:
  static void Register(T* component) {
    instance_ = component->weak_from_this();
    component->Object().KeepAcrossScenes();
  }
  static inline std::weak_ptr<eng::Component> instance_;
};
