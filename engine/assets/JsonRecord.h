#pragma once
// A small JSON record from a bundle: templates, materials and shaders.
#include <string>

#include "engine/assets/AssetKind.h"
#include "engine/json/JsonBinding.h"

namespace eng {

struct JsonRecord {
  std::string name;
  AssetKind kind = AssetKind::Any;
  json::Json value;
};

}  // namespace eng
