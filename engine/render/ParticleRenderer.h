#pragma once
// The renderer of a particle effect in an interface: where its particles sort
// among the canvases (a sorting layer and an order within it). Emission and
// drawing belong to the particle system; screens only move and hide these.
#include <string>

#include "engine/scene/Component.h"

namespace eng {

class ParticleRenderer : public Component {
 public:
  static constexpr const char* kDefaultLayer = "Default";

  const std::string& SortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(std::string layer) { sortingLayer_ = std::move(layer); }
  bool OnDefaultLayer() const { return sortingLayer_ == kDefaultLayer; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // "sortingLayer", "sortingOrder".
  void ReadFields(TemplateFields& fields) override;

 private:
  std::string sortingLayer_ = kDefaultLayer;
  int sortingOrder_ = 0;
};

}  // namespace eng
