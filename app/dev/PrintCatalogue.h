#pragma once
// --print-catalogue: waits for the catalogue downloads and the main pack, fills
// in from the cache or the built-in copies, prints the day's catalogue (metaId,
// category, kind, size, one picture a line, tab-separated, in home-screen
// order) and quits.
#include <string>

#include "engine/step/Step.h"

class PrintCatalogue {
 public:
  static constexpr const char* kPrintOption = "--print-catalogue";
  // Real seconds the print waits for the downloads and the main pack at most.
  static constexpr double kPrintWaitSeconds = 30;

  static void DefineOptions();
  static bool Requested();
  // Starts the wait and the print (after the catalogue downloads started).
  static void Begin();
  // The lines --print-catalogue prints.
  static std::string CatalogueLines();

 private:
  static eng::Step PrintWhenReady();
};
