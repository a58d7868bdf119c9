#pragma once
// A material written as a small JSON record: the ".mat" files of the content
// packs and the inline materials of templates.
//
//   {"shader": "Lit", "queue": 2000, "blend": "opaque", "cull": "back",
//    "depthWrite": true, "depthTest": true,
//    "floats": {"_Glossiness": 0.1}, "colors": {"_Color": [0.9, 0.9, 1, 1]},
//    "vectors": {"_ShadowPlane": [0, -140, 360, 400]}}
//
// Every key is optional (a bare {} is a white lit material); unknown keys are
// skipped. A value of the wrong kind makes the whole record unreadable, so the
// caller can say so and use its fallback rather than draw half a material.
#include <memory>
#include <string>

#include "engine/json/JsonBinding.h"
#include "engine/render/Material.h"

namespace eng {

// The material named name, or none with the reason in error.
std::shared_ptr<Material> ReadMaterialRecord(const json::Json& record, const std::string& name, std::string* error);
// The same from text.
std::shared_ptr<Material> ReadMaterialText(const std::string& text, const std::string& name, std::string* error);

}  // namespace eng
