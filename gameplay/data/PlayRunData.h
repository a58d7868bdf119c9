#pragma once
// The run record: the values of the picture being played, one record for the
// process, kept by the data manager (DataManager::Run). The play loop sets them
// when a picture starts and ends; the board reads them and paces its in-painting
// adverts in them; the finish, the tweezer and the screens read them. A test or a
// tool may stand in a fresh record through the service registry; everyone then
// reads and writes that one.
#include <string>

#include "engine/base/ServiceRegistry.h"

struct PlayRunData {
  float startPaintTime = 0.0f;   // engine time when painting began
  float lastPaintAdTime = 0.0f;  // engine time of the last in-painting advert request
  int showIntervalAd = 0;        // in-painting adverts requested for this picture
  std::string currentMetaId;
  int CurrentMapSize = 10;     // larger board extent in cells, once the board is built
  int CurrentGameMapSize = 0;  // the picture's map size as it stood when it started
};

// The process's record, defined beside its owner in DataManager.cpp.
template <>
struct eng::NullService<PlayRunData> {
  static PlayRunData& Get();
};
