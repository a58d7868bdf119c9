/*
 * Builds the fallback record on first use; later calls share it.
 */
#include "gameplay/play/PlayRunData.h"

PlayRunData& eng::NullService<PlayRunData>::Get() {
  static PlayRunData run;
  return run;
}
