#pragma once
// The world camera as the play loop drives it: framing a new picture, zooming
// out when filling and ironing end, stopping its moves when play restarts or
// closes, and switching bead placement by the tweezer's cast on and off. The
// camera registers it while it lives; the null service has no camera to move,
// so every zoom is over at once.
#include <functional>

#include <glm/glm.hpp>

#include "engine/base/ServiceRegistry.h"

class IPlayCamera {
 public:
  virtual ~IPlayCamera() = default;
  // Frames a new picture whose corner cells are LD and RU.
  virtual void CamInit(float mapWidth, const glm::vec3& LD, const glm::vec3& RU, float offset) = 0;
  // Zooms out over the whole picture and calls action (may be empty) at the end.
  virtual void FadeOutCamera(const glm::vec3& totalLD, const glm::vec3& totalRU, std::function<void()> action,
                             const glm::vec3& offset, bool useAddSize, float zOffset) = 0;
  // Stops the moves and zooms without completing them.
  virtual void KillAllTween() = 0;
  // Look-centre offset of daily pictures.
  virtual glm::vec3 CustomOffset() const = 0;
  // Bead placement by the tweezer's cast on or off.
  virtual void SetCheck(bool check) = 0;
};

template <>
struct eng::NullService<IPlayCamera> {
  static IPlayCamera& Get();
};
