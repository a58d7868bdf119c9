#pragma once
// A recycling list: items one after another from the top down (or from the
// left), each as long as its own rect says, with padding around them and
// spacing between. Sizes of items not yet seen are assumed (the setting, else
// the first item measured) and corrected as they come into sight.
//
// Snapping: the item whose snap point (a normalised point of the item) lies
// nearest the viewport's snap point is the nearest index; a notice fires once
// for every change of it. Once no drag is on and the speed is below the snap
// velocity threshold, the list eases to the snap target (or the nearest index)
// with the smooth dump rate (seconds), or in the given time. Snap and move
// targets are clamped to the items and the content's ends.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RecyclingView.h"

namespace eng {

enum class ListAxis { Vertical, Horizontal };

struct RecyclingListSettings {
  float snapVelocityThreshold = 150.0f;  // units per second
  float smoothDumpRate = 0.3f;           // seconds
  float itemSize = 0.0f;                 // assumed length of unseen items; 0: the first one measured
};

class RecyclingListView : public RecyclingView {
 public:
  void Init(int count, ItemGetter getter) { Init(count, std::move(getter), settings_); }
  void Init(int count, ItemGetter getter, const RecyclingListSettings& settings);

  ListAxis Axis() const { return axis_; }
  void SetAxis(ListAxis axis) { axis_ = axis; }
  // Top and bottom (left and right) pad the ends; the other two place items across.
  const Padding& GetPadding() const { return padding_; }
  void SetPadding(const Padding& p);
  float Spacing() const { return spacing_; }
  void SetSpacing(float s) {
    spacing_ = FiniteOr0(s);
    startsDirty_ = true;
  }

  bool SnapEnabled() const { return snap_; }
  void SetSnapEnabled(bool on) { snap_ = on; }
  glm::vec2 SnapItemPivot() const { return snapItemPivot_; }
  glm::vec2 SnapViewportPivot() const { return snapViewportPivot_; }
  void SetSnapPivots(const glm::vec2& item, const glm::vec2& viewport);
  float SmoothDumpRate() const { return settings_.smoothDumpRate; }
  void SetSmoothDumpRate(float seconds);
  float SnapVelocityThreshold() const { return settings_.snapVelocityThreshold; }
  void SetSnapVelocityThreshold(float unitsPerSecond);
  int SnapNearestIndex() const { return nearest_; }
  int SnapTargetIndex() const { return snapTarget_; }
  // seconds <= 0: ease with the smooth dump rate.
  void SetSnapTargetIndex(int index, float seconds = -1.0f);
  void ClearSnapTarget();
  std::function<void(RecyclingListView& list, int nearest)> onSnapNearestChanged;

  // Where an item starts (from the content's start edge) and how long it is, as known now.
  float ItemStart(int index);
  float ItemLength(int index) const;

  void OnBeginDrag(const UiPointer& p) override;
  void ReadFields(TemplateFields& fields) override;

 protected:
  int MainAxis() const override { return axis_ == ListAxis::Vertical ? 1 : 0; }
  float StartOf(int index) override { return ItemStart(index); }
  float ContentLength() override;
  bool FillSpan(float s, float length) override;
  void PlaceItem(int index, RecycledItem& item) override;
  void OnCountChanged() override;
  void AfterFill() override;
  void OnJump() override { ClearSnapTarget(); }
  bool SteerContent(glm::vec2& position, float dt) override;

 private:
  bool Measure(int index, RecycledItem& item);
  void EnsureStarts();
  int FirstEndingAfter(float s);
  float PadStart() const { return axis_ == ListAxis::Vertical ? padding_.top : padding_.left; }
  float PadEnd() const { return axis_ == ListAxis::Vertical ? padding_.bottom : padding_.right; }
  // Distances from an item's start to its snap point, and from the view's start to its own.
  float ItemSnapOffset(int index) const;
  float ViewSnapOffset() const;
  float SnapScrollOf(int index);
  void UpdateNearest();

  ListAxis axis_ = ListAxis::Vertical;
  Padding padding_;
  float spacing_ = 0.0f;
  RecyclingListSettings settings_;
  std::vector<float> sizes_;
  std::vector<bool> known_;
  std::vector<float> starts_;
  bool startsDirty_ = true;
  bool measured_ = false;  // some item was measured: unseen ones are assumed that long
  float assumed_ = 0.0f;

  bool snap_ = false;
  glm::vec2 snapItemPivot_{0.5f}, snapViewportPivot_{0.5f};
  int nearest_ = -1;
  int snapTarget_ = -1;
  float snapSeconds_ = -1.0f;
  bool snapping_ = false;
  float snapSpeed_ = 0.0f, snapFrom_ = 0.0f, snapElapsed_ = 0.0f;
};

}  // namespace eng
