#pragma once
// The world camera (where it stands and the tweezer's cast onto the tiles), as
// the board and the play loop drive it. The camera registers it while it lives;
// the null service has no camera: moves and zooms complete at once.
#include <functional>

#include <glm/glm.hpp>

#include "engine/base/ServiceRegistry.h"
#include "gameplay/picture/MapType.h"

class IWorldCamera {
 public:
  virtual ~IWorldCamera() = default;
  // Forget where the tweezer put its last bead.
  virtual void ResetLastTweezerPutPos() = 0;
  // Moves the camera to look at target (a group's centre) for a board width
  // cells wide and calls onArrived once it is there (from the move's end).
  virtual void MoveToOtherGroup(MapType type, const glm::vec3& target, float width, std::function<void()> onArrived) = 0;
  // Look-centre offset of daily pictures.
  virtual glm::vec3 CustomOffset() const = 0;

  // Frames a new picture whose corner cells are LD and RU.
  virtual void CamInit(float mapWidth, const glm::vec3& LD, const glm::vec3& RU, float offset) = 0;
  // Zooms out over the whole picture and calls action (may be empty) at the end.
  virtual void FadeOutCamera(const glm::vec3& totalLD, const glm::vec3& totalRU, std::function<void()> action,
                             const glm::vec3& offset, bool useAddSize, float zOffset) = 0;
  // Stops the moves and zooms without completing them.
  virtual void KillAllTween() = 0;
  // Bead placement by the tweezer's cast on or off.
  virtual void SetCheck(bool check) = 0;
};

template <>
struct eng::NullService<IWorldCamera> {
  static IWorldCamera& Get();
};
