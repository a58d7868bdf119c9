#pragma once
// Lists as JSON arrays through a one-field wrapper object {"list": [...]}:
// ListToJson gives the array text alone, JsonToList reads such an array back
// (null when it is none), and the trimming form also drops each object member
// whose value is "" and which another member follows, when its name is made of
// letters, digits, "_" and "@". The trimming works on the parsed document, so
// a text value that merely looks like such a member is never cut.
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonBinding.h"

namespace ZovEventSystem::Utils {

class JsonHelper {
 public:
  template <class T>
  static std::string ListToJson(const std::vector<T>& list) {
    return ArrayPart(Dump(Wrapped(eng::json::ToJsonValue(list))));
  }

  template <class T>
  static std::string ListToJsonAndTrimmingEmptyFields(const std::vector<T>& list) {
    eng::json::Json doc = Wrapped(eng::json::ToJsonValue(list));
    TrimEmptyFields(doc);
    return ArrayPart(Dump(doc));
  }

  template <class T>
  static std::optional<std::vector<T>> JsonToList(const std::string& json) {
    const eng::json::Json doc = eng::json::Json::parse("{\"list\":" + json + "}", nullptr, false);
    std::vector<T> list;
    if (!doc.is_object() || !eng::json::FromJsonValue(doc["list"], list)) return std::nullopt;
    return list;
  }

  // The trimming rule over a document, at every depth.
  static void TrimEmptyFields(eng::json::Json& doc);

 private:
  static eng::json::Json Wrapped(eng::json::Json list);
  // Compact; text that is not UTF-8 is written with replacement characters.
  static std::string Dump(const eng::json::Json& doc);
  // From after the first ":" to before the last "}".
  static std::string ArrayPart(const std::string& wrapped);
};

}  // namespace ZovEventSystem::Utils
