#pragma once
// The page curl of the ironing paper: the curled corner (_Front) turns by the
// angle of its own position, its mask sits halfway and the shading gradient
// follows the mask. Runs at the end of every frame while StartUpdate is on.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

class CurlEf : public eng::Component {
 public:
  eng::SceneObject* _Front = nullptr;
  eng::SceneObject* _Mask = nullptr;
  eng::SceneObject* _GradOutter = nullptr;
  glm::vec3 _Pos{-2.4f, -4.7f, 0.0f};
  bool StartUpdate = false;
  // Size of the curled corner: its front starts at (width x 2.5, height x 0.7).
  glm::vec2 frontSize{1.0f, 1.0f};
  glm::vec3 mask_ori_local_pos{0.0f};
  glm::vec3 transform_ori_local_pos{0.0f};

  void SetPos(const glm::vec3& p) { _Pos = p; }
  // One curl step (the end-of-frame pass calls it while StartUpdate is on).
  void UpdateCurl();
  void ResetPos();
  // The angle of a local position (atan2 of y over x) and the front's z turn.
  static float FrontAngle(const glm::vec3& localPosition);
  static float FrontTurn(float angle) { return (90.0f - angle) * -2.0f; }

 protected:
  void OnStart() override;
  void OnEndOfFrame() override {
    if (StartUpdate) UpdateCurl();
  }
};

// The handle-driven variant: turns Handle and the gradient every frame.
class CurlEf2 : public eng::Component {
 public:
  eng::SceneObject* _GradOutter = nullptr;
  eng::SceneObject* Handle = nullptr;
  void UpdateCurl();

 protected:
  void OnEndOfFrame() override { UpdateCurl(); }
};
