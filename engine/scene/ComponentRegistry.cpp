/*
 * Keeps two process-wide maps behind one mutex: type to registered name, and name to factory. Add
 * fills both, NameOf reads the first and falls back to a name worked out from the C++ type, while
 * Create and IsRegistered read the second. Registration can run from static initialisers, so T()
 * builds the maps on first use.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "engine/scene/SceneObject.h"

namespace eng {
namespace {

struct Entry {
  std::string name;
  ComponentRegistry::Factory factory;
};

struct Tables {
  std::mutex mutex;
  std::unordered_map<std::type_index, std::string> names;
  std::unordered_map<std::string, ComponentRegistry::Factory> factories;
};

Tables& T() {
  static Tables tables;
  return tables;
}

std::string Demangle(const char* name) {
  int status = 0;
  char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  // The buffer from __cxa_demangle is malloc'd and must be freed here; on failure it is null and
  // the mangled name is used.
  std::string out = status == 0 && text ? text : name;
  std::free(text);
  std::string dotted;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == ':' && i + 1 < out.size() && out[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += out[i];
    }
  }
  return dotted;
}

}  // namespace

void ComponentRegistry::Add(std::type_index type, std::string fullName, Factory factory) {
  std::lock_guard lock(T().mutex);
  T().names[type] = fullName;
  T().factories[fullName] = std::move(factory);
}

std::string ComponentRegistry::NameOf(std::type_index type) {
  {
    std::lock_guard lock(T().mutex);
    auto it = T().names.find(type);
    if (it != T().names.end()) return it->second;
  }
  return Demangle(type.name());
}

Component* ComponentRegistry::Create(std::string_view fullName, SceneObject& object) {
  // Copied out so that the factory runs without the lock: the mutex is not recursive, and a
  // component constructor that asked this registry for something would otherwise deadlock.
  Factory factory;
  {
    std::lock_guard lock(T().mutex);
    auto it = T().factories.find(std::string(fullName));
    if (it == T().factories.end()) return nullptr;
    factory = it->second;
  }
  return factory(object);
}

bool ComponentRegistry::IsRegistered(std::string_view fullName) {
  std::lock_guard lock(T().mutex);
  return T().factories.count(std::string(fullName)) > 0;
}

}  // namespace eng
