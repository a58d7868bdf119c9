/*
 * Keeps a root canvas object and a stack of views per window distance, the last entry on top. A
 * show loads the template, instantiates it under its window, runs the controller callbacks and
 * pushes the entry; a close marks the entry, calls ViewWillClose, takes it off the stack, destroys
 * the view and tells the one beneath. All this works on one shared State. Callbacks may open or
 * close views themselves, so stacks and neighbours are read again after them. Pop-ups also stop
 * the other windows from taking hits.
 */
#include "ui/window/WindowManagerV2.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>

#include "core/config/CommonEnum.h"
#include "core/config/Global.h"
#include "core/resources/ResourcesManager.h"
#include "core/resources/SourceManager.h"
#include "engine/base/Log.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/UiRect.h"
#include "ui/window/SceneCameraSwitch.h"

namespace {

using Entries = std::vector<WindowViewInfoPtr>;

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("WindowManagerV2");
  return log;
}

// Compares entries by identity, not by name, so two open views of the same name stay distinct.
int IndexOf(const Entries& stack, const WindowViewInfoPtr& entry) {
  for (size_t i = 0; i < stack.size(); ++i) {
    if (stack[i] == entry) return static_cast<int>(i);
  }
  return -1;
}

// A controller callback: one that throws is logged with its view's name and the
// operation it belongs to goes on. Entries whose close began get no more calls
// (their own ViewWillClose is asked for explicitly).
template <class F>
void Call(const WindowViewInfoPtr& entry, const char* what, F&& f, bool evenWhenClosing = false) {
  if (!entry || (entry->Closing() && !evenWhenClosing)) return;
  // This local shared pointer keeps the controller alive until its callback returns, even if the
  // callback destroys its own view.
  std::shared_ptr<WindowViewController> controller = entry->Controller();
  if (!controller) return;
  try {
    f(*controller);
  } catch (const std::exception& e) {
    Log()->error("{} of view {} threw: {}", what, entry->Name, e.what());
  } catch (...) {
    Log()->error("{} of view {} threw", what, entry->Name);
  }
}

// Asks closing entries too, because a close needs the answer after the entry was marked. A
// controller that is gone or throws leaves the default, opaque.
bool Opaque(const WindowViewInfoPtr& entry) {
  bool opaque = true;
  Call(entry, "IsOpaque", [&opaque](WindowViewController& c) { opaque = c.IsOpaque(); }, true);
  return opaque;
}

// Showing and hiding a display: every canvas and particle renderer of the view,
// inactive ones too; the scene objects stay active.
void SetDisplay(eng::SceneObject* view, bool visible) {
  if (!view) return;
  std::vector<eng::Canvas*> canvases;
  view->GetComponentsInChildren(canvases, true);
  for (eng::Canvas* c : canvases) c->SetEnabled(visible);
  std::vector<eng::ParticleRenderer*> particles;
  view->GetComponentsInChildren(particles, true);
  for (eng::ParticleRenderer* p : particles) p->SetEnabled(visible);
}

void SetDisplay(const WindowViewInfoPtr& entry, bool visible) {
  if (entry) SetDisplay(entry->View.Get(), visible);
}

// Drawn this frame, and nothing of it faded.
bool DisplayedWhole(const WindowViewInfoPtr& entry) {
  eng::SceneObject* view = entry ? entry->View.Get() : nullptr;
  if (!view || entry->Closing() || !view->ActiveInHierarchy()) return false;
  // SetDisplay hides a view by disabling its canvases while its objects stay active, so the canvas
  // has to be checked besides the hierarchy.
  const auto* canvas = view->GetComponent<eng::Canvas>();
  return canvas && canvas->Enabled() && eng::GroupAlphaOf(*view) >= 1.0f;
}

void SetRaycaster(const WindowViewInfoPtr& entry, bool on) {
  eng::SceneObject* view = entry ? entry->View.Get() : nullptr;
  if (!view) return;
  if (auto* raycaster = view->GetComponent<eng::PointerRaycaster>()) raycaster->SetEnabled(on);
}

// The new view sorts above everything of the view it covers (particles on
// other sorting layers are left alone).
void AdjustSorting(eng::SceneObject* current, eng::SceneObject* last) {
  if (!current || !last) return;
  auto* root = current->GetComponent<eng::Canvas>();
  if (!root) return;
  // Starting at 0 means a covered view with only negative orders counts as 0.
  int64_t maxOrder = 0;
  std::vector<eng::Canvas*> lastCanvases;
  last->GetComponentsInChildren(lastCanvases, true);
  for (eng::Canvas* c : lastCanvases) maxOrder = std::max<int64_t>(maxOrder, c->SortingOrder());
  std::vector<eng::ParticleRenderer*> lastParticles;
  last->GetComponentsInChildren(lastParticles, true);
  for (eng::ParticleRenderer* p : lastParticles) {
    if (p->OnDefaultLayer()) maxOrder = std::max<int64_t>(maxOrder, p->SortingOrder());
  }

  std::vector<eng::Canvas*> canvases;
  current->GetComponentsInChildren(canvases, true);
  std::vector<eng::ParticleRenderer*> particles;
  current->GetComponentsInChildren(particles, true);
  int64_t minOrder = root->SortingOrder();
  for (eng::Canvas* c : canvases) minOrder = std::min<int64_t>(minOrder, c->SortingOrder());
  for (eng::ParticleRenderer* p : particles) {
    if (p->OnDefaultLayer()) minOrder = std::min<int64_t>(minOrder, p->SortingOrder());
  }
  // Already above: the orders the template came with are kept.
  if (maxOrder < minOrder) return;
  root->SetOverrideSorting(true);
  // One shift for all keeps the order inside the view. If the covered view reaches 7 and the new
  // one holds 2 and 5, the shift is 6 and they become 8 and 11.
  const int64_t shift = maxOrder - minOrder + 1;
  auto shifted = [shift](int order) {
    // Summed in 64 bits and clamped, since orders near INT_MAX would overflow an int.
    return static_cast<int>(std::clamp<int64_t>(order + shift, INT_MIN, INT_MAX));
  };
  for (eng::Canvas* c : canvases) c->SetSortingOrder(shifted(c->SortingOrder()));
  for (eng::ParticleRenderer* p : particles) {
    if (p->OnDefaultLayer()) p->SetSortingOrder(shifted(p->SortingOrder()));
  }
}

// What a view root needs to be drawn, hit and driven; its controller.
std::shared_ptr<WindowViewController> PrepareView(eng::SceneObject& view) {
  // Only a rect added here is stretched over the window; one from the template keeps its anchors.
  if (!view.GetComponent<eng::UiRect>()) view.AddComponent<eng::UiRect>()->SetAnchors({0, 0}, {1, 1});
  auto* canvas = view.GetOrAddComponent<eng::Canvas>();
  // Each view sorts by its own order inside its window, so that one pop-up over
  // another draws above it although the pop-up window's own order is the largest.
  canvas->SetOverrideSorting(true);
  view.GetOrAddComponent<eng::PointerRaycaster>();
  // A template without a controller of its own gets the plain base one, so the rest of the code
  // can treat every view alike.
  if (!view.GetComponent<WindowViewController>()) view.AddComponent<WindowViewController>();
  return view.GetComponentShared<WindowViewController>();
}

}  // namespace

struct WindowManagerV2::State {
  std::map<int, eng::Ref<eng::SceneObject>> windows;
  // Keyed by the same distance as the windows; the back of each list is the top view.
  std::map<int, Entries> viewStacks;
  glm::vec2 designResolution{414.0f, 736.0f};
  eng::Ref<eng::Camera> mainCamera;
  std::vector<std::pair<int, ShowListener>> listeners;
  int nextListener = 1;

  // The stack of a distance without the entries whose view was destroyed
  // elsewhere; null when there is none.
  Entries* Find(int distance) {
    auto it = viewStacks.find(distance);
    if (it == viewStacks.end()) return nullptr;
    // A closing entry stays although its view may be gone, because the close in progress still
    // looks for its position. Erasing shifts the others, so an index or iterator taken before a
    // call to Find must not be used after it.
    std::erase_if(it->second, [](const WindowViewInfoPtr& e) { return !e || (!e->View && !e->Closing()); });
    return &it->second;
  }
  // A pop-up still in the middle of its close counts as open.
  bool NoPopUpOpen() {
    Entries* pop = Find(PopUpWindowDistance);
    return !pop || pop->empty();
  }
  // Asked after callbacks, which may have closed the very entry that is to be called next.
  bool StillOpen(int distance, const WindowViewInfoPtr& entry) {
    Entries* stack = Find(distance);
    return stack && !entry->Closing() && IndexOf(*stack, entry) >= 0;
  }
  // Pointer hits reach the pop-up window only, or every window again.
  void BlockOtherWindows(bool block) {
    for (auto& [distance, ref] : windows) {
      if (distance == PopUpWindowDistance) continue;
      if (eng::SceneObject* window = ref.Get()) {
        // The group on the window root governs all views below it, so their own raycasters keep
        // their state.
        if (auto* group = window->GetComponent<eng::CanvasGroup>()) group->SetBlocksHits(!block);
      }
    }
  }
  void Notify(const std::string& viewName, int distance, const ViewParams& param) {
    // A listener may add or remove listeners during the call. The copy keeps the loop valid; one
    // removed in this round may still be called once.
    const auto copy = listeners;
    for (const auto& [id, listener] : copy) {
      try {
        if (listener) listener(viewName, distance, param);
      } catch (const std::exception& e) {
        Log()->error("show listener for {} threw: {}", viewName, e.what());
      }
    }
  }

  void DestroyView(const WindowViewInfoPtr& entry);
  void CloseEntry(int distance, WindowViewInfoPtr entry);
  eng::SceneObject* ShowLoaded(const std::string& viewName, int distance, bool hidePreviousView,
                               bool isScreenMatchWidth, bool needScreenLastWindowClick, int orderLayer,
                               const std::shared_ptr<eng::AssetObject>& asset, const ViewParams& param);
};

WindowManagerV2::State& WindowManagerV2::S() {
  static State state;
  return state;
}

// Loading and unloading both build their key here, so the two match.
std::string WindowManagerV2::TemplatePath(const std::string& viewName) {
  return SourceManager::GetPathByType(std::string(Global::ASSET_VIEW_PATH) + viewName, GAME_LOAD_TYPE::UI);
}

// The caller takes the entry off its stack first: the emptiness check below decides whether the
// other windows get their hits back, and an entry still listed would keep them blocked.
void WindowManagerV2::State::DestroyView(const WindowViewInfoPtr& entry) {
  if (eng::SceneObject* view = entry->View.Get()) eng::Destroy(view);
  auto pop = viewStacks.find(PopUpWindowDistance);
  if (pop != viewStacks.end() && Find(PopUpWindowDistance)->empty()) BlockOtherWindows(false);
  // Gives back the load that was made for showing this view.
  ResourcesManager::UnloadAsset(TemplatePath(entry->Name));
}

// The entry is held by value: the stack that holds it changes under the close.
void WindowManagerV2::State::CloseEntry(int distance, WindowViewInfoPtr entry) {
  // A ViewWillClose that closes its own view again ends here; the mark is set before the callback
  // for that reason.
  if (entry->Closing()) return;
  entry->MarkClosing();
  Call(entry, "ViewWillClose", [](WindowViewController& c) { c.ViewWillClose(); }, true);
  // The callback may have shown or closed other views: the neighbours are read now.
  Entries* stack = Find(distance);
  const int index = stack ? IndexOf(*stack, entry) : -1;
  // The callback emptied the stack by other means, such as Reset; only the view itself is left to
  // remove.
  if (index < 0) {
    DestroyView(entry);
    return;
  }
  if (index + 1 == static_cast<int>(stack->size())) {
    stack->erase(stack->begin() + index);
    const WindowViewInfoPtr newTop = stack->empty() ? nullptr : stack->back();
    if (newTop) {
      SetDisplay(newTop, true);
      SetRaycaster(newTop, true);
      // The view two below follows the new top's own setting. When C closes over A and B, B is
      // shown, and A only if B was opened without hiding it.
      if (stack->size() >= 2) SetDisplay((*stack)[stack->size() - 2], !newTop->HidePreviousView);
    }
    // Destroyed before the neighbours are told, so a callback that opens another view finds the
    // stack already settled.
    DestroyView(entry);
    if (newTop && StillOpen(distance, newTop)) {
      Call(newTop, "ViewIsUncovered", [&entry](WindowViewController& c) { c.ViewIsUncovered(entry.get()); });
      // Under a view that was not opaque the new top never got ViewDidDisappear, so it gets no
      // ViewDidAppear either. The second check is needed because ViewIsUncovered may have closed
      // it.
      if (Opaque(entry) && StillOpen(distance, newTop)) {
        Call(newTop, "ViewDidAppear", [&entry](WindowViewController& c) { c.ViewDidAppear(entry.get()); });
      }
    }
    return;
  }
  // From the middle: only its own callback; the view under it follows the one above.
  const WindowViewInfoPtr above = (*stack)[index + 1];
  const WindowViewInfoPtr below = index > 0 ? (*stack)[index - 1] : nullptr;
  stack->erase(stack->begin() + index);
  // The view above now lies directly on the one below and decides whether that is displayed. If
  // both had the same setting, nothing changes.
  if (below && entry->HidePreviousView != above->HidePreviousView) SetDisplay(below, !above->HidePreviousView);
  DestroyView(entry);
}

eng::SceneObject* WindowManagerV2::State::ShowLoaded(const std::string& viewName, int distance, bool hidePreviousView,
                                                     bool isScreenMatchWidth, bool needScreenLastWindowClick,
                                                     int orderLayer, const std::shared_ptr<eng::AssetObject>& asset,
                                                     const ViewParams& param) {
  if (!asset) {
    Log()->critical("can not find a prefab{}", viewName);
    return nullptr;
  }
  // Returns the window made before the load, or makes a new one if that was destroyed while an
  // asynchronous load ran.
  eng::SceneObject* window = GetWindow(distance, isScreenMatchWidth, orderLayer);
  eng::SceneObject* view = ResourcesManager::Instantiate(asset, window);
  if (!view) {
    Log()->critical("can not instantiate {}", viewName);
    // No view will exist to give the asset back later, so this failure path returns it itself.
    ResourcesManager::UnloadAsset(TemplatePath(viewName));
    return nullptr;
  }
  view->SetName(viewName);
  auto entry = std::make_shared<WindowViewInfo>(viewName, view, hidePreviousView);
  entry->SetController(PrepareView(*view));
  // Set before ViewDidInit so that the controller can already use it there.
  entry->Controller()->Distance = distance;
  // The entry joins the stack only at the end: during the callbacks up to there, lookups by name
  // do not find the new view, and a view they open at this distance lands beneath it.
  Call(entry, "ViewDidInit", [&param](WindowViewController& c) { c.ViewDidInit(param); });
  if (!entry->View) {
    Log()->error("view {} was destroyed while it was set up", viewName);
    ResourcesManager::UnloadAsset(TemplatePath(viewName));
    return nullptr;
  }

  Entries& stack = viewStacks[distance];
  // Called for its side effect: it drops entries whose view was destroyed, so that the test for
  // empty and the previous view taken below are right.
  Find(distance);
  if (stack.empty()) {
    Call(entry, "ViewDidAppear", [](WindowViewController& c) { c.ViewDidAppear(nullptr); });
  } else {
    const WindowViewInfoPtr prev = stack.back();
    // Covered, then disappeared, then the new view's appearance. A view that is not opaque skips
    // the middle step, since the previous one stays visible through it.
    Call(prev, "ViewIsCovered", [&entry](WindowViewController& c) { c.ViewIsCovered(entry.get()); });
    if (Opaque(entry)) {
      Call(prev, "ViewDidDisappear", [&entry](WindowViewController& c) { c.ViewDidDisappear(entry.get()); });
    }
    Call(entry, "ViewDidAppear", [&prev](WindowViewController& c) { c.ViewDidAppear(prev.get()); });
    // The callbacks may have changed the stack: what is under the new view is read again.
    Find(distance);
    const int at = IndexOf(stack, prev);
    // If the previous view was closed by a callback, there is nothing to hide, block or sort
    // above.
    if (at >= 0) {
      if (hidePreviousView) SetDisplay(prev, false);
      // True means the new view keeps clicks from the one it covers; the shorter overloads pass
      // true.
      SetRaycaster(prev, !needScreenLastWindowClick);
      AdjustSorting(view, prev->View.Get());
      // The view two below is hidden if either view above it hides what it covers.
      if (at >= 1 && (prev->HidePreviousView || hidePreviousView)) SetDisplay(stack[at - 1], false);
    }
  }
  stack.push_back(entry);
  // After the push, so that the new view counts when the scene's cameras are switched.
  SceneCameraSwitch::Refresh();
  return view;
}

eng::SceneObject* WindowManagerV2::ShowView(const std::string& viewName, int distance, bool hidePreviousView,
                                            bool isScreenMatchWidth, bool needScreenLastWindowClick, int orderLayer,
                                            const ViewParams& param) {
  if (viewName.empty()) {
    Log()->critical("view name can not be empty");
    return nullptr;
  }
  // Listeners hear of the request before anything is loaded, and so also of views that then fail
  // to open.
  S().Notify(viewName, distance, param);
  GetWindow(distance, isScreenMatchWidth, orderLayer);
  const std::shared_ptr<eng::AssetObject> asset = ResourcesManager::Load(TemplatePath(viewName));
  return S().ShowLoaded(viewName, distance, hidePreviousView, isScreenMatchWidth, needScreenLastWindowClick,
                        orderLayer, asset, param);
}

eng::SceneObject* WindowManagerV2::ShowView(const std::string& viewName, const ViewParams& param) {
  // The defaults: normal window, previous view hidden, scaled by width, clicks kept from the
  // covered view, order 0.
  return ShowView(viewName, NormalWindowDistance, true, true, true, 0, param);
}

eng::SceneObject* WindowManagerV2::ShowView(const std::string& viewName, bool hidePreviousView,
                                            const ViewParams& param) {
  return ShowView(viewName, NormalWindowDistance, hidePreviousView, true, true, 0, param);
}

eng::SceneObject* WindowManagerV2::ShowPopUpView(const std::string& viewName, const ViewParams& param) {
  // Unlike a normal view, a pop-up leaves the view beneath it displayed by default.
  return ShowPopUpView(viewName, false, param);
}

eng::SceneObject* WindowManagerV2::ShowPopUpView(const std::string& viewName, bool hidePreviousView,
                                                 const ViewParams& param) {
  S().BlockOtherWindows(true);
  eng::SceneObject* view = ShowView(viewName, PopUpWindowDistance, hidePreviousView, true, true, 0, param);
  // A pop-up that did not open leaves no window blocked behind nothing.
  if (S().NoPopUpOpen()) S().BlockOtherWindows(false);
  return view;
}

// Name and parameters are taken by value because the coroutine outlives the caller's arguments.
eng::Step WindowManagerV2::ShowViewAsync(std::string viewName, int distance, bool hidePreviousView,
                                         bool isScreenMatchWidth, bool needScreenLastWindowClick, int orderLayer,
                                         ViewParams param) {
  if (viewName.empty()) {
    Log()->critical("view name can not be empty");
    co_return;
  }
  S().Notify(viewName, distance, param);
  GetWindow(distance, isScreenMatchWidth, orderLayer);
  // The slot lives on the heap and is shared with the callback, so a load that finishes after this
  // step was stopped still writes to valid memory.
  auto kept = std::make_shared<std::shared_ptr<eng::AssetObject>>();
  ResourcesManager::Callback keep = [kept](std::shared_ptr<eng::AssetObject> asset, const ResourcesManager::Args&) {
    *kept = std::move(asset);
  };
  eng::Step load = ResourcesManager::LoadInternalAssetAsync(TemplatePath(viewName), eng::AssetKind::Any, keep, {});
  co_await load;
  // The stack is first read after the load, so the view goes on top of whatever is open by then. A
  // failed load leaves the slot null, which ShowLoaded logs.
  S().ShowLoaded(viewName, distance, hidePreviousView, isScreenMatchWidth, needScreenLastWindowClick, orderLayer,
                 *kept, param);
}

eng::Step WindowManagerV2::ShowPopUpViewAsync(std::string viewName, bool hidePreviousView, ViewParams param) {
  // Blocked before the load starts, so that taps cannot reach the windows below while the template
  // is loading.
  S().BlockOtherWindows(true);
  eng::Step show = ShowViewAsync(viewName, PopUpWindowDistance, hidePreviousView, true, true, 0, param);
  co_await show;
  if (S().NoPopUpOpen()) S().BlockOtherWindows(false);
}

void WindowManagerV2::CloseView(int distance) {
  Entries* stack = S().Find(distance);
  if (!stack || stack->empty()) return;
  // If the top is already closing, this does nothing; the view beneath it is not closed instead.
  S().CloseEntry(distance, stack->back());
  SceneCameraSwitch::Refresh();
}

void WindowManagerV2::CloseView(eng::SceneObject* view, int distance) {
  Entries* stack = S().Find(distance);
  if (!stack || !view) return;
  for (const WindowViewInfoPtr& entry : *stack) {
    if (entry->View.Get() == view) {
      const WindowViewInfoPtr keep = entry;
      S().CloseEntry(distance, keep);
      SceneCameraSwitch::Refresh();
      // The loop must not go on, because the close changed the stack it walks.
      return;
    }
  }
}

// Closes from the top through CloseEntry and reads the stack anew each time, so views opened by a
// callback are closed as well. Each view that comes to the top is told it was uncovered before its
// own turn; CloseToView avoids that.
void WindowManagerV2::CloseAllViews(int distance) {
  for (;;) {
    Entries* stack = S().Find(distance);
    if (!stack) return;
    WindowViewInfoPtr next;
    for (auto it = stack->rbegin(); it != stack->rend(); ++it) {
      if (!(*it)->Closing()) {
        next = *it;
        break;
      }
    }
    if (!next) break;
    S().CloseEntry(distance, next);
  }
  // Entries still closing belong to a close that has not finished.
  if (Entries* stack = S().Find(distance); stack && stack->empty()) S().viewStacks.erase(distance);
  SceneCameraSwitch::Refresh();
}

// Closes everything above the topmost view of that name. With A, B, C open and A as the target, C
// and then B get only ViewWillClose; A is told once, with B as the view that left.
void WindowManagerV2::CloseToView(const std::string& name, int distance) {
  const int index = GetViewIndex(name, distance);
  if (index < 0) return;
  const WindowViewInfoPtr target = (*S().Find(distance))[index];
  WindowViewInfoPtr remembered;
  for (;;) {
    Entries* stack = S().Find(distance);
    const int at = stack ? IndexOf(*stack, target) : -1;
    if (at < 0) return;  // the target itself was closed meanwhile
    if (at + 1 == static_cast<int>(stack->size())) break;
    const WindowViewInfoPtr top = stack->back();
    // This entry's own close is still running further up the call chain and will remove it.
    if (top->Closing()) break;
    top->MarkClosing();
    Call(top, "ViewWillClose", [](WindowViewController& c) { c.ViewWillClose(); }, true);
    if (Entries* now = S().Find(distance)) {
      if (const int i = IndexOf(*now, top); i >= 0) now->erase(now->begin() + i);
    }
    S().DestroyView(top);
    // Ends as the last view closed, whose opacity decides whether the target also gets
    // ViewDidAppear.
    remembered = top;
  }
  if (!remembered) return;  // it was already on top
  SetDisplay(target, true);
  SetRaycaster(target, true);
  SceneCameraSwitch::Refresh();
  if (!S().StillOpen(distance, target)) return;
  Call(target, "ViewIsUncovered", [&remembered](WindowViewController& c) { c.ViewIsUncovered(remembered.get()); });
  if (Opaque(remembered) && S().StillOpen(distance, target)) {
    Call(target, "ViewDidAppear", [&remembered](WindowViewController& c) { c.ViewDidAppear(remembered.get()); });
  }
}

// Searches from the bottom, while GetViewIndex searches from the top: with two views of one name
// open they find different ones.
eng::SceneObject* WindowManagerV2::GetView(const std::string& viewName, int distance) {
  Entries* stack = S().Find(distance);
  if (!stack) return nullptr;
  for (const WindowViewInfoPtr& entry : *stack) {
    if (entry->Name == viewName) return entry->View.Get();
  }
  return nullptr;
}

WindowViewInfoPtr WindowManagerV2::GetTopView(int distance) {
  Entries* stack = S().Find(distance);
  return stack && !stack->empty() ? stack->back() : nullptr;
}

// Index 0 is the top. With three views, 2 is the bottom one and 3 gives null.
WindowViewInfoPtr WindowManagerV2::GetViewByReverseIndex(int reverseIndex, int distance) {
  Entries* stack = S().Find(distance);
  if (!stack || reverseIndex < 0 || reverseIndex >= static_cast<int>(stack->size())) return nullptr;
  return (*stack)[stack->size() - 1 - reverseIndex];
}

int WindowManagerV2::GetViewIndex(const std::string& name, int distance) {
  Entries* stack = S().Find(distance);
  if (!stack) return -1;
  for (int i = static_cast<int>(stack->size()) - 1; i >= 0; --i) {
    if ((*stack)[i]->Name == name) return i;
  }
  return -1;
}

// Climbs from the object to the nearest ancestor that is a stacked view. The distance is written
// only when one is found.
eng::SceneObject* WindowManagerV2::FindViewOf(eng::SceneObject* object, int* distance) {
  for (eng::SceneObject* node = object; node; node = node->Parent()) {
    for (auto& [d, entries] : S().viewStacks) {
      for (const WindowViewInfoPtr& entry : entries) {
        if (entry->View.Get() != node) continue;
        if (distance) *distance = d;
        return node;
      }
    }
  }
  return nullptr;
}

// Returns a copy, so a caller may open or close views while going through it.
std::vector<WindowViewInfoPtr> WindowManagerV2::Stack(int distance) {
  Entries* stack = S().Find(distance);
  return stack ? *stack : Entries{};
}

bool WindowManagerV2::SceneCovered() {
  State& s = S();
  for (auto& [distance, ref] : s.windows) {
    const eng::SceneObject* window = ref.Get();
    const auto* canvas = window ? window->GetComponent<eng::Canvas>() : nullptr;
    if (!canvas || !canvas->Enabled() || !window->ActiveInHierarchy()) continue;
    Entries* stack = s.Find(distance);
    if (!stack) continue;
    for (const WindowViewInfoPtr& entry : *stack) {
      if (!DisplayedWhole(entry)) continue;
      // Here a controller that throws counts as not covering, so in doubt the scene goes on being
      // drawn.
      bool covers = false;
      Call(entry, "CoversScene", [&covers](WindowViewController& c) { covers = c.CoversScene(); });
      if (covers) return true;
    }
  }
  return false;
}

// Lets SceneCameraSwitch spare these cameras: switching one off would take the windows drawn
// through it off the screen too.
bool WindowManagerV2::DrawsWindows(const eng::Camera& camera) {
  State& s = S();
  if (s.mainCamera.Get() == &camera) return true;
  for (const auto& [distance, ref] : s.windows) {
    const eng::SceneObject* window = ref.Get();
    const auto* canvas = window ? window->GetComponent<eng::Canvas>() : nullptr;
    if (canvas && canvas->Space() == eng::CanvasSpace::Camera && canvas->GetCamera() == &camera) return true;
  }
  return false;
}

// Finds or creates the root of a distance. An existing window takes over the scaling and order of
// the latest call, which affects all views already in it.
eng::SceneObject* WindowManagerV2::GetWindow(int distance, bool isScreenMatchWidth, int orderLayer) {
  const float match = isScreenMatchWidth ? 0.0f : 1.0f;
  State& s = S();
  auto it = s.windows.find(distance);
  // A window destroyed elsewhere reads as null here, and the new one replaces it in the map.
  eng::SceneObject* window = it != s.windows.end() ? it->second.Get() : nullptr;
  if (window) {
    if (auto* scaler = window->GetComponent<eng::CanvasScaler>()) scaler->SetMatchWidthOrHeight(match);
    // The pop-up window stays above everything.
    if (distance != PopUpWindowDistance) {
      if (auto* canvas = window->GetComponent<eng::Canvas>()) canvas->SetSortingOrder(orderLayer);
    }
    return window;
  }
  std::string name;
  if (distance == PopUpWindowDistance) {
    name = "Window(Pop)";
  } else if (distance == BackgroundWindowDistance) {
    name = "Window(Background)";
  } else if (distance == NormalWindowDistance) {
    name = "Window(Normal)";
  } else {
    name = "Window(" + std::to_string(distance) + ")";
  }
  window = eng::SceneObject::Create(name);
  window->KeepAcrossScenes();
  window->SetLayer(kUiLayer);
  auto* canvas = window->AddComponent<eng::Canvas>();
  if (distance == PopUpWindowDistance) {
    canvas->SetSpace(eng::CanvasSpace::Overlay);
    canvas->SetSortingOrder(INT_MAX);
  } else {
    eng::Camera* camera = UICamera();
    // Only an orthographic camera draws the window; with any other, or none, it is laid over the
    // screen.
    if (camera && camera->IsOrthographic()) {
      canvas->SetSpace(eng::CanvasSpace::Camera);
      canvas->SetCamera(camera);
      // The map key is also the distance from the camera, so a larger value puts a window further
      // back.
      canvas->SetPlaneDistance(static_cast<float>(distance));
    } else {
      canvas->SetSpace(eng::CanvasSpace::Overlay);
    }
    canvas->SetSortingOrder(orderLayer);
  }
  auto* scaler = window->AddComponent<eng::CanvasScaler>();
  scaler->SetReferenceResolution(s.designResolution);
  scaler->SetMatchWidthOrHeight(match);
  window->AddComponent<eng::PointerRaycaster>();
  // BlockOtherWindows switches hits through this group; a window without one would go on taking
  // them under a pop-up.
  window->AddComponent<eng::CanvasGroup>();
  SceneCameraSwitch::Watch(*window);
  s.windows[distance] = eng::Ref<eng::SceneObject>(window);
  return window;
}

// Only looks the window up and never creates it, unlike GetWindow.
eng::Canvas* WindowManagerV2::GetWindowCanvas(int distance) {
  auto it = S().windows.find(distance);
  eng::SceneObject* window = it != S().windows.end() ? it->second.Get() : nullptr;
  return window ? window->GetComponent<eng::Canvas>() : nullptr;
}

eng::Camera* WindowManagerV2::UICamera() {
  if (eng::Camera* camera = S().mainCamera.Get()) return camera;
  return eng::Camera::Main();
}

// Read when a window is created; windows that already exist keep their camera. Null goes back to
// the main camera.
void WindowManagerV2::SetUICamera(eng::Camera* camera) { S().mainCamera = eng::Ref<eng::Camera>(camera); }

// Likewise applies only to windows created afterwards.
void WindowManagerV2::SetDesignResolution(const glm::vec2& resolution) { S().designResolution = resolution; }

glm::vec2 WindowManagerV2::GetDesignResolution() { return S().designResolution; }

// No device model reads as one of those screens here.
bool WindowManagerV2::IsAlienScreenIphone() { return false; }

int WindowManagerV2::AddShowListener(ShowListener listener) {
  const int id = S().nextListener++;
  S().listeners.emplace_back(id, std::move(listener));
  return id;
}

void WindowManagerV2::RemoveShowListener(int id) {
  std::erase_if(S().listeners, [id](const auto& l) { return l.first == id; });
}

void WindowManagerV2::Reset() {
  // Comes first so that cameras switched off for a covering view are on again before the views are
  // forgotten.
  SceneCameraSwitch::Reset();
  State& s = S();
  // The maps are only cleared: no view gets ViewWillClose or is destroyed here. Listener ids go on
  // counting, so an id from before cannot remove a later listener.
  s.windows.clear();
  s.viewStacks.clear();
  s.designResolution = {414.0f, 736.0f};
  s.mainCamera.Reset();
  s.listeners.clear();
}
