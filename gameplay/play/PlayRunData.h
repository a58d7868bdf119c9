#pragma once
// Values of the running picture that the play loop resets at its start and the
// board reads and writes (painting start, in-painting adverts, theme, map size).
// The player data keeps one of these and points BoardServices at it.
#include <string>

struct PlayRunData {
  float startPaintTime = 0.0f;   // engine time when painting began
  float lastPaintAdTime = 0.0f;  // engine time of the last in-painting advert request
  int showIntervalAd = 0;        // in-painting adverts requested for this picture
  std::string currentMetaId;
  int CurrentThemeId = 0;
  int CurrentMapSize = 10;  // larger board extent in cells
};
