/*
 * Keeps live objects only for the items in sight, drawing them from one pool per template and
 * putting them back when they leave. Fill is the centre: it lets the subclass's FillSpan build and
 * recycle for the current scroll, resizes the content, places what is shown and then looks for the
 * nearest item. Building goes through BuildItem, which runs the owner's getter, which in turn
 * calls NewItem. building_ is set for the length of that getter call, and the calls that would
 * refill the view are turned away meanwhile. Init has to come first, as without a getter no item
 * is built.
 */
#include "engine/ui/RecyclingView.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/Templates.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

Logger& Log() {
  static Logger logger = GetLogger("UiLists");
  return logger;
}

// Passes that may move items because measured sizes differ from the assumed
// ones: each measures items it had not seen, so a few are enough unless the
// assumed size is far off (a move to the end of a long list of unseen items).
constexpr int kFillPasses = 32;

SceneObject* Placeholder(const std::string& name, SceneObject* parent) {
  SceneObject* o = SceneObject::Create(name, parent);
  o->AddComponent<UiRect>()->SetSizeDelta(glm::vec2(100.0f));
  o->AddComponent<UiImage>()->SetSprite(UiSprites::Placeholder());
  return o;
}

}  // namespace

// Registering a name again replaces its template but not its pool, so idle items made from the
// earlier one are still handed out first.
void RecyclingView::AddItemTemplatePath(const std::string& name, std::string templatePath) {
  const std::string path = templatePath;
  templates_[name] = {[path](SceneObject* parent) { return Templates::Instantiate(path, parent); },
                      std::move(templatePath)};
}

void RecyclingView::AddItemTemplateText(const std::string& name, std::string templateJson) {
  const std::string label = (HasObject() ? Object().Name() : std::string("list")) + "/" + name;
  // Shared so that copies of the factory copy a pointer and not the whole JSON text.
  auto text = std::make_shared<const std::string>(std::move(templateJson));
  templates_[name] = {[text, label](SceneObject* parent) { return Templates::InstantiateFromText(*text, parent, label); },
                      "inline template"};
}

void RecyclingView::AddItemTemplateFactory(const std::string& name, ItemFactory factory) {
  templates_[name] = {std::move(factory), "factory"};
}

// True means the caller must return at once. Replacing getter_ while it runs, for one, would
// destroy the function being executed.
bool RecyclingView::Refusing(const char* what) const {
  if (!building_) return false;
  Log()->error("recycling view '{}': {} from inside its item getter is refused", HasObject() ? Object().Name() : "?",
               what);
  return true;
}

// Never returns null: a factory that throws, gives null or was never registered ends in a
// placeholder, so NewItem can use the result unchecked.
RecycledItem* RecyclingView::MakeItem(const std::string& name) {
  SceneObject* parent = Content() ? &Content()->Object() : &Object();
  SceneObject* object = nullptr;
  auto t = templates_.find(name);
  if (t != templates_.end() && t->second.make) {
    try {
      object = t->second.make(parent);
    } catch (const std::exception& e) {
      Log()->error("recycling view '{}': making item template '{}' threw: {}", Object().Name(), name, e.what());
    }
  }
  if (!object) {
    const std::string source = t == templates_.end() ? std::string("not registered") : t->second.source;
    // insert reports true only for a name not yet in the set, so each missing template is logged
    // once however many placeholders it needs.
    if (reportedMissing_.insert(name).second) {
      Log()->error("recycling view '{}': item template '{}' ({}) is missing; a placeholder stands in",
                   Object().Name(), name, source);
    }
    object = Placeholder(name, parent);
  }
  // A factory is free to ignore the parent it was given; items must sit under the content to
  // scroll with it.
  if (object->Parent() != parent) object->SetParent(parent, false);
  object->GetOrAddComponent<UiRect>();
  RecycledItem* item = object->GetOrAddComponent<RecycledItem>();
  // Recycle finds the way home by this name. NewItem has already created the pool entry, even for
  // an unregistered template.
  item->templateName_ = name;
  return item;
}

RecycledItem* RecyclingView::NewItem(const std::string& templateName) {
  // The reference survives a factory that adds other pools, because inserting into a std::map
  // leaves its elements in place.
  Pool& pool = pools_[templateName];
  RecycledItem* item = nullptr;
  // Idle items may have been destroyed while resting. With a live A and a dead B at the back, B is
  // popped and dropped, then A is used.
  while (!item && !pool.idle.empty()) {
    item = pool.idle.back().Get();
    pool.idle.pop_back();
  }
  if (!item) {
    item = MakeItem(templateName);
    ++pool.created;
  }
  if (!item->Object().ActiveSelf()) item->Object().SetActive(true);
  if (building_) taken_.emplace_back(item);
  return item;
}

// Changes shown_, so it must not be called while iterating that map.
void RecyclingView::Recycle(RecycledItem& item) {
  // Searched by item and not by index_: a getter that returns one item for two indices leaves it
  // under both keys, while index_ holds just the later one.
  for (auto it = shown_.begin(); it != shown_.end();) {
    it = it->second.Get() == &item ? shown_.erase(it) : std::next(it);
  }
  // A negative index marks the item as not shown, which BuildItem tests before sending taken items
  // back.
  item.index_ = -1;
  item.row_ = item.column_ = -1;
  if (item.Object().ActiveSelf()) item.Object().SetActive(false);
  auto pool = pools_.find(item.templateName_);
  if (pool == pools_.end()) {
    // Not one of ours: nothing would hand it out again.
    Destroy(&item.Object());
    return;
  }
  pool->second.idle.emplace_back(&item);
}

// Counts creations, placeholders included; it does not fall when an item is destroyed.
int RecyclingView::CreatedCount(const std::string& templateName) const {
  auto it = pools_.find(templateName);
  return it == pools_.end() ? 0 : it->second.created;
}

int RecyclingView::IdleCount(const std::string& templateName) const {
  auto it = pools_.find(templateName);
  if (it == pools_.end()) return 0;
  return static_cast<int>(std::count_if(it->second.idle.begin(), it->second.idle.end(),
                                        [](const Ref<RecycledItem>& r) { return r.Get() != nullptr; }));
}

RecycledItem* RecyclingView::ShownItemOf(int index) const {
  auto it = shown_.find(index);
  return it == shown_.end() ? nullptr : it->second.Get();
}

std::vector<int> RecyclingView::ShownIndices() const {
  std::vector<int> out;
  for (const auto& [index, ref] : shown_) {
    if (ref.Get()) out.push_back(index);
  }
  return out;
}

RecycledItem* RecyclingView::BuildItem(int index) {
  // A shown index never reaches the getter again, which is why the refresh calls recycle first.
  if (RecycledItem* shown = ShownItemOf(index)) return shown;
  if (!getter_ || index < 0 || index >= count_) return nullptr;
  building_ = true;
  taken_.clear();
  RecycledItem* item = nullptr;
  try {
    item = getter_(*this, index);
  } catch (const std::exception& e) {
    Log()->error("recycling view '{}': the item getter threw for index {}: {}", Object().Name(), index, e.what());
  } catch (...) {
    Log()->error("recycling view '{}': the item getter threw for index {}", Object().Name(), index);
  }
  building_ = false;
  // Items it took and did not hand back go home.
  std::vector<Ref<RecycledItem>> taken;
  taken.swap(taken_);
  for (const auto& ref : taken) {
    RecycledItem* t = ref.Get();
    // The returned item has no index yet at this point, so it is told apart by pointer; the index
    // test spares items already shown.
    if (t && t != item && t->index_ < 0) Recycle(*t);
  }
  // The getter may have destroyed the view. The public callers hold a shared pointer, so the
  // members are still there to be read.
  if (IsDestroyed()) return nullptr;
  if (!item || item->IsDestroyed()) {
    // One warning per view, not per index, since a getter that gives nothing would otherwise log
    // on every fill.
    if (!reportedEmpty_) {
      Log()->warn("recycling view '{}': the item getter gave no item for index {}", Object().Name(), index);
      reportedEmpty_ = true;
    }
    return nullptr;
  }
  SceneObject* content = Content() ? &Content()->Object() : &Object();
  if (item->Object().Parent() != content) item->Object().SetParent(content, false);
  if (!item->Object().ActiveSelf()) item->Object().SetActive(true);
  item->index_ = index;
  item->view_ = Ref<RecyclingView>(this);
  shown_[index] = Ref<RecycledItem>(item);
  return item;
}

// An empty range recycles everything: with (0, -1) each index from 0 up is past last. Items are
// collected first because Recycle erases from shown_.
void RecyclingView::RecycleOutside(int first, int last) {
  std::vector<RecycledItem*> out;
  for (auto it = shown_.begin(); it != shown_.end();) {
    RecycledItem* item = it->second.Get();
    if (!item) {
      it = shown_.erase(it);
      continue;
    }
    if (it->first < first || it->first > last) out.push_back(item);
    ++it;
  }
  for (RecycledItem* item : out) Recycle(*item);
}

// Later items come into sight as the content moves up (y grows) or left (x falls), hence the sign:
// a horizontal scroll of 120 is an x of -120.
float RecyclingView::Scroll() const {
  const glm::vec2 p = ContentPosition();
  return MainAxis() == 1 ? p.y : -p.x;
}

void RecyclingView::SetScroll(float s) {
  glm::vec2 p = ContentPosition();
  if (MainAxis() == 1) p.y = FiniteOr0(s);
  else p.x = -FiniteOr0(s);
  SetContentPosition(p);
}

// Content of 300 in a view of 500 gives 0, not -200: it does not scroll.
float RecyclingView::MaxScroll() { return std::max(0.0f, ContentLength() - ViewLength()); }

void RecyclingView::ConfigureContent() {
  const int axis = MainAxis();
  SetAxes(axis == 0, axis == 1);
  UiRect* c = Content();
  if (!c) return;
  // Pinned at the viewport's top-left corner, stretched across the other axis.
  if (axis == 1) c->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  else c->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  c->SetPivot({0.0f, 1.0f});
  glm::vec2 p = c->AnchoredPosition();
  // Only the cross axis is reset; the place along the scroll is left to SetScroll.
  p[1 - axis] = 0.0f;
  c->SetAnchoredPosition(p);
}

void RecyclingView::ResizeContent() {
  UiRect* c = Content();
  if (!c) return;
  // With stretched anchors a size delta of 0 across means exactly as wide as the viewport; only
  // the main axis gets a length of its own.
  glm::vec2 size(0.0f);
  size[MainAxis()] = ContentLength();
  c->SetSizeDelta(size);
}

// Repeats until measured sizes stop moving things. A pinIndex of -1 keeps the scroll; otherwise
// each pass aims again, so if StartOf(5) drops from 500 to 400 after measuring, an offset of 20
// scrolls to 480 and then to 380. The clamp also uses the newest content length, so an item near
// the end may stop short of the asked place.
void RecyclingView::Fill(int pinIndex, float pinOffset) {
  if (!Content() || building_) return;
  for (int pass = 0; pass < kFillPasses; ++pass) {
    if (pinIndex >= 0) SetScroll(std::clamp(StartOf(pinIndex) - pinOffset, 0.0f, MaxScroll()));
    const bool moved = FillSpan(Scroll(), ViewLength());
    ResizeContent();
    if (!moved || IsDestroyed()) break;
  }
  if (IsDestroyed()) return;
  // Walks a copy, so a change to shown_ during placing cannot break the loop; items destroyed
  // meanwhile read as null.
  for (const auto& [index, ref] : std::map<int, Ref<RecycledItem>>(shown_)) {
    if (RecycledItem* item = ref.Get()) PlaceItem(index, *item);
  }
  AfterFill();
  if (!IsDestroyed()) UpdateNearest();
}

void RecyclingView::ApplyLayoutNow() {
  UiRect* c = Content();
  if (!c || IsDestroyed()) return;
  // The content goes first, because the items below are laid out inside its rect.
  UiSystem::Get().LayOutNow(c->Object());
  for (const auto& [index, ref] : shown_) {
    if (RecycledItem* item = ref.Get()) LayOutElement(item->Object(), c->Rect());
  }
}

void RecyclingView::Init(int count, ItemGetter getter) {
  const auto hold = shared_from_this();  // a getter may destroy the view
  if (Refusing("Init")) return;
  if (!Content()) {
    Log()->error("recycling view '{}' has no content to hold its items", HasObject() ? Object().Name() : "?");
  }
  getter_ = std::move(getter);
  RecycleOutside(0, -1);
  count_ = std::max(0, count);
  // Forgotten so that the fill below gives the nearest-item notice again, even when the index is
  // the same as before.
  nearest_ = -1;
  // Must precede ResizeContent and Fill, which ask the subclass for lengths that depend on the new
  // count.
  OnCountChanged();
  ConfigureContent();
  StopMovement();
  OnJump();
  SetScroll(0.0f);
  ResizeContent();
  // Laid out twice: here so that Fill works with current rects, and after it for the items it
  // built.
  ApplyLayoutNow();
  Fill(-1, 0.0f);
  ApplyLayoutNow();
}

void RecyclingView::SetItemCount(int count, bool resetPosition) {
  const auto hold = shared_from_this();  // a getter may destroy the view
  if (Refusing("SetItemCount")) return;
  count_ = std::max(0, count);
  RecycleOutside(0, count_ - 1);
  // A target of 12 with 10 items left becomes 9; with none left it becomes -1, which means no
  // target.
  if (snapTarget_ >= count_) snapTarget_ = count_ - 1;
  OnCountChanged();
  if (resetPosition) {
    StopMovement();
    SetScroll(0.0f);
  }
  ResizeContent();
  ApplyLayoutNow();
  if (resetPosition) OnJump();
  Fill(-1, 0.0f);
  // A shorter list may leave the old place past its end.
  if (!resetPosition && Scroll() > MaxScroll()) {
    // With a view of 500 and content cut from 3000 to 1000, a scroll of 2000 comes back to 500;
    // the second fill builds the items there.
    SetScroll(MaxScroll());
    Fill(-1, 0.0f);
  }
  ApplyLayoutNow();
}

void RecyclingView::RefreshAllShownItem() {
  const auto hold = shared_from_this();  // a getter may destroy the view
  if (Refusing("RefreshAllShownItem")) return;
  RecycleOutside(0, -1);
  Fill(-1, 0.0f);
  ApplyLayoutNow();
}

void RecyclingView::RefreshItemByIndex(int index) {
  const auto hold = shared_from_this();  // a getter may destroy the view
  if (Refusing("RefreshItemByIndex")) return;
  // When the index is out of sight nothing is recycled, and the getter is asked for it when it
  // next comes into view.
  if (RecycledItem* item = ShownItemOf(index)) Recycle(*item);
  Fill(-1, 0.0f);
  ApplyLayoutNow();
}

void RecyclingView::MoveToItemIndex(int index, float offset) {
  const auto hold = shared_from_this();  // a getter may destroy the view
  if (Refusing("MoveToItemIndex") || count_ <= 0) return;
  // Leftover speed would carry the view away from the place it is moved to.
  StopMovement();
  OnJump();
  ApplyLayoutNow();
  Fill(std::clamp(index, 0, count_ - 1), FiniteOr0(offset));
  ApplyLayoutNow();
}

void RecyclingView::AfterScroll() {
  const auto hold = shared_from_this();  // a getter may destroy the view
  // Returns silently, unlike the explicit calls, since scrolling may happen before Init has given
  // a getter.
  if (building_ || !getter_) return;
  Fill(-1, 0.0f);
}

void RecyclingView::ReadFields(TemplateFields& f) {
  ScrollView::ReadFields(f);
  f.Read("snap", snap_);
  // Starts from the current pivots, so a template that names just one of them keeps the other.
  glm::vec2 item = snapItemPivot_, view = snapViewportPivot_;
  f.Read("snapItemPivot", item);
  f.Read("snapViewportPivot", view);
  SetSnapPivots(item, view);
  float v = smoothDumpRate_;
  if (f.Read("smoothDumpRate", v)) SetSmoothDumpRate(v);
  v = snapVelocityThreshold_;
  if (f.Read("snapVelocityThreshold", v)) SetSnapVelocityThreshold(v);
  const json::Json* templates = f.Raw("itemTemplates");
  // Absent or null keeps the templates registered so far.
  if (!templates || templates->is_null()) return;
  if (!templates->is_object()) {
    Log()->warn("template '{}': 'itemTemplates' on node '{}' is not an object of names", f.TemplateName(),
                f.NodePath());
    return;
  }
  for (const auto& [name, value] : templates->items()) {
    if (value.is_string()) {
      AddItemTemplatePath(name, value.get<std::string>());
    } else if (value.is_object()) {
      // Turned back into text, because the object is built from text anew for each item made.
      AddItemTemplateText(name, value.dump());
    } else {
      Log()->warn("template '{}': item template '{}' on node '{}' is neither a path nor a template",
                  f.TemplateName(), name, f.NodePath());
    }
  }
}

}  // namespace eng
