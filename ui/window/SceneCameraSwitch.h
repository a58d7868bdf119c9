#pragma once
// Stops the 3D scene's screen cameras while a displayed view covers the whole
// screen opaquely (WindowViewController::CoversScene, at full alpha), and starts
// them again as soon as none does or something holds the scene on: a game being
// built under the home screen, a board flying into its cell. Only the cameras it
// switched off are switched on again; cameras drawing into textures and those
// the windows are drawn through are never touched. The window manager asks it
// again after every change of its stacks, and each window once a frame, so a
// camera made later is caught before it draws. Main thread only.
#include <cstdint>

namespace eng {
class SceneObject;
}

class SceneCameraSwitch {
 public:
  // Keeps the scene's cameras on while it lives (also inside a step: the step's
  // end or stop lets go of it).
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&& other) noexcept;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    void Release();
    uint64_t generation_ = 0;  // 0: holds nothing
  };

  // Reads the windows again and switches the cameras to match, now.
  static void Refresh();
  // The watcher that refreshes once a frame before drawing; a window carries one.
  static void Watch(eng::SceneObject& window);

  // The cameras are off because a view covers the scene.
  static bool CamerasOff();
  static int Holds();

  // Holds forgotten; the cameras switched off so far on again (tests).
  static void Reset();
};
