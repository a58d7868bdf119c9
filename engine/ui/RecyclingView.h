#pragma once
// The shared part of recycling lists and grids: a scroll view whose content
// holds only the items in sight. Items come from templates by name, each with
// its own pool: the getter the owner gives asks NewItem(name) for an item of
// index i, fills it and hands it back; an item leaving the view goes back to
// its template's pool and is handed out again later. The index of each shown
// item is known (ShownItemOf), and RefreshAllShownItem asks the getter again
// for every one in sight.
//
// Snapping (lists and grids alike, along the scroll): the item whose snap
// point (a normalised point of the item, of its line in a grid) lies nearest
// the viewport's snap point is the nearest index, the first of its line in a
// grid; a notice fires once for every change of it. Once no drag is on and the
// speed is below the snap velocity threshold, the view eases to the snap
// target (or the nearest index) with the smooth dump rate (seconds), or in the
// given time. Snap and move targets are clamped to the items and the content's
// ends; a new drag drops the target, one asked for during the drag is kept.
//
// Templates are template paths, inline templates or factories; a missing one
// is logged with the view and the path and a visible placeholder stands in.
// A getter that throws or gives nothing is logged and its index stays empty;
// changing the view from inside its getter is refused and logged.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RecycledItem.h"
#include "engine/ui/ScrollView.h"

namespace eng {

class RecyclingView : public ScrollView {
 public:
  // Builds the item of an index: NewItem(template name), fill it, return it.
  using ItemGetter = std::function<RecycledItem*(RecyclingView& view, int index)>;
  using ItemFactory = std::function<SceneObject*(SceneObject* parent)>;

  void AddItemTemplatePath(const std::string& name, std::string templatePath);
  void AddItemTemplateText(const std::string& name, std::string templateJson);
  void AddItemTemplateFactory(const std::string& name, ItemFactory factory);
  bool HasItemTemplate(const std::string& name) const { return templates_.count(name) != 0; }

  // An item of that template, active under the content: from its pool, else
  // new. Taken in a getter and not handed back, it returns to its pool; taken
  // anywhere else, it is the caller's.
  RecycledItem* NewItem(const std::string& templateName);

  int ItemCount() const { return count_; }
  // Keeps the items in sight that still exist (call RefreshAllShownItem to redraw
  // them); resetPosition scrolls back to the start.
  void SetItemCount(int count, bool resetPosition = true);
  void RefreshAllShownItem();
  void RefreshItemByIndex(int index);
  // The item showing index, null when it is not in sight.
  RecycledItem* ShownItemOf(int index) const;
  std::vector<int> ShownIndices() const;
  // Moves so that the item starts offset units past the viewport's start edge
  // (top, or left), clamped to the content, and builds the items in sight at once.
  void MoveToItemIndex(int index, float offset = 0.0f);

  // Pools: items of a template made so far, and how many rest in its pool.
  int CreatedCount(const std::string& templateName) const;
  int IdleCount(const std::string& templateName) const;

  bool SnapEnabled() const { return snap_; }
  void SetSnapEnabled(bool on) { snap_ = on; }
  glm::vec2 SnapItemPivot() const { return snapItemPivot_; }
  glm::vec2 SnapViewportPivot() const { return snapViewportPivot_; }
  void SetSnapPivots(const glm::vec2& item, const glm::vec2& viewport);
  float SmoothDumpRate() const { return smoothDumpRate_; }
  void SetSmoothDumpRate(float seconds);
  float SnapVelocityThreshold() const { return snapVelocityThreshold_; }
  void SetSnapVelocityThreshold(float unitsPerSecond);
  int SnapNearestIndex() const { return nearest_; }
  int SnapTargetIndex() const { return snapTarget_; }
  // seconds <= 0: ease with the smooth dump rate.
  void SetSnapTargetIndex(int index, float seconds = -1.0f);
  void ClearSnapTarget();

  void OnBeginDrag(const UiPointer& p) override;
  void ReadFields(TemplateFields& fields) override;

 protected:
  // 1: scrolls vertically (top to bottom), 0: horizontally (left to right).
  virtual int MainAxis() const = 0;
  // Distance from the content's start edge to the start of index's line.
  virtual float StartOf(int index) = 0;
  virtual float ContentLength() = 0;
  // Brings the items along the scroll s..s+length into sight (building the
  // missing ones with BuildItem) and sends the rest back; answers true when a
  // measured size differed from what was assumed (positions then move).
  virtual bool FillSpan(float s, float length) = 0;
  // Puts the item where index belongs.
  virtual void PlaceItem(int index, RecycledItem& item) = 0;
  // Count changed: drop what is known of sizes past it.
  virtual void OnCountChanged() {}
  // After every fill, before the nearest item is looked at again.
  virtual void AfterFill() {}
  // The code moved the view outright (a move, a reset, a new start): the snap target goes.
  virtual void OnJump() { ClearSnapTarget(); }
  // How long index's item is along the scroll (its line's, in a grid).
  virtual float SnapLengthOf(int index) = 0;
  // The nearest index changed: the view's own typed notice.
  virtual void NotifySnapNearest(int nearest) = 0;

  void Init(int count, ItemGetter getter);
  // The item of index (shown, else built through the getter); null when none.
  RecycledItem* BuildItem(int index);
  // Every shown index outside [first, last] goes back to its pool.
  void RecycleOutside(int first, int last);
  bool IsShown(int index) const { return ShownItemOf(index) != nullptr; }

  // Scroll: how far the content moved from its start along the main axis.
  float Scroll() const;
  void SetScroll(float s);
  float ViewLength() const { return ViewBox().size[MainAxis()]; }
  float MaxScroll();
  // Lays out the content and the items in sight now (explicit calls only).
  void ApplyLayoutNow();
  bool Refusing(const char* what) const;

  void AfterScroll() override;
  bool SteerContent(glm::vec2& position, float dt) override;

  ItemGetter getter_;
  int count_ = 0;

 private:
  struct Template {
    ItemFactory make;
    std::string source;  // path or "inline" for the log
  };
  struct Pool {
    std::vector<Ref<RecycledItem>> idle;
    int created = 0;
  };
  void Recycle(RecycledItem& item);
  void Fill(int pinIndex, float pinOffset);
  void ConfigureContent();
  void ResizeContent();
  RecycledItem* MakeItem(const std::string& name);

  std::map<std::string, Template> templates_;
  std::map<std::string, Pool> pools_;
  std::map<int, Ref<RecycledItem>> shown_;
  std::vector<Ref<RecycledItem>> taken_;  // handed out by NewItem during a getter call
  bool building_ = false;
  bool reportedEmpty_ = false;
  std::set<std::string> reportedMissing_;

  // Snapping (RecyclingViewSnap.cpp).
  float ItemSnapOffset(int index);
  float ViewSnapOffset() const;
  float SnapScrollOf(int index);
  void UpdateNearest();

  bool snap_ = false;
  glm::vec2 snapItemPivot_{0.5f}, snapViewportPivot_{0.5f};
  float snapVelocityThreshold_ = 150.0f;  // units per second
  float smoothDumpRate_ = 0.3f;           // seconds
  int nearest_ = -1;
  int snapTarget_ = -1;
  float snapSeconds_ = -1.0f;
  bool snapping_ = false;
  float snapSpeed_ = 0.0f, snapFrom_ = 0.0f, snapElapsed_ = 0.0f;
};

}  // namespace eng
