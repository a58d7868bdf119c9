#pragma once
// Answers the engine's late-bound sprite-atlas requests from the bundles while
// it is enabled: the atlas of tag t is "Main/SpriteAtlas/t.spriteatlas", or none.
#include <string>

#include "engine/assets/SpriteAtlasRequests.h"
#include "engine/scene/Component.h"

class AtlasLoader : public eng::Component, public eng::SpriteAtlasRequests::Answerer {
 public:
  static constexpr const char* kAtlasPathFormat = "Main/SpriteAtlas/{0}.spriteatlas";

  void OnAtlasRequested(const std::string& tag, const eng::SpriteAtlasRequests::Answer& answer) override;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;
};
