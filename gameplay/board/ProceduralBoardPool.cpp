/*
 * Hands out board objects by pool name, taking the most recently returned one first and building a
 * tile or bead when none is free. Get and PutBack meet in the per-name free lists. A returned
 * object is filed under its own scene name, so that name must equal the pool name it is asked for
 * by.
 */
#include "gameplay/board/ProceduralBoardPool.h"

#include "core/pool/RecycleMono.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/board/BoardPieces.h"

ProceduralBoardPool::Pieces* ProceduralBoardPool::Find(const std::string& poolName) {
  return const_cast<Pieces*>(static_cast<const ProceduralBoardPool*>(this)->Find(poolName));
}

const ProceduralBoardPool::Pieces* ProceduralBoardPool::Find(const std::string& poolName) const {
  if (poolName == "Tile") return &kinds_[kTile];
  if (poolName == "Node") return &kinds_[kNode];
  auto it = others_.find(poolName);
  return it == others_.end() ? nullptr : &it->second;
}

ProceduralBoardPool::Pieces& ProceduralBoardPool::Slot(const std::string& poolName) {
  if (Pieces* found = Find(poolName)) return *found;
  return others_[poolName];
}

eng::SceneObject* ProceduralBoardPool::Get(const std::string& poolName) {
  Pieces* pieces = Find(poolName);
  eng::SceneObject* obj = nullptr;
  if (pieces) {
    auto& list = pieces->free;
    while (!list.empty() && !obj) {
      obj = list.back();
      list.pop_back();
    }
  }
  if (!obj) {
    // Only the two fixed slots can be built: any other name with nothing free, known or not,
    // yields null.
    if (pieces == &kinds_[kTile]) {
      obj = BoardPieces::MakeTile();
    } else if (pieces == &kinds_[kNode]) {
      obj = BoardPieces::MakeNode();
    } else {
      return nullptr;
    }
    ++pieces->made;
    if (onMade) onMade(*obj);
  }
  if (auto* mono = obj->GetComponent<RecycleMono>()) mono->Spawn();
  if (!obj->ActiveSelf()) obj->SetActive(true);
  return obj;
}

void ProceduralBoardPool::PutBack(RecycleMono* obj) {
  if (!obj || obj->IsDestroyed()) return;
  obj->Despawn();
  // Slot creates the list for a name not met before, so an object this pool never made is kept
  // too.
  Slot(obj->Object().Name()).free.push_back(&obj->Object());
}

int ProceduralBoardPool::Made(const std::string& poolName) const {
  const Pieces* pieces = Find(poolName);
  return pieces ? pieces->made : 0;
}
