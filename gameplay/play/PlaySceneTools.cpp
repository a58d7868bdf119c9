/*
 * Connects the board scene to the tweezer, the flat iron and the running bead game. The single
 * adapter keeps no state: each group or tile query looks the game up again through GameMgr, so
 * answers follow a change of game.
 */
#include "gameplay/play/PlaySceneTools.h"

#include "gameplay/play/BeadColorGame.h"
#include "gameplay/play/GameMgr.h"
#include "gameplay/scene/SceneProxy.h"
#include "gameplay/tools/Flatiron.h"
#include "gameplay/tools/Tweezer.h"

PlaySceneTools& PlaySceneTools::Get() {
  static PlaySceneTools tools;
  return tools;
}

void PlaySceneTools::Install() {
  // With no board scene nothing is handed over, so the scene must exist before
  // GameMgr::CreateBeanGame calls this.
  if (SceneProxy* scene = SceneProxy::Instance()) scene->SetTools(&Get());
}

eng::SceneObject* PlaySceneTools::CreateTweezer(const glm::vec3& position) {
  Tweezer* t = Tweezer::Create(position);
  return t ? &t->Object() : nullptr;
}

void PlaySceneTools::ScaleTweezer(eng::SceneObject& tweezer) {
  if (auto* t = tweezer.GetComponent<Tweezer>()) t->scaleTweezer();
}

eng::SceneObject* PlaySceneTools::CreateFlatiron(const glm::vec3& position) {
  Flatiron* f = Flatiron::Create(position);
  return f ? &f->Object() : nullptr;
}

bool PlaySceneTools::IsDragIroning(const eng::SceneObject& flatiron) const {
  auto* f = flatiron.GetComponent<Flatiron>();
  return f && f->IsOnDrag();
}

const TileGroup* PlaySceneTools::GetCurrentTileGroup() const {
  // The lookup is a dynamic_cast, so null covers both no held game and one of another type.
  auto* game = GameMgr::Instance().GetCurrentGame<BeadColorGame>();
  return game ? game->GetCurrentTileGroup() : nullptr;
}

std::vector<DedodiZavo::TileProxy*> PlaySceneTools::RunningTiles() const {
  auto* game = GameMgr::Instance().GetCurrentGame<BeadColorGame>();
  return game ? game->Tiles() : std::vector<DedodiZavo::TileProxy*>{};
}
