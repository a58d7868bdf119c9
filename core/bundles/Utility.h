#pragma once
// Small helpers of the bundle loader.
#include <string>

class Utility {
 public:
  // The bundle-mode switch; loading does not depend on it (see ResourcesManager).
  static inline bool ActiveBundleMode = false;

  // "mainshell/manifest.bundle" while bundle-name hashing is off.
  static std::string GetManifestBundlePath();
  // Name of the platform manifest bundle: "bundles" on the platforms the game runs.
  static std::string GetPlatformName();
  // The file name of a path: name plus extension.
  static std::string GetAssetName(const std::string& path);
};
