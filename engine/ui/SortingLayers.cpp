/*
 * Keeps one list for the whole process, in which a name's index is its rank; Set replaces it, so
 * ranks taken earlier may no longer fit.
 */
#include "engine/ui/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"

namespace eng {

namespace {
std::vector<std::string>& List() {
  static std::vector<std::string>* names = new std::vector<std::string>{"Default", "UI", "Effect"};
  return *names;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
  // Removed wherever it stands and put back in front, so it occurs once and the fallback rank 0 is
  // right.
  std::erase(names, std::string("Default"));
  names.insert(names.begin(), "Default");
  List() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() { return List(); }

int SortingLayers::Rank(const std::string& name) {
  const auto& names = List();
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<int>(it - names.begin());
  static std::set<std::string> reported;
  if (reported.insert(name).second) GetLogger("UiSystem")->warn("unknown sorting layer {}; using Default", name);
  return 0;
}

}  // namespace eng
