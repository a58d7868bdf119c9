/*
 * Converts decoded protobuf scene records into the engine's scene structs by copying them value by
 * value. ToJsonData is the top of the tree: it walks start positions, paths, pictures and the
 * frame table, and each converter calls the one for the level below, down to the vector and colour
 * helpers. List order is kept. An unset sub-record reads as protobuf's default instance, so no
 * null checks are needed.
 */
#include "gameplay/picture/ProtolDataExtend.h"

#include <cstdio>

using namespace DedodiZavo;
namespace pb = ProtobufData::pb;

DominoData ProtolDataExtend::ToDominoData(const pb::PDominoData& data) {
  DominoData out;
  out.Index = data.index();
  out.Color = GetColor(data.color());
  out.Pos = GetVector(data.pos());
  out.Rot = GetVector(data.rot());
  out.Sal = GetVector(data.sal());
  out.Color2 = GetColor(data.color2());
  out.MarkIndex = data.markindex();
  out.MessageType = data.messagetype();
  return out;
}

StartPos ProtolDataExtend::ToStartPos(const pb::PStartPos& start) {
  return StartPos{start.index(), ToDominoData(start.node())};
}

Path ProtolDataExtend::ToPath(const pb::PPath& path) {
  Path out;
  out.Index = path.index();
  for (const auto& node : path.nodes()) out.Nodes.push_back(ToDominoData(node));
  return out;
}

Picture ProtolDataExtend::ToPicture(const pb::PPicture& picture) {
  Picture out;
  out.Index = picture.index();
  out.Width = picture.width();
  out.Height = picture.height();
  for (const auto& color : picture.colortypes()) out.ColorTypes.push_back(GetColor(color));
  for (const auto& node : picture.nodes()) out.Nodes.push_back(ToDominoData(node));
  return out;
}

ObjFrameData ProtolDataExtend::ToObjFrameData(const pb::PObjFrameData& frame) {
  // Braces fill the struct in field order. Pos and Rot share a type, so swapping those fields in
  // the struct would still compile and silently exchange them.
  return ObjFrameData{frame.index(), GetVector(frame.pos()), GetVector(frame.rot())};
}

ObjFrameDataList ProtolDataExtend::ToObjFrameDataList(const pb::PObjFrameDataList& list) {
  ObjFrameDataList out;
  for (const auto& frame : list.objframedatas()) out.ObjFrameDatas.push_back(ToObjFrameData(frame));
  return out;
}

std::string ProtolDataExtend::FrameKey(float time) {
  char text[32];
  // 0.5 gives "0.5" and 2.0 gives "2". Times that differ only beyond seven significant digits get
  // the same key.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(time));
  return text;
}

FrameData ProtolDataExtend::ToFrameData(const pb::PFrameData& table) {
  FrameData out;
  // The map sorts keys as text, so "10" comes before "2"; do not take its order for time order.
  for (const auto& entry : table.framedic()) out.FrameDic.emplace(FrameKey(entry.key()), ToObjFrameDataList(entry.value()));
  return out;
}

JsonData ProtolDataExtend::ToJsonData(const pb::PJsonData& scene) {
  JsonData out;
  out.LeftDownPos = GetVector(scene.leftdownpos());
  out.RightUpPos = GetVector(scene.rightuppos());
  for (const auto& start : scene.startposlist()) out.StartPosList.push_back(ToStartPos(start));
  for (const auto& path : scene.pathlist()) out.PathList.push_back(ToPath(path));
  for (const auto& picture : scene.picturelist()) out.PictureList.push_back(ToPicture(picture));
  out.FrameData = ToFrameData(scene.framedata());
  return out;
}
