#pragma once
// Sizes an element to its content along the chosen axes: the children of its
// layout group with the padding, else the preferred size of its graphic
// (a text's lines, an image's sprite).
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

class FitToContent : public Component {
 public:
  bool FitsWidth() const { return width_; }
  bool FitsHeight() const { return height_; }
  void SetFit(bool width, bool height) {
    width_ = width;
    height_ = height;
    ++version_;
  }
  uint64_t Version() const { return version_; }
  void ReadFields(TemplateFields& fields) override;

 private:
  bool width_ = false;
  bool height_ = true;
  uint64_t version_ = 1;
};

}  // namespace eng
