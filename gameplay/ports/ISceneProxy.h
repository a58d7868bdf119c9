#pragma once
// The board scene as the board sees it. The scene component implements it and
// registers itself in the service registry when it starts.
namespace eng {
class SceneObject;
}
class ITweezer;

class ISceneProxy {
 public:
  virtual ~ISceneProxy() = default;
  // Ironing is in progress: tiles iron instead of placing.
  virtual bool IsIroning() const = 0;
  // A new copy of the highlight template: an object with four child renderers
  // (catalogue hint, daily preview, daily cursor, guide), each showing "_MainTex".
  // None when the scene has no template.
  virtual eng::SceneObject* CreateHighLight() = 0;
  // The tweezer while it exists, else none.
  virtual ITweezer* Tweezer() = 0;
};
