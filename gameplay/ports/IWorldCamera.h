#pragma once
// The world camera's group moves, as the board asks for them.
#include <functional>

#include <glm/glm.hpp>

#include "gameplay/picture/MapType.h"

class IWorldCamera {
 public:
  virtual ~IWorldCamera() = default;
  // Forget where the tweezer put its last bead.
  virtual void ResetLastTweezerPutPos() = 0;
  // Moves the camera to look at target (a group's centre) for a board width
  // cells wide (0 for a board of one group, which stays framed whole) and calls
  // onArrived once it is there (from the move's end).
  virtual void MoveToOtherGroup(MapType type, const glm::vec3& target, float width, std::function<void()> onArrived) = 0;
  // Look-centre offset of daily pictures.
  virtual glm::vec3 CustomOffset() const = 0;
};
