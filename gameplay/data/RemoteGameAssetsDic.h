#pragma once
// The catalogue file's root: category names in display order, the pictures by
// category in file order (a second set for A/B group B) and the daily pictures.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/data/GameAssetInfo.h"

// Category name and its pictures, in file order.
using CategoryList = std::vector<std::pair<std::string, std::vector<GameAssetInfoPtr>>>;

class RemoteGameAssetsDic {
 public:
  std::vector<std::string> category;
  CategoryList Res;
  std::optional<CategoryList> ResB;
  std::optional<std::vector<GameAssetInfoPtr>> CustomRes;

  // ResB for players of group B while A/B testing is on; otherwise Res. A file
  // without ResB serves Res to everyone.
  const CategoryList& getRes() const;
  // The daily pictures; an empty list is kept when the file had none.
  std::vector<GameAssetInfoPtr>& getCustomRes();

  // Reads the catalogue text. Text that is not a JSON object fails (false, reason in
  // error). A missing or malformed part (category, Res, an entry) is logged and left
  // empty, so a damaged file still opens the game.
  static bool Parse(const std::string& text, RemoteGameAssetsDic& out, std::string* error = nullptr);
  // The JSON form, keys in file order (tests and tools).
  std::string ToJson() const;
};
