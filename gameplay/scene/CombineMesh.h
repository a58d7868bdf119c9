#pragma once
// Merges the meshes below it into one mesh "Combined" on its own object, one
// submesh per part with that part's material; the parts' renderers go off.
#include "engine/scene/Component.h"

class CombineMesh : public eng::Component {
 public:
  // What the start does; returns the number of parts merged.
  int Combine();

 protected:
  void OnStart() override { Combine(); }
};
