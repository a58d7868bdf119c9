/*
 * Reads the map size from the current run record on each call.
 */
#include "gameplay/data/TempData.h"

#include "gameplay/data/DataManager.h"

int TempData::CurrentGameMapSize() const { return DataManager::Run().CurrentGameMapSize; }
