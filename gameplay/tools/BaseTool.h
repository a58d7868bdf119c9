#pragma once
// A tool over the 3D board that follows one finger through the gesture
// recogniser, stays inside the camera view and is switched off while the camera
// moves. Load runs once the component is fully built (from its creation
// notice), Unload when it is destroyed.
#include <any>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Gesture.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class Camera;
}

class BaseTool : public eng::Component {
 public:
  using Args = std::vector<std::any>;

  std::string m_TemplatePath;

  bool IsOnDrag() const { return m_IsOnDrag; }
  bool IsOnTouch() const { return m_IsOnTouch; }
  int FingerIndex() const { return m_FingerIndex; }
  bool TouchEnabled() const { return m_Enabled; }
  void EnableTouch() { m_Enabled = true; }
  void DisableTouch() { m_Enabled = false; }
  bool IsInView(const glm::vec3& p) const;
  eng::Camera* ToolCamera() const;

  virtual void Load(const Args& param);
  virtual void Unload();
  virtual glm::vec3 GetPositionAxes(const glm::vec3& position);
  virtual void On_TouchStart(const eng::Gesture& gesture);
  virtual void On_TouchDown(const eng::Gesture& gesture) {}
  virtual void On_TouchUp(const eng::Gesture& gesture);
  virtual void On_SwipeStart(const eng::Gesture& gesture);
  virtual void On_Swipe(const eng::Gesture& gesture);
  virtual void On_SwipeEnd(const eng::Gesture& gesture);

 protected:
  using BuildModelFn = eng::SceneObject* (*)(const glm::vec3& position);
  // A Tool from its template at path (placed at position, turned to euler
  // degrees, under parent when given), else from buildModel when the template is
  // not among the resources. The tool releases the template when it unloads.
  template <class Tool>
  static Tool* FromTemplate(const std::string& path, const glm::vec3& position, const glm::vec3& euler,
                            eng::SceneObject* parent, BuildModelFn buildModel) {
    eng::SceneObject* obj = LoadOrBuild(path, position, euler, parent, buildModel);
    auto* tool = obj->GetComponent<Tool>();
    if (!tool) tool = obj->AddComponent<Tool>();
    tool->m_TemplatePath = path;
    return tool;
  }

  void OnCreated() override;
  void OnDestroyed() override;
  // The tool's own transform is being tweened (entry slide, colour flight).
  bool IsTweening() const;
  bool IsHoldingFinger(const eng::Gesture& gesture) const { return m_FingerIndex == gesture.fingerIndex; }
  void Release();

  bool m_IsOnDrag = false;
  bool m_IsOnTouch = false;
  int m_FingerIndex = -1;
  glm::vec3 m_StartPosition{0.0f};
  eng::Ref<eng::Camera> m_Camera;
  glm::vec3 m_TempAxes{0.0f};
  bool m_Enabled = false;

 private:
  static eng::SceneObject* LoadOrBuild(const std::string& path, const glm::vec3& position, const glm::vec3& euler,
                                       eng::SceneObject* parent, BuildModelFn buildModel);

  bool loaded_ = false;
};
