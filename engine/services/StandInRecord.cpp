#include "engine/services/StandInRecord.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/AppPaths.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("StandInRecord");
  return log;
}

}  // namespace

std::string StandInRecord::FilePath() const {
  const std::string& dataDir = AppPaths::DataDir();
  if (dataDir.empty()) return "";
  return (std::filesystem::path(dataDir) / "services" / fileName_).string();
}

// An empty reason means the call was accepted, and the "refused" key is left out.
void StandInRecord::Write(std::string_view call, nlohmann::ordered_json args) { Write(call, std::move(args), {}); }

void StandInRecord::Write(std::string_view call, nlohmann::ordered_json args, std::string_view refused) {
  const std::string path = FilePath();
  if (path.empty()) return;
  nlohmann::ordered_json line;
  line["call"] = call;
  line["args"] = std::move(args);
  if (!refused.empty()) line["refused"] = refused;
  std::error_code ec;
  // The error code overload keeps a failure from throwing; a missing folder then shows as a failed
  // open below.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  // Texts that are not UTF-8 are written with replacement characters, never thrown on.
  if (out) out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  if (out) return;
  if (!warned_) Log()->warn("cannot write {}; this service's calls go unrecorded", path);
  warned_ = true;
}

std::string StandInRecord::Secret(std::string_view value) {
  if (value.empty()) return "(not set)";
  // The size counts bytes, so "abcd" gives "(set, 4 chars)" and a non-ASCII letter counts more
  // than once.
  return "(set, " + std::to_string(value.size()) + " chars)";
}

nlohmann::ordered_json StandInRecord::Object(const TextParams& params) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  // A repeated key keeps its first place but takes the last value: a=1, b=2, a=3 gives
  // {"a":"3","b":"2"}.
  for (const auto& [key, value] : params) object[key] = value;
  return object;
}

double StandInRecord::FloatAsWritten(float value) {
  if (!std::isfinite(value)) return value;
  char text[64];
  // Without a precision, to_chars gives the shortest text that reads back as the same float.
  const auto written = std::to_chars(text, text + sizeof(text), value);
  double out = value;
  std::from_chars(text, written.ptr, out);
  return out;
}

}  // namespace eng
