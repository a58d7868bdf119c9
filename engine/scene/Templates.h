#pragma once
// Templates: JSON node trees instantiated by path under a parent.
//
//   {
//     "name": "Lamp", "active": true, "layer": 0,
//     "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//     "components": [
//       {"type": "Game.Blinker", "enabled": true, "fields": {"period": 0.5, "bulb": "Bulb"}}
//     ],
//     "children": [{"name": "Bulb"}]
//   }
//
// Rotation is Euler degrees. "components" may also be an object keyed by full
// type name ({"Game.Blinker": {"period": 0.5}}). Each component is created through
// ComponentRegistry and reads its fields in Component::ReadFields before any of
// its lifecycle callbacks run: the tree is built inactive, references are
// resolved, and only then is it attached and activated.
//
// Text comes from the source hook when one is set (bundles), else from the
// folder: folder + "/" + path + ".json". A missing or malformed template is a
// logged error and gives null; an unknown component type is a logged error and
// the node is still built.
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/SceneObject.h"

namespace eng {

class Templates {
 public:
  using Source = std::function<std::optional<std::string>(const std::string& path)>;
  // Maps an asset path of a template to what the resource layer wants; none when
  // the asset does not exist.
  using AssetResolver = std::function<std::optional<std::string>(const std::string& path)>;

  static void SetFolder(std::string folder);
  static const std::string& Folder();
  static void SetSource(Source source);
  static void SetAssetResolver(AssetResolver resolver);
  static const AssetResolver& GetAssetResolver();

  static SceneObject* Instantiate(const std::string& path, SceneObject* parent = nullptr);
  // label names the text in log lines.
  static SceneObject* InstantiateFromText(const std::string& json, SceneObject* parent = nullptr,
                                          const std::string& label = "<text>");

  // The template's text, from the source hook or the folder; none when missing.
  static std::optional<std::string> LoadText(const std::string& path);
  // Parsed templates are kept by path; a changed folder or source drops them.
  static void ClearCache();
  // Folder, source, resolver and cache back to nothing (tests).
  static void Reset();
};

}  // namespace eng
