#pragma once
// Developer play of one picture: --play PICTURE (a PNG or SVG file, else a
// catalogue metaId), --daily (as a daily picture), --autoplay (synthetic
// touches to the end; prints "autoplay picture=<id> beads=<n> frames=<n>"),
// --bus-trace FILE. The run ends when the finish screen would open;
// --screenshot OUT.png writes the last frame.
#include <memory>
#include <string>

#include "gameplay/data/GameAssetInfo.h"

class PlayDriver {
 public:
  static constexpr int kRefusedExitCode = 2;
  static constexpr int kStalledExitCode = 4;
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
