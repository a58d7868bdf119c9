/*
 * Keeps, for each bundle, the list of bundles it names directly, and works out the full set on
 * request. Parse and Add both end in the same map, so self-references are dropped either way, and
 * ToJson writes back the shape that Parse reads. A dependency without an entry of its own counts
 * as having none.
 */
#include "engine/assets/BundleManifest.h"

#include <algorithm>
#include <deque>
#include <set>

#include "engine/json/JsonBinding.h"

namespace eng {

std::shared_ptr<BundleManifest> BundleManifest::Parse(const std::string& text, std::string* error) {
  auto doc = json::Json::parse(text, nullptr, false);
  // With exceptions switched off, malformed text yields a discarded value, which must be tested
  // before it is used as an object.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_object()) {
    if (error) *error = "bundle manifest: not a manifest record";
    return nullptr;
  }
  auto manifest = std::make_shared<BundleManifest>();
  for (const auto& [name, deps] : doc["bundles"].items()) {
    std::vector<std::string> list;
    // A bundle whose value is not an array is still registered, with no dependencies, and
    // non-string items are passed over.
    if (deps.is_array()) {
      for (const auto& d : deps) {
        if (d.is_string()) list.push_back(d.get<std::string>());
      }
    }
    manifest->Add(name, std::move(list));
  }
  return manifest;
}

std::string BundleManifest::ToJson() const {
  json::Json bundles = json::Json::object();
  for (const auto& [name, deps] : direct_) bundles[name] = deps;
  json::Json doc;
  doc["bundles"] = bundles;
  return doc.dump(1, '\t');
}

void BundleManifest::Add(const std::string& bundle, std::vector<std::string> dependencies) {
  dependencies.erase(std::remove(dependencies.begin(), dependencies.end(), bundle), dependencies.end());
  direct_[bundle] = std::move(dependencies);
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const auto& [name, deps] : direct_) names.push_back(name);
  return names;
}

std::vector<std::string> BundleManifest::GetDirectDependencies(const std::string& bundle) const {
  auto it = direct_.find(bundle);
  return it == direct_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> BundleManifest::GetAllDependencies(const std::string& bundle) const {
  std::vector<std::string> out;
  // Marking the bundle itself as seen keeps it out of the result, and the set lets cycles end. If
  // A needs B and C, and B needs A and D, the result for A is B, C, D.
  std::set<std::string> seen{bundle};
  std::deque<std::string> queue{bundle};
  while (!queue.empty()) {
    auto current = queue.front();
    queue.pop_front();
    for (const auto& dep : GetDirectDependencies(current)) {
      if (seen.insert(dep).second) {
        out.push_back(dep);
        queue.push_back(dep);
      }
    }
  }
  return out;
}

}  // namespace eng
