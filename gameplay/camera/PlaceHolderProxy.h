#pragma once
// A draggable marker over the board: a finger drags it across the tiles in x and
// z, each tile it passes over is picked like a tweezer touch, and when the
// finger lifts it glides back onto the last tile it picked.
#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace eng {
class MeshRenderer;
struct Gesture;
}  // namespace eng
namespace DedodiZavo {
class TileProxy;
}

class PlaceHolderProxy : public eng::Component {
 public:
  // The last one created.
  static PlaceHolderProxy* Instance() { return instance_.Get(); }

  // Length of the downward pick ray.
  static constexpr float kDetectDistance = 10.0f;

  eng::Ref<eng::MeshRenderer> meshRenderer;
  bool isLock = false;
  bool isMovingBack = false;
  float moveBackSpeed = 0.5f;  // seconds of the glide back
  eng::Tween moveBack;
  glm::vec3 deltaPosition{0.0f};
  eng::CastHit hit;
  eng::Ref<DedodiZavo::TileProxy> tile, lastTile;
  bool isDrag = false;

  void Show();
  void Hide();
  void Lock();
  void SetColor(const glm::vec4& c);
  void SetTransform(const glm::vec3& position, const glm::vec3& eulerAngles, const glm::vec3& scale);
  void StopMoveBack();
  bool IsDrag() const { return isDrag; }

  // The gesture handlers (public so a scene can forward its own gestures).
  void On_DragStart(const eng::Gesture& gesture);
  void On_Drag(const eng::Gesture& gesture);
  void On_DragEnd(const eng::Gesture& gesture);

  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  // Picks the tile straight below the marker.
  void Detect();
  void SyncColliders();

  static inline eng::Ref<PlaceHolderProxy> instance_;
  bool ownMaterial_ = false;
};
