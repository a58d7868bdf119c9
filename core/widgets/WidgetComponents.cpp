/*
 * Enters four component classes in the component registry, each under its own class name as text,
 * so they can be looked up by string; the registration has to run before such a lookup.
 */
#include "core/widgets/WidgetComponents.h"

#include "core/widgets/CaptureManager.h"
#include "core/widgets/CountDownController.h"
#include "core/widgets/CountDownUtil.h"
#include "core/widgets/CustomEventListener.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterWidgetComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::ComponentRegistry::Register<CountDownController>("CountDownController");
  eng::ComponentRegistry::Register<CountDownUtil>("CountDownUtil");
  eng::ComponentRegistry::Register<CaptureManager>("CaptureManager");
  eng::ComponentRegistry::Register<CustomEventListener>("CustomEventListener");
}
