#pragma once
// Developer play of one picture: --play PICTURE (a PNG or SVG file, else a
// catalogue metaId), --daily (as a daily picture), --autoplay (synthetic
// touches to the end; prints "autoplay picture=<id> beads=<n> frames=<n>"),
// --bus-trace FILE. Home opens first, then the picture starts as a cell's tap
// starts it; the run ends when the finish screen opens; --screenshot OUT.png
// writes the last frame. --walk METAID taps the cell on home, autoplays, takes
// the normal reward and ends with home alone ("walk picture=<id> coins=<a>-><b>
// stack=MainMenuView"); --walk-reward double takes the rewarded double reward
// instead (not available: the pop-up is closed and the normal reward taken); a
// replay, its reward taken before, leaves by Continue and pays nothing;
// --screenshot-dir DIR keeps both screens and the first advert card over play.
#include <memory>
#include <string>

#include "gameplay/data/GameAssetInfo.h"

class PlayDriver {
 public:
  static constexpr int kRefusedExitCode = 2;
  static constexpr int kStalledExitCode = 4;
  // --walk: game seconds each step may wait (home, the play screen, the finish
  // screen's buttons, home alone again), and taps tried on a cell or a button.
  static constexpr double kWalkWaitSeconds = 60.0;
  static constexpr int kWalkTapTries = 5;
  // Game seconds a walk waits for the screen's moves to end before it taps anyway.
  static constexpr double kWalkSettleSeconds = 3.0;
  // A requested output (screenshot, bus trace) could not be written.
  static constexpr int kOutputFailedExitCode = 5;

  static void DefineOptions();
  static bool Requested();
  // Sets up the scene and starts the run (after the video and core start-up);
  // false with a message when the options are wrong.
  static bool Begin(std::string* error);

  // A record for a picture file: metaId from the file name, kind from the extension.
  static GameAssetInfoPtr RecordForFile(const std::string& path);
  // The catalogue record of metaId (gallery and daily pictures), or none.
  static GameAssetInfoPtr RecordForMetaId(const std::string& metaId);
  static bool IsPictureFile(const std::string& path);
  // The board scene, the world cameras, the camera managers and a pool of
  // pieces made in code (also used by the autoplay benchmark).
  static void BuildScene();
};
