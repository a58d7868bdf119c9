/*
 * Runs one board cell from spawn to placed bead. RayClick decides what a touch means (iron, take
 * off or put down), PutStep hands the move to the tweezer, and FinishPut runs on its callback,
 * dropping the bead and telling the bus. hasFill is set before that callback, so the cell counts
 * as taken while its bead is still on the way. Theme changes arrive through one static list that
 * Init joins and OnDestroyed leaves, so a despawned tile still hears them.
 */
#include "gameplay/board/TileProxy.h"

#include <vector>

#include "core/resources/ResourcesManager.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/base/ServiceRegistry.h"
#include "gameplay/board/BoardPieces.h"
#include "gameplay/board/NodeProxy.h"
#include "gameplay/board/NodeProxyData.h"
#include "gameplay/ports/IGameQueries.h"
#include "gameplay/data/DataManager.h"
#include "gameplay/ports/IPlanarShadow.h"
#include "gameplay/ports/ISceneProxy.h"
#include "gameplay/ports/ITweezer.h"

namespace DedodiZavo {

PIXOLET_REGISTER_COMPONENT(TileProxy, "DedodiZavo.TileProxy")

namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("TileProxy");
  return log;
}

// One loader serves all tiles; SetMaterialLoader replaces it through this reference.
TileProxy::MaterialLoader& Loader() {
  static TileProxy::MaterialLoader loader = [](const std::string& path) -> std::shared_ptr<eng::Material> {
    return ResourcesManager::LoadMaterial(path);
  };
  return loader;
}

ITweezer* CurrentTweezer() {
  auto* scene = eng::ServiceRegistry::Find<ISceneProxy>();
  return scene ? scene->Tweezer() : nullptr;
}

bool IsIroning() {
  auto* scene = eng::ServiceRegistry::Find<ISceneProxy>();
  return scene && scene->IsIroning();
}

}  // namespace

// Every tile hears of a new theme through one subscription: a big board has
// tens of thousands of tiles, and a subscription each weighs more than a tile.
struct ThemeListeners {
  std::vector<TileProxy*> tiles;
  eng::MessageBus::Token token = 0;
  std::weak_ptr<int> live;  // empty once the bus has dropped the subscription (a cleared bus)

  static ThemeListeners& Get() {
    static ThemeListeners listeners;
    return listeners;
  }
  void Join(TileProxy* tile) {
    // The handler's lambda owns the ticket, so live expires when the bus drops the handler. This
    // check comes before the slot test so that a tile already listed still renews a lost
    // subscription.
    if (live.expired()) {
      auto ticket = std::make_shared<int>(0);
      live = ticket;
      token = eng::MessageBus::Get().Subscribe<>("UpdateTheme", [ticket] { Get().TellAll(); }, this);
    }
    if (tile->themeSlot_ != SIZE_MAX) return;
    tile->themeSlot_ = tiles.size();
    tiles.push_back(tile);
  }
  void Leave(TileProxy* tile) {
    const size_t slot = tile->themeSlot_;
    // A tile that never joined has slot SIZE_MAX and stops here.
    if (slot >= tiles.size() || tiles[slot] != tile) return;
    // Removal without shifting: the last tile fills the gap and learns its new slot. With five
    // tiles, when slot 2 leaves, the tile from slot 4 becomes slot 2. The leaver's own slot is
    // cleared afterwards, because it may itself be the last tile.
    tiles[slot] = tiles.back();
    tiles[slot]->themeSlot_ = slot;
    tiles.pop_back();
    tile->themeSlot_ = SIZE_MAX;
    if (tiles.empty()) {
      eng::MessageBus::Get().Unsubscribe(token);
      live.reset();
    }
  }
  void TellAll() {
    // By index: a tile that goes away meanwhile leaves the list in place.
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i]->UpdateTheme();
  }
};

std::shared_ptr<eng::PropertyBlock> TileProxy::SharedBlock() {
  static auto block = std::make_shared<eng::PropertyBlock>();
  return block;
}

std::shared_ptr<eng::PropertyBlock> TileProxy::AlphaBlock() {
  static auto block = std::make_shared<eng::PropertyBlock>();
  return block;
}

void TileProxy::SetMaterialLoader(MaterialLoader loader) { Loader() = std::move(loader); }

const std::string& TileProxy::ThemeMaterialPath(int themeId) {
  // Kept built: every tile of a board asks for its path.
  static const std::string paths[] = {"Main/Material/BeadFloor.mat", "Main/Material/BeadWood.mat",
                                      "Main/Material/BeadOcean.mat", "Main/Material/BeadPink.mat"};
  static const std::string none;
  // Ids 0 to 3 have a path; -1 or 4 gives the empty string, on which UpdateTheme keeps the current
  // material.
  return themeId >= 0 && themeId < static_cast<int>(std::size(paths)) ? paths[themeId] : none;
}

void TileProxy::OnCreated() { FindParts(); }

void TileProxy::OnDestroyed() {
  // The list holds bare pointers, so a destroyed tile has to be taken out or the next theme change
  // would call into freed memory.
  ThemeListeners::Get().Leave(this);
  eng::MessageBus::Get().UnsubscribeOwner(this);
}

// Fills only the pointers that are still null, so it can be called repeatedly and keeps parts
// assigned earlier.
void TileProxy::FindParts() {
  if (!BeadLOD) {
    if (auto* ghost = Object().FindChild("Ghost")) BeadLOD = ghost->GetComponent<eng::DetailLevels>();
  }
  if (!PlanarShadow) PlanarShadow = Object().GetComponent<IPlanarShadow>();
  if (!Collider) Collider = Object().GetComponent<eng::BoxCollider>();
  if (!MeshRenderer) MeshRenderer = Object().GetComponent<eng::MeshRenderer>();
}

void TileProxy::Spawn() {
  FindParts();  // parts added after creation (templates resolve late)
  hasFill = false;
  hasIroned = false;
  isAlpha = false;
  // IsSVG, IsCustom and BuffID are not reset here; a reused tile keeps them until they are set
  // again.
  colorIndex = Group = Pic_X = Pic_Y = -1;
  DominoNodeProxy = nullptr;
  DominoNodeProxyData.reset();
}

void TileProxy::Despawn() {
  HideText();
  DisableCollider();
  GetTransform().SetLocalScale(glm::vec3(1.0f));
  if (Collider) Collider->SetSize(kColliderSize);
}

void TileProxy::Init() {
  SetShadow(true);
  // A reused tile is initialised once per board but listens once for its life.
  ThemeListeners::Get().Join(this);
  // Joining only brings later changes, so the current theme is applied here.
  UpdateTheme();
}

void TileProxy::UpdateTheme() {
  const std::string& path = ThemeMaterialPath(DataManager::Instance().CurrentThemeId());
  if (path.empty() || !MeshRenderer) return;
  // An empty loader counts as a missing material: the tile keeps the one it has and the path is
  // logged.
  auto material = Loader() ? Loader()(path) : nullptr;
  if (!material) {
    // Every tile of a board asks for the same material: one line per missing path.
    static std::string lastMissing;
    if (path != lastMissing) Log()->warn("tile material missing: {}", path);
    lastMissing = path;
    return;
  }
  MeshRenderer->SetMaterial(std::move(material));
}

void TileProxy::EnableCollider() {
  if (Collider) Collider->SetTrigger(false);
}

void TileProxy::DisableCollider() {
  // The collider stays on the object and only becomes a trigger; EnableCollider makes it solid
  // again.
  if (Collider) Collider->SetTrigger(true);
}

void TileProxy::SetShadow(bool on) {
  if (PlanarShadow) PlanarShadow->SetEnabled(on);
}

// Marks the cell taken without any tweezer move or bus message. An alpha tile keeps its shadow as
// it was.
void TileProxy::SetFill() {
  if (!isAlpha) SetShadow(false);
  hasFill = true;
}

void TileProxy::StopFade() {
  if (playAlphaTweener) {
    playAlphaTweener->Kill();
    playAlphaTweener.reset();
  }
  isPlayAlpha = false;
}

void TileProxy::HideText() {
  StopFade();
  if (BeadLOD && BeadLOD->Object().ActiveSelf()) BeadLOD->Object().SetActive(false);
}

eng::DetailLevels* TileProxy::GhostModel() {
  if (BeadLOD || !HasObject()) return BeadLOD;
  BeadLOD = BoardPieces::AddGhostModel(Object())->GetComponent<eng::DetailLevels>();
  if (BeadLOD && PlanarShadow) PlanarShadow->RenderersAdded();
  return BeadLOD;
}

void TileProxy::ShowText() {
  // GhostModel comes last in the test, so a tile that shows no ghost never builds one.
  if (!IsSVG || !DominoNodeProxy || !GhostModel()) return;
  BeadLOD->Object().SetActive(true);
  BeadLOD->ForceLevel(NodeProxy::DetailLevelForBoard());
  // The block is shared by all tiles, so the colour is written and applied in the same call. Alpha
  // is forced to 1 whatever the bead's own alpha is.
  auto block = AlphaBlock();
  glm::vec4 c = DominoNodeProxy->Color;
  c.a = 1.0f;
  block->SetColor("_Color", c);
  if (auto* r = BeadLOD->Object().GetComponent<eng::MeshRenderer>()) r->SetPropertyBlock(*block);
  isPlayAlpha = true;
}

// Returns true whenever the iron is in use, even if nothing was ironed, so that RayClick goes no
// further. hasIroned is set before the attempt: a bead whose Ironing returns false is not tried
// again until Spawn clears the flag.
bool TileProxy::IroningClick() {
  if (!IsIroning()) return false;
  if (DominoNodeProxy && !hasIroned) {
    hasIroned = true;
    if (DominoNodeProxy->Ironing()) {
      if (MeshRenderer) MeshRenderer->SetEnabled(false);
      eng::MessageBus::Get().Send("CheckIroningFinish");
    }
  }
  return true;
}

void TileProxy::RayClick() {
  IGameQueries* game = eng::ServiceRegistry::Find<IGameQueries>();
  if (!game || !game->IsBeadGame()) return;
  auto& bus = eng::MessageBus::Get();
  if (IsCustom) {
    if (!DominoNodeProxyData) return;
    if (IroningClick()) return;
    if (!game->IsEditMode()) {
      if (!hasFill) return;
      hasFill = false;
      SetShadow(true);
      // Sent before colorIndex is overwritten below, so the count goes down for the colour the
      // tile holds now. If it holds 3 and the picture data says 5, colour 3 is decreased and the
      // field then becomes 5.
      bus.Send<int>("DecreaseColorCount", colorIndex);
      if (DominoNodeProxy) {
        DominoNodeProxy->Color = DominoNodeProxyData->Color;
        DominoNodeProxy->colorIndex = DominoNodeProxyData->colorIndex;
        DominoNodeProxy->SetColor();
      }
      colorIndex = DominoNodeProxyData->colorIndex;
      if (DominoNodeProxy) DominoNodeProxy->ResetInit();
      EnableCollider();
      if (auto* tweezer = CurrentTweezer()) tweezer->resetCustom();
      bus.Send<int, int>("ResetProxyColor", Pic_X, Pic_Y);
      game->HideRaycastHighlight();
      return;
    }
    if (hasFill) return;
    hasFill = true;
    // A bead left from an earlier removal is used again; only a cell without one builds it and
    // takes over its colour index.
    if (!DominoNodeProxy) {
      DominoNodeProxy = DominoNodeProxyData->buildReadyNodeProxy();
      if (!DominoNodeProxy) {
        // Undone so that the cell can be tried again; otherwise it would count as filled with no
        // bead.
        hasFill = false;
        return;
      }
      colorIndex = DominoNodeProxy->colorIndex;
    }
    PutStep(true);
    return;
  }
  if (!DominoNodeProxy) return;
  if (IroningClick()) return;
  if (colorIndex != game->GetCurrentColorIndex() || Group != game->GetCurrentGroup() || hasFill) return;
  hasFill = true;
  PutStep(false);
}

// Both callers make sure DominoNodeProxy is set, which the path without a tweezer relies on.
void TileProxy::PutStep(bool daily) {
  eng::MessageBus::Get().Send("StopTips");
  // The tweezer may call back after this tile is gone, so the completion holds a Ref and does
  // nothing once Get yields null.
  eng::Ref<TileProxy> self(this);
  auto completion = [self, daily](const glm::vec3& position, const glm::vec3& rotation) {
    if (auto* tile = self.Get()) tile->FinishPut(daily, position, rotation);
  };
  if (auto* tweezer = CurrentTweezer()) {
    tweezer->Put(GetTransform().Position(), completion);
    return;
  }
  // Without a tweezer the bead drops from where it hovers, so play never stalls.
  Log()->warn("no tweezer on the board: the bead drops by itself");
  completion(DominoNodeProxy->StartPos, DominoNodeProxy->startRot);
}

void TileProxy::FinishPut(bool daily, const glm::vec3& position, const glm::vec3& rotation) {
  // Checked again because Spawn may have cleared the bead between the put and the callback.
  if (!DominoNodeProxy) return;
  SetShadow(false);
  DominoNodeProxy->FallDown(position, rotation);
  HideText();
  // A daily tile keeps its collider, since its bead can be taken off again outside edit mode.
  if (!daily) DisableCollider();
  auto& bus = eng::MessageBus::Get();
  bus.Send<int, int>("ClearProxyColor", Pic_X, Pic_Y);
  if (daily) {
    // Pairs with the DecreaseColorCount that RayClick sends on removal.
    bus.Send<int>("IncreaseColorCount", colorIndex);
  } else {
    bus.Send<int>("CheckLastCount", colorIndex);
  }
}

bool TileProxy::IsCanHitDown() {
  IGameQueries* game = eng::ServiceRegistry::Find<IGameQueries>();
  if (!game || !game->IsBeadGame()) return false;
  if (!IsCustom) return colorIndex == game->GetCurrentColorIndex() && Group == game->GetCurrentGroup();
  const bool placed = DominoNodeProxy && DominoNodeProxy->isDown;
  // Edit mode wants a cell whose bead is not down, the other mode one whose bead is. This goes by
  // the bead's isDown, not by hasFill.
  const bool wanted = game->IsEditMode() ? !placed : placed;
  if (!wanted) return false;
  ITweezer* tweezer = CurrentTweezer();
  if (!tweezer) return false;
  // More than a query: for a daily tile in the wanted state it also switches the tweezer's raycast
  // on.
  tweezer->SetEnableRaycast(true);
  return tweezer->EnablePutAction();
}

}  // namespace DedodiZavo
