#pragma once
// What entering the game builds after the launch screen: the board scene with
// its world cameras and touch managers (made in code: the main pack carries no
// scene template), the catalogue's preview and icon preloads, and the home
// screen on the normal window.
#include "engine/step/Step.h"

class HomeEntry {
 public:
  // The board scene, the world cameras, the camera managers and a pool of
  // pieces made in code (also the developer runs' and benchmarks' scene).
  static void BuildBoardScene();
  // Every catalogue picture's preview, and a bitmap picture's icon, into the image cache.
  static void PreloadCatalogueImages();
  // Shows "MainMenuView" at distance 5 and waits for it, then 0.5 s.
  static eng::Step ShowHome();
  // The whole entry (board scene to home), frame by frame as the launch screen runs it.
  static eng::Step Enter();
};
