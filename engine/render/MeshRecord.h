#pragma once
// A built-in mesh named in a template, as a small JSON record: one of
//
//   {"box": [x, y, z]}                     a box centred on the origin
//   {"quad": [width, height]}              a quad in the XY plane
//   {"cylinder": [radius, z0, z1]}         a capped cylinder along Z
//   {"bead": "loose" | "fused" | "fusedCircle", "level": 0}
//   {"pegTile": true}
//
// Sizes are positive and finite; anything else is unreadable (none, with the
// reason in error).
#include <memory>
#include <string>

#include "engine/json/JsonBinding.h"
#include "engine/render/Mesh.h"

namespace eng {

std::shared_ptr<const Mesh> ReadMeshRecord(const json::Json& record, std::string* error);

}  // namespace eng
