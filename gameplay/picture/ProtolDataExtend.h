#pragma once
// Wire records to engine values, and the wire scene records to the engine-typed
// scene model (SceneRecords.h). Frame times become text keys in general format
// with up to seven significant digits ("0.5").
#include <string>

#include <glm/glm.hpp>

#include "gameplay/picture/PColor.h"
#include "gameplay/picture/PictureRecords.pb.h"
#include "gameplay/picture/SceneRecords.h"

class ProtolDataExtend {
 public:
  static glm::vec3 GetVector(const ProtobufData::pb::PVector3& v) { return {v.x(), v.y(), v.z()}; }
  static glm::vec4 GetColor(const ProtobufData::pb::PColor& c) { return {c.r(), c.g(), c.b(), c.a()}; }
  static ProtobufData::PColor ToColor(const ProtobufData::pb::PColor& c) { return {c.r(), c.g(), c.b(), c.a()}; }

  static DedodiZavo::DominoData ToDominoData(const ProtobufData::pb::PDominoData& data);
  static DedodiZavo::StartPos ToStartPos(const ProtobufData::pb::PStartPos& start);
  static DedodiZavo::Path ToPath(const ProtobufData::pb::PPath& path);
  static DedodiZavo::Picture ToPicture(const ProtobufData::pb::PPicture& picture);
  static DedodiZavo::ObjFrameData ToObjFrameData(const ProtobufData::pb::PObjFrameData& frame);
  static DedodiZavo::ObjFrameDataList ToObjFrameDataList(const ProtobufData::pb::PObjFrameDataList& list);
  // Two times with the same text keep the entry met first.
  static DedodiZavo::FrameData ToFrameData(const ProtobufData::pb::PFrameData& table);
  static DedodiZavo::JsonData ToJsonData(const ProtobufData::pb::PJsonData& scene);
  static std::string FrameKey(float time);
};
