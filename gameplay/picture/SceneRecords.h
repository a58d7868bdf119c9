#pragma once
// The scene model in engine types (the older, text form of the wire records in
// PictureRecords.proto): start positions, node paths, pictures and the
// animation frame table. Vectors are glm::vec3, colours glm::vec4 (RGBA 0..1).
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace DedodiZavo {

struct DominoData {
  int Index = 0;
  glm::vec4 Color{0.0f};
  glm::vec3 Pos{0.0f};
  glm::vec3 Rot{0.0f};  // Euler angles
  glm::vec3 Sal{0.0f};  // scale
  glm::vec4 Color2{0.0f};
  int MarkIndex = 0;
  int MessageType = 0;
};

struct StartPos {
  int Index = 0;
  DominoData Node;
};

struct Path {
  int Index = 0;
  std::vector<DominoData> Nodes;
};

struct Picture {
  int Index = 0;
  int Width = 0;
  int Height = 0;
  std::vector<glm::vec4> ColorTypes;
  std::vector<DominoData> Nodes;
};

struct ObjFrameData {
  int Index = 0;
  glm::vec3 Pos{0.0f};
  glm::vec3 Rot{0.0f};
};

struct ObjFrameDataList {
  std::vector<ObjFrameData> ObjFrameDatas;
};

// Frame times as text keys ("0.5").
struct FrameData {
  std::map<std::string, ObjFrameDataList> FrameDic;
};

struct DominoDataList {
  std::vector<DominoData> NodeDatas;
  std::map<std::string, ObjFrameDataList> FrameDic;
};

struct JsonData {
  glm::vec3 LeftDownPos{0.0f};
  glm::vec3 RightUpPos{0.0f};
  std::vector<StartPos> StartPosList;
  std::vector<Path> PathList;
  std::vector<Picture> PictureList;
  ::DedodiZavo::FrameData FrameData;
};

}  // namespace DedodiZavo
