#pragma once
// Wire records to engine values.
#include <glm/glm.hpp>

#include "gameplay/picture/PColor.h"
#include "gameplay/picture/PictureRecords.pb.h"

class ProtolDataExtend {
 public:
  static glm::vec3 GetVector(const ProtobufData::pb::PVector3& v) { return {v.x(), v.y(), v.z()}; }
  static glm::vec4 GetColor(const ProtobufData::pb::PColor& c) { return {c.r(), c.g(), c.b(), c.a()}; }
  static ProtobufData::PColor ToColor(const ProtobufData::pb::PColor& c) { return {c.r(), c.g(), c.b(), c.a()}; }
};
