#pragma once
// Sprites by asset path through the resource layer: "….png" and "….jpg" files
// as whole-texture sprites, "….spriteatlas#name" as the sprite of that name in
// the atlas. Installed as the canvas layer's sprite loader, so template images
// and code load sprites the same way.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

class SpriteLoader {
 public:
  // Makes the canvas layer load sprites through ResourcesManager (once is enough).
  static void Install();
  // None when the path names nothing loadable (the resource layer logs why).
  static std::shared_ptr<eng::Sprite> Load(const std::string& path);
};
