#pragma once
// Sizing of the picture in play, set when the camera frames it.
struct PicConfig {
  float FloorAddSize = 1.0f;
  float FinalAddSize = 0.0f;  // extra width of the final zoom-out
  float FitGroupSize = 0.0f;  // width that fits one group with a margin
};
