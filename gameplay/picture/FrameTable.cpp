/*
 * Turns a table keyed by text into one keyed and ordered by number. Convert parses the source
 * bytes, passes the message through FromTextKeys and writes the result; a parse failure returns
 * before any writing.
 */
#include "gameplay/picture/FrameTable.h"

#include <charconv>
#include <cmath>
#include <map>

#include "engine/base/Log.h"
#include "gameplay/picture/SerializeUtil.h"

using ProtobufData::pb::PFrameData;
using ProtobufData::pb::PTextFrameData;

namespace {
eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("FrameTable");
  return log;
}
}  // namespace

PFrameData FrameTable::FromTextKeys(const PTextFrameData& source) {
  // The float key sorts "10" after "2", which text order would not. The pointers refer into
  // source, so lists are copied only once, into the result.
  std::map<float, const ProtobufData::pb::PObjFrameDataList*> byTime;
  for (const auto& entry : source.framedic()) {
    const std::string& key = entry.key();
    float time = 0.0f;
    const char* begin = key.data();
    const char* end = begin + key.size();
    while (begin < end && *begin == ' ') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, time);
    // from_chars may stop early, so ptr != end refuses "1.5s". It also accepts "nan", which would
    // break the map's ordering; isfinite keeps it out.
    if (ec != std::errc() || ptr != end || !std::isfinite(time)) {
      Log()->warn("frame time is not a number, entry skipped: {}", key);
      continue;
    }
    byTime.emplace(time, &entry.value());  // emplace keeps the first of equal times
  }
  PFrameData table;
  for (const auto& [time, list] : byTime) {
    auto* entry = table.add_framedic();
    entry->set_key(time);
    *entry->mutable_value() = *list;
  }
  return table;
}

bool FrameTable::Convert(const std::vector<uint8_t>& sourceBytes, const std::string& outPath, std::string* error) {
  PTextFrameData source;
  if (!SerializeUtil::ReadData(sourceBytes, source, error)) return false;
  return SerializeUtil::WriteData(outPath, FromTextKeys(source), error);
}
