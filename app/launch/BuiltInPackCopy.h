#pragma once
// Copies the built-in content packs into the store at start-up: every pack of
// the app's version document but the main one and the split ones, when the
// store has no entry for it, an older one, or no file. A pack's store entry is
// written only once its copy stands there whole, so a failed copy is tried
// again on the next start.
#include "engine/step/Step.h"

class BuiltInPackCopy {
 public:
  // A resumable step; without a readable app version document nothing is copied.
  static eng::Step Run();
};
