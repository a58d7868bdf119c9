/*
 * Turns the catalogue text into shared picture records and back, and picks the set of pictures a
 * player sees. Parse reads the parts through ReadCategories and ReadPictures into a local
 * catalogue and moves it to out at the end, so a failed parse leaves out unchanged. ToJson goes
 * the other way through WriteCategories.
 */
#include "gameplay/data/RemoteGameAssetsDic.h"

#include "core/config/Env.h"
#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"

namespace {

using Json = eng::json::Json;

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("RemoteGameAssetsDic");
  return log;
}

std::vector<GameAssetInfoPtr> ReadPictures(const Json& list, const std::string& where) {
  std::vector<GameAssetInfoPtr> out;
  if (!list.is_array()) {
    Log()->error("catalogue: {} is not a list of pictures; left empty", where);
    return out;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    auto info = std::make_shared<GameAssetInfo>();
    if (!eng::json::FromJsonValue(list[i], *info)) {
      Log()->error("catalogue: entry {} of {} is not a picture; skipped", i, where);
      // Later pictures move up after a skipped entry, so a position in the result can differ from
      // the index in the file.
      continue;
    }
    out.push_back(std::move(info));
  }
  return out;
}

std::optional<CategoryList> ReadCategories(const Json& root, const char* key) {
  auto it = root.find(key);
  // A missing or null key gives nullopt, while a value of the wrong type gives an empty list. For
  // ResB this decides what group B gets: with nullopt getRes falls back to Res, but an empty list
  // is served as it is.
  if (it == root.end() || it->is_null()) return std::nullopt;
  CategoryList out;
  if (!it->is_object()) {
    Log()->error("catalogue: {} is not an object of categories; left empty", key);
    return out;
  }
  for (auto entry = it->begin(); entry != it->end(); ++entry)
    out.emplace_back(entry.key(), ReadPictures(entry.value(), std::string(key) + "." + entry.key()));
  return out;
}

Json WriteCategories(const CategoryList& list) {
  Json j = Json::object();
  for (const auto& [name, pictures] : list) {
    Json items = Json::array();
    for (const auto& p : pictures) items.push_back(eng::json::ToJsonValue(*p));
    j[name] = std::move(items);
  }
  return j;
}

}  // namespace

const CategoryList& RemoteGameAssetsDic::getRes() const {
  if (Env::ABTestEnabled() && Env::ABMode() == AB_MODE_TYPE::B && ResB) return *ResB;
  return Res;
}

std::vector<GameAssetInfoPtr>& RemoteGameAssetsDic::getCustomRes() {
  // Once the list has been created here, ToJson writes a CustomRes key even if the file had none.
  if (!CustomRes) CustomRes.emplace();
  return *CustomRes;
}

bool RemoteGameAssetsDic::Parse(const std::string& text, RemoteGameAssetsDic& out, std::string* error) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    if (error) *error = std::string("malformed JSON text: ") + e.what();
    return false;
  }
  if (!root.is_object()) {
    if (error) *error = "the catalogue is not a JSON object";
    return false;
  }
  RemoteGameAssetsDic parsed;
  if (auto it = root.find("category"); it == root.end() || !eng::json::FromJsonValue(*it, parsed.category)) {
    Log()->error("catalogue has no usable category list; no categories shown");
    // Drops whatever a failed read may have left in the list.
    parsed.category.clear();
  }
  if (auto res = ReadCategories(root, "Res")) {
    parsed.Res = std::move(*res);
  } else {
    Log()->error("catalogue has no Res; no pictures shown");
  }
  // Unlike Res, a missing ResB is normal and is not logged.
  parsed.ResB = ReadCategories(root, "ResB");
  if (auto it = root.find("CustomRes"); it != root.end() && !it->is_null())
    parsed.CustomRes = ReadPictures(*it, "CustomRes");
  out = std::move(parsed);
  return true;
}

std::string RemoteGameAssetsDic::ToJson() const {
  Json root = Json::object();
  root["category"] = category;
  root["Res"] = WriteCategories(Res);
  // Optional parts are written only when present, so an absent one is still absent after Parse
  // reads the text back.
  if (ResB) root["ResB"] = WriteCategories(*ResB);
  if (CustomRes) {
    Json items = Json::array();
    for (const auto& p : *CustomRes) items.push_back(eng::json::ToJsonValue(*p));
    root["CustomRes"] = std::move(items);
  }
  return root.dump();
}
