/*
 * Offers a menu of the other test scenes; choosing one opens it and removes the menu.
 */
#include "app/dev/scenes/LoadExamples.h"

#include "app/dev/TestScenes.h"
#include "app/dev/scenes/TestSceneKit.h"
#include "engine/scene/SceneObject.h"

bool LoadExamples::LoadExample(const std::string& level) {
  std::string error;
  if (!TestScenes::Open(level, &error)) return false;
  // Done only after the other scene has opened, so an unknown name leaves the menu in place.
  eng::Destroy(&Object());
  return true;
}

void LoadExamples::Open() {
  TestSceneKit kit("LoadExamples");
  auto* self = kit.Root()->AddComponent<LoadExamples>();
  // The click handlers outlive this function, so they hold a reference that they check before use.
  eng::Ref<LoadExamples> ref(self);
  for (const std::string& name : TestScenes::Names()) {
    if (name == "LoadExamples") continue;
    kit.Button(name, name, [ref, name] {
      if (LoadExamples* l = ref.Get()) l->LoadExample(name);
    });
  }
}
