#pragma once
// Resources shipped in the app's built-in content folder that are loaded by name,
// not from a bundle: the image placeholder, the launch screen, the built-in
// catalogue and unlock ladder, the Chinese text table, the SDK set-up asset.
// A name maps to the first file "<root>/<name><ext>" that exists, trying the
// extensions of its entry.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetObject.h"

namespace eng {

class BuiltinResources {
 public:
  struct Entry {
    std::string name;
    AssetKind kind;
    std::vector<std::string> extensions;  // tried in order
  };

  // The built-in content folder; empty: the runtime's content folder.
  static void SetRoot(std::string root);
  static std::string Root();

  // Known names; others are looked up by their own extension (for instance
  // "Splash.prefab") or, without one, as any packable file.
  static const std::vector<Entry>& Registry();
  // The file that a name resolves to, or "" when there is none.
  static std::string FindFile(const std::string& name);
  static bool Exists(const std::string& name) { return !FindFile(name).empty(); }
  // Loads and decodes; none with a log line when missing, of another kind or bad.
  static std::shared_ptr<AssetObject> Load(const std::string& name, AssetKind kind = AssetKind::Any);
  template <class T>
  static std::shared_ptr<T> Load(const std::string& name, AssetKind kind = AssetKind::Any) {
    auto object = Load(name, kind);
    return object ? object->As<T>() : nullptr;
  }
};

}  // namespace eng
