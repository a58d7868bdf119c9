/*
 * Registers a prefab under a name as a list's item template; the asset is loaded when the factory
 * runs, and a name already registered is left alone.
 */
#include "ui/home/ViewItemTemplates.h"

#include "core/resources/ResourcesManager.h"
#include "ui/window/WindowManagerV2.h"

void ViewItemTemplates::Add(eng::RecyclingView& view, const std::string& name) {
  if (view.HasItemTemplate(name)) return;
  const std::string path = WindowManagerV2::TemplatePath(name);
  view.AddItemTemplateFactory(name, [path](eng::SceneObject* parent) -> eng::SceneObject* {
    auto asset = ResourcesManager::Load(path);
    return asset ? ResourcesManager::Instantiate(asset, parent) : nullptr;
  });
}
