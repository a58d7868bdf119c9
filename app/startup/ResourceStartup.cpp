/*
 * Brings up the resource layer and then audio in one pass, each stage starting only after the one
 * before it has returned. An exception from the resource manager ends the pass before the sprite
 * loader or atlas object exists, while a missing audio manager is found only after both are in
 * place.
 */
#include "app/startup/ResourceStartup.h"

#include <exception>

#include "core/audio/AudioMgr.h"
#include "core/resources/AtlasLoader.h"
#include "core/resources/SourceManager.h"
#include "core/resources/SpriteLoader.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

bool ResourceStartup::AfterMainPack() {
  if (done_) return true;
  done_ = true;
  auto log = eng::GetLogger("ResourceStartup");
  try {
    SourceManager::Instance().InitSourceManager();
  } catch (const std::exception& e) {
    log->critical("resource manager not initialised: {}", e.what());
    return false;
  }
  log->info("resource manager initialised");
  // Interface images load their sprites from the bundles from now on, and the
  // late-bound sprite atlases are answered from them.
  SpriteLoader::Install();
  auto* atlasHost = eng::SceneObject::Create("AtlasLoader");
  // The object must outlive scene changes, or atlases requested in later scenes would find no
  // answerer.
  atlasHost->KeepAcrossScenes();
  atlasHost->AddComponent<AtlasLoader>();
  AudioMgr* audio = AudioMgr::CreateFromTemplate();
  if (!audio) {
    log->critical("AudioMgr could not be created");
    return false;
  }
  log->info("AudioMgr ready ({})", audio->Object().Name());
  return true;
}
