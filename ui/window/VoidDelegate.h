/*
 * Gives names to std::function signatures; the struct only groups them and holds no data.
 */
#pragma once
// The callback types shared by pointer-event listeners and widgets.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetObject.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiEventHandlers.h"

// WithEvent and WithPointerEvent have the same signature and are therefore one type: overloads
// cannot tell them apart.
struct VoidDelegate {
  using WithVoid = std::function<void()>;
  using WithGo = std::function<void(eng::SceneObject* go)>;
  using WithParams = std::function<void(const std::vector<std::any>& paramList)>;
  using WithEvent = std::function<void(const eng::UiPointer& eventData)>;
  using WithPointerEvent = std::function<void(const eng::UiPointer& eventData)>;
  using WithObj = std::function<void(const std::shared_ptr<eng::AssetObject>& obj)>;
  using WithBool = std::function<void(bool value)>;
  using WithString = std::function<void(const std::string& str)>;
  // Arguments go by value unless T is itself a reference type, so a large T may be copied on each
  // call.
  template <class T>
  using WithGeneric = std::function<void(T value)>;
  template <class T, class K>
  using WithGeneric2 = std::function<void(T t, K k)>;
};
