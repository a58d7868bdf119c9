#pragma once
// A stand-in's record of the calls it took: one JSON line per call, appended to
// <data folder>/services/<file>, so a run shows what the outside services were
// told. Without a data folder nothing is written; a file that cannot be written
// gets one warning and the calls go on. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

using TextParams = std::vector<std::pair<std::string, std::string>>;

class StandInRecord {
 public:
  explicit StandInRecord(std::string fileName) : fileName_(std::move(fileName)) {}

  // {"call": call, "args": args}, parameters in the order given.
  void Write(std::string_view call, nlohmann::ordered_json args);
  // A call the service refused: {"call": call, "args": args, "refused": why}.
  void Write(std::string_view call, nlohmann::ordered_json args, std::string_view refused);
  // Where the lines go this run; empty without a data folder.
  std::string FilePath() const;

  // Keys and app ids never reach the file: "(set, N chars)", or "(not set)".
  static std::string Secret(std::string_view value);
  // A text map as a JSON object in its order (a later repeat of a key wins).
  static nlohmann::ordered_json Object(const TextParams& params);
  // A float as the double its shortest text reads as, so 0.1f is written 0.1.
  static double FloatAsWritten(float value);

 private:
  std::string fileName_;
  bool warned_ = false;
};

}  // namespace eng
