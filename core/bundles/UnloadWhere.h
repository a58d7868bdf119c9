#pragma once
// Unloads the entries of a name-keyed table of loaded things that a test picks.
// Each is taken out of the table before any is unloaded, so an unload that
// reaches back into the table finds a consistent one.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

template <class Item, class Pick>
void UnloadWhere(std::map<std::string, std::shared_ptr<Item>>& table, Pick pick) {
  std::vector<std::shared_ptr<Item>> doomed;
  for (auto it = table.begin(); it != table.end();) {
    if (pick(it->first)) {
      doomed.push_back(it->second);
      it = table.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& item : doomed) item->Unload();
}

// Every entry whose name is not in keep.
template <class Item>
void UnloadAllBut(std::map<std::string, std::shared_ptr<Item>>& table, const std::vector<std::string>& keep) {
  UnloadWhere(table,
              [&keep](const std::string& name) { return std::find(keep.begin(), keep.end(), name) == keep.end(); });
}
