#pragma once
// Component types by full type name: namespace and class joined by "."
// ("DedodiZavo.TileProxy"). Templates create components by this name, and
// singleton objects are named with it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/scene/SceneObject.h"

namespace eng {

class ComponentRegistry {
 public:
  using Factory = std::function<Component*(SceneObject&)>;

  template <class T>
  static void Register(std::string fullName) {
    Add(std::type_index(typeid(T)), std::move(fullName),
        [](SceneObject& object) -> Component* { return object.template AddComponent<T>(); });
  }
  // The registered name, else the demangled C++ name with "::" turned into ".".
  static std::string NameOf(std::type_index type);
  template <class T>
  static std::string NameOf() {
    return NameOf(std::type_index(typeid(T)));
  }
  // Adds a component of the registered type to the object; null when unknown.
  static Component* Create(std::string_view fullName, SceneObject& object);
  static bool IsRegistered(std::string_view fullName);

 private:
  static void Add(std::type_index type, std::string fullName, Factory factory);
};

// Registers T under fullName when the program starts.
#define PIXOLET_REGISTER_COMPONENT(T, fullName)                                \
  namespace {                                                                 \
  const bool pixoletRegistered_##T = [] {                                     \
    ::eng::ComponentRegistry::Register<T>(fullName);                          \
    return true;                                                              \
  }();                                                                        \
  }

}  // namespace eng
