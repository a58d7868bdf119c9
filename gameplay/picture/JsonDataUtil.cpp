/*
 * Walks a parsed JSON tree and fills a scene record by record. ReadJson parses the text and sends
 * each top-level field to a reader; lists go through ReadList, which calls a per-item reader, and
 * those end in the Read overloads for single values. Failures stay local: a bad value costs its
 * field, an unreadable item costs its list entry, and only a bad root costs the scene. Item
 * readers return false to report an unreadable item, and their caller logs it.
 */
#include "gameplay/picture/JsonDataUtil.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"

using namespace DedodiZavo;
using Json = eng::json::Json;

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("JsonDataUtil");
  return log;
}

// The value of key in object, or none when it is missing or null.
const Json* Field(const Json& object, const char* key) {
  // Missing and null are treated alike, so neither causes a warning and the default stays.
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

void WrongKind(const char* key, const char* wanted) { Log()->warn("scene field {} is not {}; default kept", key, wanted); }

// out is assigned only after every test has passed, which is what keeps the default on a wrong
// value.
void Read(const Json& object, const char* key, int& out) {
  const Json* value = Field(object, key);
  if (!value) return;
  // A number written with a fraction, even 1.0, is not an integer to the parser and is refused.
  if (!value->is_number_integer()) return WrongKind(key, "a whole number");
  // Reading into the wider type first lets the range be tested before narrowing: 3000000000 is
  // refused instead of wrapping.
  const auto v = value->get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) return WrongKind(key, "an int");
  out = static_cast<int>(v);
}

// names and out must both hold count entries. On false, out may already be partly filled, so the
// callers pass a local array and copy it only on success.
bool Components(const Json& value, const char* const* names, int count, float* out) {
  if (!value.is_object()) return false;
  for (int i = 0; i < count; ++i) {
    const Json* c = Field(value, names[i]);
    if (!c) continue;  // a missing component stays 0 (alpha 0 for colours, as the wire form)
    if (!c->is_number()) return false;
    out[i] = c->get<float>();
  }
  return true;
}

bool ToVector(const Json& value, glm::vec3& out) {
  static const char* const names[] = {"x", "y", "z"};
  // The zeros replace the field's default as a whole: {"x": 1} gives (1, 0, 0), whatever the
  // vector held before.
  float v[3] = {0, 0, 0};
  if (!Components(value, names, 3, v)) return false;
  out = glm::vec3(v[0], v[1], v[2]);
  return true;
}

// Returning bool with this parameter order lets ReadPicture pass the function straight to ReadList
// as the item reader for ColorTypes.
bool ToColor(const Json& value, glm::vec4& out) {
  static const char* const names[] = {"r", "g", "b", "a"};
  float v[4] = {0, 0, 0, 0};
  if (!Components(value, names, 4, v)) return false;
  out = glm::vec4(v[0], v[1], v[2], v[3]);
  return true;
}

void Read(const Json& object, const char* key, glm::vec3& out) {
  if (const Json* value = Field(object, key); value && !ToVector(*value, out)) WrongKind(key, "a vector");
}

void Read(const Json& object, const char* key, glm::vec4& out) {
  if (const Json* value = Field(object, key); value && !ToColor(*value, out)) WrongKind(key, "a colour");
}

// A list whose items are read by readItem; an item that is not an object is skipped.
template <class T, class F>
void ReadList(const Json& object, const char* key, std::vector<T>& out, F&& readItem) {
  const Json* value = Field(object, key);
  if (!value) return;
  if (!value->is_array()) return WrongKind(key, "a list");
  for (const auto& item : *value) {
    // A fresh record per item keeps values of one entry from leaking into the next when a field is
    // missing.
    T record{};
    if (readItem(item, record)) {
      out.push_back(std::move(record));
    } else {
      Log()->warn("an entry of scene field {} is not readable; skipped", key);
    }
  }
}

// Fails only for an item that is no object. A wrong field inside is logged by Read and the record
// is still kept, with that field at its default.
bool ReadDomino(const Json& item, DominoData& out) {
  if (!item.is_object()) return false;
  Read(item, "Index", out.Index);
  Read(item, "Color", out.Color);
  Read(item, "Pos", out.Pos);
  Read(item, "Rot", out.Rot);
  Read(item, "Sal", out.Sal);
  Read(item, "Color2", out.Color2);
  Read(item, "MarkIndex", out.MarkIndex);
  Read(item, "MessageType", out.MessageType);
  return true;
}

bool ReadObjFrame(const Json& item, ObjFrameData& out) {
  if (!item.is_object()) return false;
  Read(item, "Index", out.Index);
  Read(item, "Pos", out.Pos);
  Read(item, "Rot", out.Rot);
  return true;
}

bool ReadObjFrameList(const Json& item, ObjFrameDataList& out) {
  if (!item.is_object()) return false;
  ReadList(item, "ObjFrameDatas", out.ObjFrameDatas, ReadObjFrame);
  return true;
}

// Keys stay text here and the map orders them as text, so "10" comes before "2"; nothing checks
// that a key is a number.
void ReadFrameDic(const Json& object, const char* key, std::map<std::string, ObjFrameDataList>& out) {
  const Json* value = Field(object, key);
  if (!value) return;
  if (!value->is_object()) return WrongKind(key, "an object of frame times");
  for (auto it = value->begin(); it != value->end(); ++it) {
    ObjFrameDataList list;
    if (ReadObjFrameList(it.value(), list)) {
      out.emplace(it.key(), std::move(list));
    } else {
      Log()->warn("frame {} of scene field {} is not readable; skipped", it.key(), key);
    }
  }
}

bool ReadStart(const Json& item, StartPos& out) {
  if (!item.is_object()) return false;
  Read(item, "Index", out.Index);
  // An absent node is no error: the start keeps its default Node. A node of the wrong kind is
  // logged and the start is kept too.
  if (const Json* node = Field(item, "Node"); node && !ReadDomino(*node, out.Node)) WrongKind("Node", "a node");
  return true;
}

bool ReadPath(const Json& item, Path& out) {
  if (!item.is_object()) return false;
  Read(item, "Index", out.Index);
  ReadList(item, "Nodes", out.Nodes, ReadDomino);
  return true;
}

bool ReadPicture(const Json& item, Picture& out) {
  if (!item.is_object()) return false;
  Read(item, "Index", out.Index);
  Read(item, "Width", out.Width);
  Read(item, "Height", out.Height);
  ReadList(item, "ColorTypes", out.ColorTypes, ToColor);
  ReadList(item, "Nodes", out.Nodes, ReadDomino);
  return true;
}

}  // namespace

std::optional<JsonData> JsonDataUtil::ReadJson(const std::string& text, std::string* error) {
  // With exceptions off, malformed text gives a discarded value, which is told apart below from
  // valid JSON whose root is, say, a list.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    const std::string why = root.is_discarded() ? "not JSON" : "not a JSON object";
    Log()->error("scene text refused: {}", why);
    if (error) *error = why;
    return std::nullopt;
  }
  JsonData scene;
  Read(root, "LeftDownPos", scene.LeftDownPos);
  Read(root, "RightUpPos", scene.RightUpPos);
  ReadList(root, "StartPosList", scene.StartPosList, ReadStart);
  ReadList(root, "PathList", scene.PathList, ReadPath);
  ReadList(root, "PictureList", scene.PictureList, ReadPicture);
  // FrameDic sits one level down, so its parent must be proven an object before the look-up. With
  // no frames at all, as for the text {}, the scene is still returned with defaults.
  if (const Json* frames = Field(root, "FrameData")) {
    if (frames->is_object()) {
      ReadFrameDic(*frames, "FrameDic", scene.FrameData.FrameDic);
    } else {
      WrongKind("FrameData", "a frame table");
    }
  }
  return scene;
}
