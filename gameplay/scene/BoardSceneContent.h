#pragma once
// The board scene's content built in code: the "Floor" with its bitmap base
// (child 0: the pegboard as child 0 and a rim as child 1) and its vector base
// (child 1: a plate and two height markers), floor, floor bottom and table, the
// four decoration sets, the highlight template, the paper parent, the tools'
// entry point and "CaptureCamera" (layer 8 only), plus the paper and
// finish-capture templates.
#include <memory>
#include <string>

namespace eng {
class Material;
class SceneObject;
}
class SceneProxy;

class BoardSceneContent {
 public:
  // A new scene root "Scene" with its SceneProxy, references set.
  static SceneProxy* Build();
  // The templates by path ("Main/Prefab/Object/Paper.prefab",
  // "Main/Prefab/FinishCapture.prefab"); none for another path.
  static eng::SceneObject* MakeTemplate(const std::string& path, eng::SceneObject* parent);
  // A copy of the highlight template: four child quads showing "_MainTex".
  static eng::SceneObject* MakeHighLight(eng::SceneObject* parent);
  // The built-in stand-in of a theme material (a coloured lit material); none for an unknown path.
  static std::shared_ptr<eng::Material> ThemeMaterial(const std::string& path);
};
