#pragma once
// Start-up of the catalogue and player data until the launch screen exists: writes
// the launch records the catalogue reads ("FistLaunchTime" once, "LastLaunchTime"
// every launch) and starts the catalogue and unlock-ladder downloads. With
// --print-catalogue it waits for the downloads, fills in from the cache or the
// built-in copies, prints the day's catalogue (metaId, category, kind, size, one
// picture a line, tab-separated, in home-screen order) and quits.
#include <cstdint>
#include <string>

#include "engine/step/Step.h"

class CatalogueStartup {
 public:
  static constexpr const char* kPrintOption = "--print-catalogue";
  // Real seconds the print waits for the downloads and the main pack at most.
  static constexpr double kPrintWaitSeconds = 30;

  static void DefineOptions();
  // Once per process, after the settings store is open.
  static void Begin();
  static void WriteLaunchRecords();
  // The lines --print-catalogue prints.
  static std::string CatalogueLines();
  static void Reset() { begun_ = false; }

 private:
  static eng::Step PrintWhenReady();
  static inline bool begun_ = false;
};
