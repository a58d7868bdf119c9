/*
 * Decides whether a run is in debug mode and, if so, brings up the debug panel, the tester options
 * and the overlay, in that order. Begin first registers the component types in every run, debug or
 * not, because the overlay's template refers to them by name. A missing or unreadable overlay is
 * logged and start-up goes on without it.
 */
#include "app/debug/DebugStartup.h"

#include "app/debug/DebugOptionsRegistration.h"
#include "app/debug/DebugUIManager.h"
#include "app/debug/DrawFps.h"
#include "engine/app/DebugPanelWindow.h"
#include "engine/app/Runtime.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "engine/ui/InputField.h"
#include "sdk/ports/ISetupMode.h"

namespace {

constexpr const char* kOverlayTemplate = "DebugOverlay.prefab";

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("DebugStartup");
  return log;
}

void AddOverlay() {
  const std::string file = eng::BuiltinResources::FindFile(kOverlayTemplate);
  std::string text, why;
  // The empty name is tested first, so no read is tried without a file; the message below uses the
  // same test to choose between the missing template and the read error in why.
  if (file.empty() || !eng::ReadBoundedFile(file, eng::FileCaps::kDocument, text, &why)) {
    Log()->error("no debug overlay: {}", file.empty() ? std::string("no built-in ") + kOverlayTemplate : why);
    return;
  }
  // The overlay is kept across scenes because Begin creates it just once.
  if (eng::SceneObject* overlay = eng::Templates::InstantiateFromText(text)) overlay->KeepAcrossScenes();
}

}  // namespace

namespace DebugStartup {

void DefineOptions() { eng::DebugPanelWindow::DefineOptions(); }

bool InDebugMode(const eng::RuntimeConfig& config) {
  // Either source is enough. With config.debug set, the set-up service is not asked at all.
  return config.debug || eng::ServiceRegistry::Get<ISetupMode>().InDebugMode();
}

void Begin(const eng::RuntimeConfig& config) {
  // The templates below name these; registered here so the linker keeps them.
  eng::ComponentRegistry::Register<DrawFps>("DrawFps");
  eng::ComponentRegistry::Register<DebugUIManager>("DebugUIManager");
  eng::ComponentRegistry::Register<DebugUIRayLine>("DebugUIRayLine");
  eng::ComponentRegistry::Register<eng::InputField>("UI.InputField");
  const bool debug = InDebugMode(config);
  if (debug) {
    eng::DebugPanelWindow::Install(config, true);
    DebugOptionsRegistration::Register();
    AddOverlay();
  }
}

}  // namespace DebugStartup
