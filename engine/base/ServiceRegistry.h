#pragma once
// The one place services are found: each port (an interface a layer calls) maps
// to the implementation the start-up shell registered, else to its null service.
// Main thread only.
#include <typeindex>
#include <unordered_map>

namespace eng {

// Each port that has a null service specialises this beside its declaration:
//   template <> struct NullService<IPort> { static IPort& Get(); };
template <class Port>
struct NullService;

class ServiceRegistry {
 public:
  // Replaces what was registered for Port; nullptr forgets it.
  template <class Port>
  static void Register(Port* service) {
    if (service) {
      Services()[typeid(Port)] = service;
    } else {
      Services().erase(typeid(Port));
    }
  }
  // Forgets Port's registration only while it is still this one, so an owner
  // leaving late cannot drop its successor.
  template <class Port>
  static void Unregister(const Port* service) {
    if (Find<Port>() == service) Services().erase(typeid(Port));
  }
  // The registered service, or none.
  template <class Port>
  static Port* Find() {
    auto it = Services().find(typeid(Port));
    return it == Services().end() ? nullptr : static_cast<Port*>(it->second);
  }
  // The registered service, else the port's null service.
  template <class Port>
  static Port& Get() {
    if (Port* service = Find<Port>()) return *service;
    return NullService<Port>::Get();
  }
  // Forgets every registration (tests, a fresh run).
  static void Reset() { Services().clear(); }

 private:
  static std::unordered_map<std::type_index, void*>& Services() {
    static std::unordered_map<std::type_index, void*> services;
    return services;
  }
};

}  // namespace eng
