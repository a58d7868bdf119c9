#pragma once
// Values of the running picture that the play loop resets at its start and the
// board reads and writes (painting start, in-painting adverts, theme, map size).
// The board scene's set-up registers the record in use; with none registered a
// process-wide record serves.
#include <string>

#include "engine/base/ServiceRegistry.h"

struct PlayRunData {
  float startPaintTime = 0.0f;   // engine time when painting began
  float lastPaintAdTime = 0.0f;  // engine time of the last in-painting advert request
  int showIntervalAd = 0;        // in-painting adverts requested for this picture
  std::string currentMetaId;
  int CurrentThemeId = 0;
  int CurrentMapSize = 10;  // larger board extent in cells
};

template <>
struct eng::NullService<PlayRunData> {
  static PlayRunData& Get();
};
