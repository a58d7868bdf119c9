// The content documents from the built-in folder, the store and the content
// CDN: the version document, the file list, the update server's answer, the
// text asset map "Manifest.txt" and the bundle-dependency manifest. A file name
// from a list that is accepted never leads out of the store folder.
#include <string>

#include "core/bundles/Manifest.h"
#include "core/content/AssetFileRoot.h"
#include "core/content/AssetGameRoot.h"
#include "core/content/AssetGameVersions.h"
#include "core/content/ContentPath.h"
#include "core/content/ContentVersion.h"
#include "engine/assets/BundleManifest.h"
#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"
#include "tools/fuzz/FuzzTarget.h"

namespace {

const std::string kStore = "/store/";

void CheckInside(const std::string& name) {
  std::string joined;
  if (!ContentPath::JoinInside(kStore, name, joined)) return;
  FUZZ_CHECK(joined.rfind(kStore, 0) == 0);
  const std::string rest = joined.substr(kStore.size());
  FUZZ_CHECK(!rest.empty() && rest.front() != '/');
  FUZZ_CHECK(rest != ".." && rest.rfind("../", 0) != 0 && rest.find("/../") == std::string::npos &&
             (rest.size() < 3 || rest.compare(rest.size() - 3, 3, "/..") != 0));
  FUZZ_CHECK(rest.find('\\') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::SetLogLevel(eng::LogLevel::Off), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);

  AssetGameVersions versions;
  if (eng::json::FromJson(text, versions) && versions.assetGameVersions) {
    for (const auto& entry : *versions.assetGameVersions) {
      if (auto v = ContentVersion::TryParse(entry.version)) {
        FUZZ_CHECK(ContentVersion::TryParse(v->ToString()).has_value());
      }
    }
  }
  AssetFileRoot files;
  if (eng::json::FromJson(text, files) && files.assetNodes) {
    for (const auto& node : *files.assetNodes) {
      CheckInside(node.gameName);
      if (!node.assetFiles) continue;
      for (const auto& file : *node.assetFiles) CheckInside(file.fileName);
    }
  }
  AssetGameRoot answer;
  eng::json::FromJson(text, answer);
  CheckInside(text.substr(0, 256));

  Manifest::Load(text);
  for (const auto& [path, index] : Manifest::amap) {
    FUZZ_CHECK(index >= 0 && static_cast<size_t>(index) < Manifest::allBundles.size());
  }
  for (const auto& [bundle, indexes] : Manifest::bmap) {
    for (int i : indexes) FUZZ_CHECK(i >= 0 && static_cast<size_t>(i) < Manifest::allAssets.size());
  }
  if (auto manifest = eng::BundleManifest::Parse(text)) {
    for (const auto& name : manifest->GetAllAssetBundles()) manifest->GetAllDependencies(name);
  }
  return 0;
}
