#pragma once
// Turns the tweezer's position into bead placements: every frame while a finger
// holds the tweezer it casts a sphere from the camera through the tweezer onto
// the tiles, sampling the path of a fast drag so no tile in between is skipped.
// Also keeps the frame-rate counter.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "core/singleton/Singleton.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {
class Camera;
}
class ITweezer;

class CamMgr : public Singleton<CamMgr> {
 public:
  static constexpr int kMaxHits = 32;
  std::array<eng::CastHit, kMaxHits> hits{};
  float ray_dis = 300.0f;
  eng::Ref<eng::Camera> camera;  // the scene camera; the main camera when unbound
  bool NeedCheck = false;
  int layerMask = -5;  // every layer but 2
  glm::vec3 lastTweezerPutPos{0.0f};
  double lastTime = 0.0;

  // Frame-rate box: on by default in debug runs only.
  bool DrawFPS = false;
  glm::vec4 Rect{50, 10, 250, 150};
  float timee = 0.0f;
  int frameCount = 0;
  float fps = 0.0f;

  void SetCheck(bool check) { NeedCheck = check; }
  // One frame of bead placement (the update pass calls it).
  void CheckPlacement();
  // One cast at p; true when it reached an unfilled tile.
  bool raycastDown(const glm::vec3& p);
  // Casts made since start-up (the benchmark and tests read it).
  uint64_t CastCount() const { return castCount_; }

  // Frame-rate counter: adds one frame of dt; the text and its colour. The
  // overlay pass counts a frame and draws the box while DrawFPS is on.
  void CountFrame(float unscaledDelta);
  std::string FpsText() const;
  glm::vec4 FpsColor() const;

 protected:
  void OnSingletonCreated() override;
  void OnUpdate() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  ITweezer* CurrentTweezer() const;
  eng::Camera* CastCamera();
  bool CastLoopShouldStop() const;
  void DrawFpsBox();
  uint64_t castCount_ = 0;
  int overlayHandler_ = 0;
};
