#pragma once
// Reads a scene file in its JSON text form into the engine-typed scene model,
// mapping fields by name: vectors {"x","y","z"}, colours {"r","g","b","a"},
// frame tables as objects keyed by frame time. Unknown keys are skipped; a field
// of the wrong kind keeps its default with a log line.
#include <optional>
#include <string>

#include "gameplay/picture/SceneRecords.h"

class JsonDataUtil {
 public:
  // None (with a log line and the reason in error) for text that is not a JSON object.
  static std::optional<DedodiZavo::JsonData> ReadJson(const std::string& text, std::string* error = nullptr);
};
