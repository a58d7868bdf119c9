#pragma once
// The asset map "Manifest.txt": which bundle holds each asset path. Shared by
// every instance; Load first empties it.
//   bundle line: "main\ui: anything" -> bundle "main/ui" (lower case, "/")
//   asset line:  "\tAssets/OutResources/Main/UI/Button.prefab" (leading tabs dropped)
#include <map>
#include <string>
#include <vector>

class Manifest {
 public:
  static void Init();
  static void Load(const std::string& text);

  static inline std::map<std::string, int> amap;               // asset path -> index in allBundles
  static inline std::map<std::string, std::vector<int>> bmap;  // bundle name -> indexes in allAssets
  static inline std::vector<std::string> allBundles;
  static inline std::vector<std::string> allAssets;
};
