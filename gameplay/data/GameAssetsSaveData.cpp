/*
 * Turns the finished cells into one text for the stored record and back. The two methods mirror
 * each other: cells (1,2) and (3,4) become "1,2|3,4", and an empty list becomes an empty text,
 * which reads back as an empty list.
 */
#include "gameplay/data/GameAssetsSaveData.h"

#include <charconv>

#include "engine/base/Log.h"

namespace {

bool ParseInt(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character that does not fit, so end must reach the end of the
  // text; "12x" is refused.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string GameAssetsSaveData::FinishedList2Str(const std::vector<Cell>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += "|";
    out += std::to_string(list[i].first) + "," + std::to_string(list[i].second);
  }
  return out;
}

std::vector<GameAssetsSaveData::Cell> GameAssetsSaveData::FinishedStr2List(const std::string& str) {
  std::vector<Cell> cells;
  if (str.empty()) return cells;
  std::string_view rest = str;
  while (true) {
    const size_t bar = rest.find('|');
    // For the last piece bar is npos, and substr then takes everything left.
    const std::string_view piece = rest.substr(0, bar);
    const size_t comma = piece.find(',');
    Cell cell;
    if (comma == std::string_view::npos || !ParseInt(piece.substr(0, comma), cell.first) ||
        !ParseInt(piece.substr(comma + 1), cell.second)) {
      static eng::Logger log = eng::GetLogger("GameAssetsSaveData");
      log->error("finished cells: '{}' is not a cell; {} cells read before it", std::string(piece), cells.size());
      return cells;
    }
    cells.push_back(cell);
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return cells;
}
