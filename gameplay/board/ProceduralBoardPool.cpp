#include "gameplay/board/ProceduralBoardPool.h"

#include "core/pool/RecycleMono.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/board/BoardPieces.h"

eng::SceneObject* ProceduralBoardPool::Get(const std::string& poolName) {
  auto& list = free_[poolName];
  eng::SceneObject* obj = nullptr;
  while (!list.empty() && !obj) {
    obj = list.back();
    list.pop_back();
  }
  if (!obj) {
    if (poolName == "Tile") {
      obj = BoardPieces::MakeTile();
    } else if (poolName == "Node") {
      obj = BoardPieces::MakeNode();
    } else {
      return nullptr;
    }
    ++made_[poolName];
    if (onMade) onMade(*obj);
  }
  if (auto* mono = obj->GetComponent<RecycleMono>()) mono->Spawn();
  if (!obj->ActiveSelf()) obj->SetActive(true);
  return obj;
}

void ProceduralBoardPool::PutBack(RecycleMono* obj) {
  if (!obj || obj->IsDestroyed()) return;
  obj->Despawn();
  free_[obj->Object().Name()].push_back(&obj->Object());
}

int ProceduralBoardPool::Made(const std::string& poolName) const {
  auto it = made_.find(poolName);
  return it == made_.end() ? 0 : it->second;
}
