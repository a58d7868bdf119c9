#pragma once
// Sprites by asset path for interface templates. The resource layer installs a
// loader; a path nobody can load is logged once with the template and node
// that asked, and draws a visible placeholder instead.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace eng {

class UiSprites {
 public:
  using Loader = std::function<std::shared_ptr<Sprite>(const std::string& path)>;
  static void SetLoader(Loader loader);
  static void Register(const std::string& path, std::shared_ptr<Sprite> sprite);
  // The sprite at path; the placeholder (logged with who asked) when none.
  static std::shared_ptr<Sprite> Find(const std::string& path, const std::string& askedBy);
  // Magenta and white squares: obviously not art.
  static const std::shared_ptr<Sprite>& Placeholder();
  static void Reset();
};

}  // namespace eng
