#pragma once
// The world owns every scene object and runs the per-frame passes over their
// components. One world per process; the frame loop drives it.
#include <deque>
#include <functional>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace eng {

class World {
 public:
  static World& Get();

  // Frame passes, in frame order.
  void StartPass();
  void UpdatePass();
  void AfterUpdatePass();
  void EndOfFramePass();  // OnEndOfFrame, then deferred and timed destruction

  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();

  // Destroys every root object not kept across scenes.
  void LoadScene(std::string_view sceneName);
  const std::string& SceneName() const { return sceneName_; }
  // Destroys everything at once (tests, shutdown).
  void Clear();

  const std::vector<SceneObject*>& Roots() const;
  // A root object by name, or a path "Root/Child/...".
  SceneObject* Find(std::string_view path) const;
  template <class T>
  T* FindComponentOfType() const {
    for (SceneObject* root : roots_) {
      if (!root) continue;
      if (T* t = root->GetComponentInChildren<T>()) return t;
    }
    return nullptr;
  }
  size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class SceneObject;
  friend void Destroy(SceneObject*, double);
  friend void DestroyImmediate(SceneObject*);

  World() = default;
  void Register(std::shared_ptr<SceneObject> object);
  void AddComponentSlot(Component* component);
  void RemoveComponentSlot(Component* component);
  void QueueDestroy(SceneObject* object, double atTime);
  void DestroyNow(SceneObject* object);
  void DestroyComponentNow(Component* component);
  void ActivateComponent(Component* component);
  void DeactivateComponent(Component* component);
  void NotifyHierarchyActive(SceneObject* object, bool active);
  void AddRoot(SceneObject* object);
  void RemoveRoot(SceneObject* object);
  void Compact();
  template <class F>
  void ForEachLive(F&& f);
  // A per-frame pass visits only the components active and not idle in it, in
  // creation order. Leaving is O(1) (a hole until compaction); joiners wait in
  // `joining` and are merged in by creation order when the pass next runs.
  struct PassEntry {
    uint64_t order;
    Component* component;
  };
  struct PassList {
    std::vector<PassEntry> items;
    size_t holes = 0;
    std::vector<std::weak_ptr<Component>> joining;
  };
  enum Pass : int { kUpdatePass, kAfterUpdatePass, kEndOfFramePass, kPassCount };
  template <class F>
  void RunPass(Pass pass, F&& call);
  void JoinPasses(Component* component);
  void LeavePasses(Component* component);
  void LeavePass(Pass pass, Component* component);
  void MergeJoining(Pass pass);
  void CompactPass(Pass pass);
  void CompactRoots() const;

  std::string sceneName_;
  // Each knows its slot; no order. Deques: a board adds hundreds of thousands,
  // which a vector would keep doubling into (and copying to) twice the room.
  std::deque<std::shared_ptr<SceneObject>> objects_;
  std::vector<std::shared_ptr<void>> graveyard_;  // destroyed this frame, freed after the frame
  mutable std::vector<SceneObject*> roots_;  // null where removed, compacted lazily
  mutable size_t rootHoles_ = 0;
  std::deque<Component*> slots_;  // every live component; null where removed
  PassList passes_[kPassCount];
  uint64_t nextOrder_ = 0;
  std::vector<std::weak_ptr<Component>> pendingStart_;
  std::vector<std::pair<double, std::weak_ptr<SceneObject>>> timedDestroy_;
  std::vector<std::weak_ptr<SceneObject>> endOfFrameDestroy_;
  std::vector<std::weak_ptr<Component>> endOfFrameRemove_;
  size_t holes_ = 0;
  friend class Component;
};

}  // namespace eng
