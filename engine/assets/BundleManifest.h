#pragma once
// The bundle-dependency manifest: every bundle of a build and the bundles each
// one needs. Packed as the object "AssetBundleManifest" (JSON:
// {"bundles": {"name": ["dependency", ...], ...}}).
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class BundleManifest {
 public:
  static constexpr const char* kObjectName = "AssetBundleManifest";

  static std::shared_ptr<BundleManifest> Parse(const std::string& text, std::string* error = nullptr);
  std::string ToJson() const;

  void Add(const std::string& bundle, std::vector<std::string> dependencies);
  bool Has(const std::string& bundle) const { return direct_.count(bundle) != 0; }
  std::vector<std::string> GetAllAssetBundles() const;
  std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
  // Direct and indirect, each once, nearest first; never the bundle itself.
  std::vector<std::string> GetAllDependencies(const std::string& bundle) const;

 private:
  std::map<std::string, std::vector<std::string>> direct_;
};

}  // namespace eng
