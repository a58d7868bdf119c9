#pragma once
// Where the world camera stands: fits the field of view to the screen, places
// the camera at a fitted distance from the look centre, moves it from group to
// group during play and zooms out when filling and ironing end.
#include <functional>

#include <glm/glm.hpp>

#include "core/singleton/Singleton.h"
#include "engine/tween/Tween.h"
#include "gameplay/ports/IPlayCamera.h"
#include "gameplay/ports/IWorldCamera.h"
#include "gameplay/camera/PicConfig.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

class TouchMgr : public Singleton<TouchMgr>, public IWorldCamera, public IPlayCamera {
 public:
  // The point the camera looks at; made as a child when the scene binds none.
  eng::Ref<eng::SceneObject> LookCenter;
  float MaxDistance = 150.0f;
  float currentDistance = 10.0f;
  eng::Ref<eng::Camera> worldCamera;   // board and beads
  eng::Ref<eng::Camera> worldCamera2;  // the main camera's first child
  float desigerWidth = 1125.0f, desigerHeight = 2436.0f;
  float desigerFov = 60.0f;
  bool isMovingGroup = true;
  glm::vec2 ViewOffset{0.5f, 0.65f};
  PicConfig tempConfig;
  float init_view_width = 0.0f;

  // Binds the cameras (once) and hides them until a picture is framed.
  void Init();
  void HideCamera();
  void ShowCamera();
  void CamInit(float map_width, const glm::vec3& LD, const glm::vec3& RU, float offset) override;
  void MoveToOtherGroup(MapType type, const glm::vec3& p, float width, std::function<void()> finish) override;
  void FadeOutCamera(const glm::vec3& total_ld, const glm::vec3& total_ru, std::function<void()> action,
                     const glm::vec3& offset, bool useAddSize, float zOffset) override;
  static glm::vec3 customOffset();
  glm::vec3 CustomOffset() const override { return customOffset(); }
  // Kills the moves without completing them; tweens left on the look centre complete.
  void KillAllTween() override;
  bool IsMovingGroup() const { return isMovingGroup; }
  // The cast lives on the scene camera (CamMgr): these two are passed on to it.
  void ResetLastTweezerPutPos() override;
  void SetCheck(bool check) override;

  float GetFitFov() const;
  float GetFitDistance(float width) const;
  void UpdatePos();
  eng::Transform* LookCenterTransform();

 protected:
  void OnSingletonCreated() override;
  void OnDestroyed() override;

 private:
  eng::Tween tempTween, disTween, moveTween;
  float depthOffset_ = 0.0f;
};
