/*
 * Builds the fixed bundle names the loader starts from and cuts file names out of paths.
 */
#include "core/bundles/Utility.h"

#include "core/config/Global.h"
#include "core/util/Digest.h"

std::string Utility::GetManifestBundlePath() {
  return std::string(Global::MainGameName) + "/" + Digest::HashedPackName("manifest", false) +
         Global::BundleExtName;
}

std::string Utility::GetPlatformName() { return "bundles"; }

std::string Utility::GetAssetName(const std::string& path) {
  // Either slash counts: "UI\Main/a.png" gives "a.png".
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
