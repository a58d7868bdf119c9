#pragma once
// The tweezer as the board, its tiles and the world camera's cast use it.
#include <functional>

#include <glm/glm.hpp>

class ITweezer {
 public:
  // The tweezer's pose when it lets the bead go: position and euler angles (degrees).
  using PutCompletion = std::function<void(const glm::vec3& position, const glm::vec3& rotation)>;

  virtual ~ITweezer() = default;
  // Flies the held bead to the tile at position and calls completion with its pose.
  virtual void Put(const glm::vec3& position, PutCompletion completion) = 0;
  // Daily mode: a placeable tile is under the tweezer.
  virtual void SetEnableRaycast(bool on) = 0;
  // The long press has armed placing or removing.
  virtual bool EnablePutAction() const = 0;
  // After a daily removal: clear the press state and disarm.
  virtual void resetCustom() = 0;
  // Around a group move of the camera.
  virtual void cameraMoveBegin() = 0;
  virtual void cameraMoveEnd() = 0;

  // What the camera's cast reads every frame: a finger holds the tweezer, it is
  // not on its colour flight to the palette, and where it is (world space).
  virtual bool IsOnTouch() const = 0;
  virtual bool IsChanging() const = 0;
  virtual glm::vec3 Position() const = 0;
};
