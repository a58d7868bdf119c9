/*
 * Serves the engine's requests for sprite atlases by tag, registering itself while active and
 * loading each atlas through ResourcesManager.
 */
#include "core/resources/AtlasLoader.h"

#include "core/resources/ResourcesManager.h"
#include "core/util/TextFormatter.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"

PIXOLET_REGISTER_COMPONENT(AtlasLoader, "AtlasLoader")

void AtlasLoader::OnActivated() { eng::SpriteAtlasRequests::Add(this); }
void AtlasLoader::OnDeactivated() { eng::SpriteAtlasRequests::Remove(this); }
// Removal is repeated here so that no pointer to this object stays registered after it is gone.
void AtlasLoader::OnDestroyed() { eng::SpriteAtlasRequests::Remove(this); }

void AtlasLoader::OnAtlasRequested(const std::string& tag, const eng::SpriteAtlasRequests::Answer& answer) {
  static eng::Logger log = eng::GetLogger("AtlasLoader");
  log->error("RequestAtlas:{}", tag);
  // The tag only ever names an entry of the asset map, never a file.
  auto atlas = ResourcesManager::Load(TextFormatter::Format(kAtlasPathFormat, tag));
  if (!atlas) log->warn("no sprite atlas for tag {}", tag);
  // Sent even when atlas is null, so the requester learns that there is none.
  if (answer) answer(std::move(atlas));
}
