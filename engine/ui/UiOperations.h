#pragma once
// Operations of components by name, so that a template can bind an event to
// "node, component, operation, text argument". A type registers what it offers;
// a base type's operations serve its subclasses. The argument arrives as text and
// is converted to what the operation takes (none, text, int, float, bool; empty
// text gives 0 or false).
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace eng {

class UiOperations {
 public:
  using Matcher = std::function<bool(Component& c)>;
  // Throws std::invalid_argument when the argument does not convert.
  using Runner = std::function<void(Component& c, const std::string& argument)>;
  static void Add(std::string operation, Matcher matches, Runner run);

  template <class T>
  static void Register(std::string operation, void (T::*method)()) {
    Add(std::move(operation), Is<T>, [method](Component& c, const std::string&) { (static_cast<T&>(c).*method)(); });
  }
  template <class T>
  static void Register(std::string operation, void (T::*method)(const std::string&)) {
    Add(std::move(operation), Is<T>,
        [method](Component& c, const std::string& a) { (static_cast<T&>(c).*method)(a); });
  }
  template <class T>
  static void Register(std::string operation, void (T::*method)(int)) {
    Add(std::move(operation), Is<T>,
        [method](Component& c, const std::string& a) { (static_cast<T&>(c).*method)(ToInt(a)); });
  }
  template <class T>
  static void Register(std::string operation, void (T::*method)(float)) {
    Add(std::move(operation), Is<T>,
        [method](Component& c, const std::string& a) { (static_cast<T&>(c).*method)(ToFloat(a)); });
  }
  template <class T>
  static void Register(std::string operation, void (T::*method)(bool)) {
    Add(std::move(operation), Is<T>,
        [method](Component& c, const std::string& a) { (static_cast<T&>(c).*method)(ToBool(a)); });
  }

  // Whether c is of a type that registered the operation.
  static bool Offers(Component& c, std::string_view operation);
  // False when c offers no such operation; the operation's own throws pass on.
  static bool Invoke(Component& c, std::string_view operation, const std::string& argument);

  static int ToInt(const std::string& text);
  static float ToFloat(const std::string& text);
  static bool ToBool(const std::string& text);

 private:
  template <class T>
  static bool Is(Component& c) {
    return dynamic_cast<T*>(&c) != nullptr;
  }
};

// Registers an operation of T under name when the program starts.
#define PIXOLET_REGISTER_UI_OPERATION(T, name, method)                     \
  namespace {                                                              \
  const bool pixoletUiOperation_##T##_##method = [] {                      \
    ::eng::UiOperations::Register<T>(name, &T::method);                    \
    return true;                                                           \
  }();                                                                     \
  }

}  // namespace eng
