/*
 * Takes components from registration through activation, start and the frame passes to
 * destruction. Activation queues a component for its passes and, unless it starts at once, for
 * StartPass; RunPass skips whatever has not started, so StartPass has to come first in a frame.
 * Callbacks may add, disable or destroy components in the middle of a loop, so removal leaves a
 * null hole and indices stay put until compaction. EndOfFramePass carries out queued destruction,
 * compacts, and last empties the graveyard, which keeps destroyed objects in memory until then.
 * Callbacks run through Guarded, so a standard exception in one component does not stop the
 * others.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/step/Step.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("World");
  return log;
}

// A callback that throws is logged; the pass goes on with the next component.
template <class F>
void Guarded(Component* c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log()->error("{} of {} on '{}' threw: {}", what, c->FullTypeName(), c->Object().Name(), e.what());
  }
}

// Lists whose removals leave null holes are compacted once the holes are many
// and half the list, so each removal stays O(1) over time.
bool WorthCompacting(size_t holes, size_t size) { return holes >= 64 && holes * 2 >= size; }

// Drops the holes, telling each survivor its new index.
template <class List, class Live, class Reindex>
void DropHoles(List& items, Live live, Reindex reindex) {
  // out can't pass the read position, so survivors move down in place and keep their order.
  size_t out = 0;
  for (const auto& item : items) {
    if (!live(item)) continue;
    reindex(item, out);
    items[out++] = item;
  }
  items.resize(out);
}

}  // namespace

World& World::Get() {
  static World* world = new World();  // outlives static destruction order
  return *world;
}

void World::Register(std::shared_ptr<SceneObject> object) {
  SceneObject* raw = object.get();
  raw->objectSlot_ = objects_.size();
  objects_.push_back(std::move(object));
  AddRoot(raw);
}

void World::AddRoot(SceneObject* object) {
  if (object->rootSlot_ != SIZE_MAX) return;
  object->rootSlot_ = roots_.size();
  roots_.push_back(object);
}

void World::RemoveRoot(SceneObject* object) {
  const size_t slot = object->rootSlot_;
  if (slot >= roots_.size() || roots_[slot] != object) return;
  // A hole instead of an erase leaves the other roots' rootSlot_ valid. Compaction waits for 64
  // holes that make up half the list: 64 of 128 qualify, 64 of 129 do not.
  roots_[slot] = nullptr;
  object->rootSlot_ = SIZE_MAX;
  ++rootHoles_;
  if (WorthCompacting(rootHoles_, roots_.size())) CompactRoots();
}

void World::CompactRoots() const {
  DropHoles(roots_, [](SceneObject* root) { return root != nullptr; }, [](SceneObject* root, size_t i) { root->rootSlot_ = i; });
  rootHoles_ = 0;
}

const std::vector<SceneObject*>& World::Roots() const {
  if (rootHoles_ > 0) CompactRoots();
  return roots_;
}

namespace {
// Beside a component's "no slot" (UINT32_MAX), two marks of its own.
constexpr uint32_t kJoining = UINT32_MAX - 1;  // waiting in a pass's joining list
// Both marks lie far above a real list size, so the bounds test in LeavePass tells them from true
// slots.
constexpr uint32_t kMerging = UINT32_MAX - 2;  // taken from the joining list this merge
}  // namespace

void World::AddComponentSlot(Component* component) {
  component->worldSlot_ = static_cast<Component::Slot>(slots_.size());
  // Unlike the slot, this number is not changed by compaction or used again, so it can stand for
  // creation order in the passes.
  component->passOrder_ = ++nextOrder_;
  slots_.push_back(component);
}

void World::RemoveComponentSlot(Component* component) {
  if (component->worldSlot_ < slots_.size() && slots_[component->worldSlot_] == component) {
    slots_[component->worldSlot_] = nullptr;
    ++holes_;
  }
  component->worldSlot_ = Component::kNoSlot;
  LeavePasses(component);
}

void World::JoinPasses(Component* c) {
  for (int p = 0; p < kPassCount; ++p) {
    // A set bit means idle: bit 0 for update, bit 1 for after-update, bit 2 for end of frame. A
    // component already listed or waiting is not queued twice.
    if ((c->idlePasses_ & (1u << p)) || c->passSlot_[p] != Component::kNoSlot) continue;
    c->passSlot_[p] = kJoining;
    passes_[p].joining.push_back(c->weak_from_this());
  }
}

void World::LeavePass(Pass pass, Component* c) {
  PassList& list = passes_[pass];
  Component::Slot& slot = c->passSlot_[pass];
  if (slot < list.items.size() && list.items[slot].component == c) {
    list.items[slot].component = nullptr;
    ++list.holes;
  }
  slot = Component::kNoSlot;  // a joining entry left behind is skipped by the merge
}

void World::LeavePasses(Component* c) {
  for (int p = 0; p < kPassCount; ++p) LeavePass(static_cast<Pass>(p), c);
}

void World::MergeJoining(Pass pass) {
  PassList& list = passes_[pass];
  if (list.joining.empty()) return;
  std::vector<PassEntry> joiners;
  for (auto& weak : list.joining) {
    auto c = weak.lock();
    // A component that left and rejoined before this merge has two entries here. The first turns
    // its mark to kMerging, so the second fails this test and it is added once.
    if (!c || c->destroyed_ || c->passSlot_[pass] != kJoining) continue;
    if (!c->activeNotified_) {
      // Without this reset JoinPasses would take the component as still waiting and would not
      // queue it again.
      c->passSlot_[pass] = Component::kNoSlot;
      continue;
    }
    c->passSlot_[pass] = kMerging;  // a second entry for it is skipped
    joiners.push_back({c->passOrder_, c.get()});
  }
  list.joining.clear();
  if (joiners.empty()) return;
  // Joiners arrive in the order they were activated, while the merge below needs creation order.
  std::sort(joiners.begin(), joiners.end(), [](const PassEntry& a, const PassEntry& b) { return a.order < b.order; });
  std::vector<PassEntry> merged;
  merged.reserve(list.items.size() - list.holes + joiners.size());
  auto in = list.items.begin();
  for (const PassEntry& j : joiners) {
    // Ordinary merge of two sorted lists that drops holes on the way: items 1, 4, 7 and joiners 3,
    // 9 give 1, 3, 4, 7, 9.
    for (; in != list.items.end() && in->order < j.order; ++in) {
      if (in->component) merged.push_back(*in);
    }
    merged.push_back(j);
  }
  for (; in != list.items.end(); ++in) {
    if (in->component) merged.push_back(*in);
  }
  // Every position may have shifted, so old members and joiners alike get their slot anew; this
  // also replaces kMerging.
  for (size_t i = 0; i < merged.size(); ++i) merged[i].component->passSlot_[pass] = static_cast<Component::Slot>(i);
  list.items = std::move(merged);
  list.holes = 0;
}

void World::CompactPass(Pass pass) {
  PassList& list = passes_[pass];
  if (!WorthCompacting(list.holes, list.items.size())) return;
  DropHoles(list.items, [](const PassEntry& e) { return e.component != nullptr; },
            [pass](const PassEntry& e, size_t i) { e.component->passSlot_[pass] = static_cast<Component::Slot>(i); });
  list.holes = 0;
}

void World::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  // OnCreated runs once, at the first activation, and does so even for a disabled component.
  if (!c->created_) {
    c->created_ = true;
    Guarded(c, "OnCreated", [c] { c->OnCreated(); });
    // OnCreated may have destroyed the component or switched its object off.
    if (c->destroyed_ || !c->object_->ActiveInHierarchy()) return;
  }
  if (c->enabled_ && !c->activeNotified_) {
    // Set before the callback, so a nested activation from OnActivated does not notify twice.
    // MergeJoining also drops joiners that lack this flag.
    c->activeNotified_ = true;
    JoinPasses(c);
    Guarded(c, "OnActivated", [c] { c->OnActivated(); });
    if (!c->started_) {
      if (c->idlePasses_ & Component::kStartsAtOnce) {
        c->started_ = true;
      } else {
        // If the component is inactive by the time StartPass runs, its entry is dropped there and
        // the next activation queues it again. Double entries do no harm, as started_ is checked.
        pendingStart_.push_back(c->weak_from_this());
      }
    }
  }
}

void World::DeactivateComponent(Component* c) {
  if (!c->activeNotified_) return;
  c->activeNotified_ = false;
  LeavePasses(c);
  Guarded(c, "OnDeactivated", [c] { c->OnDeactivated(); });
}

void World::NotifyHierarchyActive(SceneObject* object, bool active) {
  // Copy: a callback may add components.
  auto components = object->components_;
  for (auto& c : components) {
    if (active) {
      ActivateComponent(c.get());
    } else {
      DeactivateComponent(c.get());
    }
  }
}

void World::StartPass() {
  // Components that start other components get them started in the same pass.
  while (!pendingStart_.empty()) {
    std::vector<std::weak_ptr<Component>> batch;
    // Swapping leaves an empty list for OnStart callbacks to add to; the outer loop then takes
    // those as the next batch.
    batch.swap(pendingStart_);
    for (auto& weak : batch) {
      auto keep = weak.lock();
      Component* c = keep.get();
      if (!c || c->destroyed_ || c->started_ || !c->IsActiveAndEnabled()) continue;
      // Set before the call, so an OnStart that throws is logged and not tried again.
      c->started_ = true;
      Guarded(c, "OnStart", [c] { c->OnStart(); });
    }
  }
}

template <class F>
void World::ForEachLive(F&& f) {
  // The count is fixed up front: components added by a callback go to the end and are not visited
  // in this round.
  size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = slots_[i];
    if (!c || !c->started_ || !c->activeNotified_ || c->destroyed_) continue;
    f(c);
  }
}

template <class F>
void World::RunPass(Pass pass, F&& call) {
  MergeJoining(pass);
  PassList& list = passes_[pass];
  const uint8_t idleBit = static_cast<uint8_t>(1u << pass);
  const size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i].component;
    if (!c || !c->started_ || !c->activeNotified_ || c->destroyed_) continue;
    // The callback may make c leave and rejoin this pass. Its slot is then kJoining and no longer
    // i, so the idle check below leaves it alone.
    call(c);
    // The base body ran: this component has nothing to do in this pass.
    if ((c->idlePasses_ & idleBit) && c->passSlot_[pass] == i) LeavePass(pass, c);
  }
}

void World::UpdatePass() {
  RunPass(kUpdatePass, [](Component* c) { Guarded(c, "OnUpdate", [c] { c->OnUpdate(); }); });
}

void World::AfterUpdatePass() {
  RunPass(kAfterUpdatePass, [](Component* c) { Guarded(c, "OnAfterUpdate", [c] { c->OnAfterUpdate(); }); });
}

void World::EndOfFramePass() {
  RunPass(kEndOfFramePass, [](Component* c) { Guarded(c, "OnEndOfFrame", [c] { c->OnEndOfFrame(); }); });

  // The queue is taken out first, so a removal requested by a callback during this loop waits for
  // the next end of frame.
  auto removals = std::move(endOfFrameRemove_);
  endOfFrameRemove_.clear();
  for (auto& weak : removals) {
    if (auto c = weak.lock()) DestroyComponentNow(c.get());
  }

  auto destroys = std::move(endOfFrameDestroy_);
  endOfFrameDestroy_.clear();
  for (auto& weak : destroys) {
    if (auto o = weak.lock()) DestroyNow(o.get());
  }

  double now = Clock::Get().Time();
  std::vector<std::weak_ptr<SceneObject>> due;
  auto it = std::remove_if(timedDestroy_.begin(), timedDestroy_.end(), [&](auto& entry) {
    if (entry.first > now + 1e-6) return false;
    // Due objects are only collected here, because DestroyNow runs callbacks that may add to
    // timedDestroy_ while remove_if is still walking it.
    due.push_back(entry.second);
    return true;
  });
  timedDestroy_.erase(it, timedDestroy_.end());
  for (auto& weak : due) {
    if (auto o = weak.lock()) DestroyNow(o.get());
  }

  Compact();
  graveyard_.clear();
}

void World::Compact() {
  for (int p = 0; p < kPassCount; ++p) CompactPass(static_cast<Pass>(p));
  if (!WorthCompacting(holes_, slots_.size())) return;
  DropHoles(slots_, [](Component* c) { return c != nullptr; }, [](Component* c, size_t i) { c->worldSlot_ = static_cast<Component::Slot>(i); });
  holes_ = 0;
}

void World::QueueDestroy(SceneObject* object, double delay) {
  // An object already queued for this frame's end ignores a later timed request. The reverse is
  // allowed: a timed object can still be queued at once, and its timed entry then finds it gone or
  // already destroyed.
  if (object->destroyQueued_ && delay > 0) return;
  if (delay <= 0) {
    object->destroyQueued_ = true;
    endOfFrameDestroy_.push_back(object->weak_from_this());
  } else {
    timedDestroy_.emplace_back(Clock::Get().Time() + delay, object->weak_from_this());
  }
}

void World::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  DeactivateComponent(c);
  // Set before OnDestroyed, so a second destroy request from inside that callback returns at the
  // top.
  c->destroyed_ = true;
  StepScheduler::Get().StopHost(c);
  if (c->created_) Guarded(c, "OnDestroyed", [c] { c->OnDestroyed(); });
  RemoveComponentSlot(c);
  SceneObject* o = c->object_;
  auto& list = o->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      graveyard_.push_back(*it);  // freed after the frame: the caller may be this component
      list.erase(it);
      break;
    }
  }
}

void World::DestroyNow(SceneObject* object) {
  if (object->destroyed_) return;
  // Children first see their parent going away as a deactivation.
  if (object->activeInHierarchy_) {
    object->activeInHierarchy_ = false;
    NotifyHierarchyActive(object, false);
  }
  object->destroyed_ = true;
  for (auto& c : std::vector<std::shared_ptr<Component>>(object->components_)) {
    c->destroyed_ = true;
    StepScheduler::Get().StopHost(c.get());
    if (c->created_) Guarded(c.get(), "OnDestroyed", [&c] { c->OnDestroyed(); });
    RemoveComponentSlot(c.get());
  }
  // Depth first, after this object's own components have had OnDestroyed. The list is copied
  // because callbacks may change the hierarchy.
  for (Transform* child : std::vector<Transform*>(object->transform_.Children())) {
    DestroyNow(&child->Object());
  }
  // The children left the list one by one only in name (see below): dropping it
  // whole keeps destroying a parent of n children linear, not quadratic.
  object->transform_.children_.clear();
  for (auto& c : object->components_) graveyard_.push_back(c);
  object->components_.clear();
  Transform* parent = object->transform_.Parent();
  if (parent && parent->Object().destroyed_) {
    object->transform_.parent_ = nullptr;  // the parent clears its list when done
  } else if (parent) {
    object->transform_.DetachFromParent();
  } else {
    RemoveRoot(object);
  }
  const size_t slot = object->objectSlot_;
  if (slot < objects_.size() && objects_[slot].get() == object) {
    // The graveyard takes over ownership, so object stays valid for the lines below and for
    // callers up the stack.
    graveyard_.push_back(std::move(objects_[slot]));
    // The last object fills the gap, which keeps removal constant in time: with 5 objects,
    // removing slot 1 moves the one at 4 there. The test avoids moving an entry onto itself.
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->objectSlot_ = slot;
    }
    objects_.pop_back();
    object->objectSlot_ = SIZE_MAX;
  }
}

void World::BroadcastPause(bool paused) {
  ForEachLive([paused](Component* c) { Guarded(c, "OnPause", [c, paused] { c->OnPause(paused); }); });
}

void World::BroadcastFocus(bool focused) {
  ForEachLive([focused](Component* c) { Guarded(c, "OnFocus", [c, focused] { c->OnFocus(focused); }); });
}

void World::BroadcastQuit() {
  size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = slots_[i];
    // Quit reaches each component that had OnCreated, including disabled and not yet started ones
    // that ForEachLive would skip.
    if (!c || c->destroyed_ || !c->created_) continue;
    Guarded(c, "OnQuit", [c] { c->OnQuit(); });
  }
}

void World::LoadScene(std::string_view sceneName) {
  sceneName_ = std::string(sceneName);
  for (SceneObject* root : std::vector<SceneObject*>(roots_)) {
    // Destroying one root may destroy or reparent another in this copied list; a cleared rootSlot_
    // shows that. Only the root's keep flag counts, so children share its fate.
    if (root && root->rootSlot_ != SIZE_MAX && !root->keepAcrossScenes_) DestroyNow(root);
  }
  graveyard_.clear();
}

void World::Clear() {
  for (SceneObject* root : std::vector<SceneObject*>(roots_)) {
    if (root && root->rootSlot_ != SIZE_MAX) DestroyNow(root);
  }
  // The queues are emptied after the destruction, since callbacks during it may have added to
  // them.
  pendingStart_.clear();
  timedDestroy_.clear();
  endOfFrameDestroy_.clear();
  endOfFrameRemove_.clear();
  slots_.clear();
  holes_ = 0;
  for (auto& list : passes_) list = {};
  graveyard_.clear();
}

SceneObject* World::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (SceneObject* root : roots_) {
    // Roots that share a name are tried in turn until one holds the rest of the path, so with two
    // roots "Lamp", "Lamp/Bulb" is found under the second if the first has no "Bulb".
    if (!root || root->Name() != rootName || root->destroyed_) continue;
    if (slash == std::string_view::npos) return root;
    if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace eng
