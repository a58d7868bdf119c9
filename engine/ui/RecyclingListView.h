#pragma once
// A recycling list: items one after another from the top down (or from the
// left), each as long as its own rect says, with padding around them and
// spacing between. Sizes of items not yet seen are assumed (the setting, else
// the first item measured) and corrected as they come into sight.
//
// Snapping is the recycling view's (RecyclingView.h); the notice names the list.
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
  // With the snap settings the view has now (set in code or by its template).
  void Init(int count, ItemGetter getter) {
    RecyclingListSettings settings = settings_;
    settings.smoothDumpRate = SmoothDumpRate();
    settings.snapVelocityThreshold = SnapVelocityThreshold();
    Init(count, std::move(getter), settings);
  }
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

  std::function<void(RecyclingListView& list, int nearest)> onSnapNearestChanged;

  // Where an item starts (from the content's start edge) and how long it is, as known now.
  float ItemStart(int index);
  float ItemLength(int index) const;

  void ReadFields(TemplateFields& fields) override;

 protected:
  int MainAxis() const override { return axis_ == ListAxis::Vertical ? 1 : 0; }
  float StartOf(int index) override { return ItemStart(index); }
  float ContentLength() override;
  bool FillSpan(float s, float length) override;
  void PlaceItem(int index, RecycledItem& item) override;
  void OnCountChanged() override;
  float SnapLengthOf(int index) override { return ItemLength(index); }
  void NotifySnapNearest(int nearest) override;

 private:
  bool Measure(int index, RecycledItem& item);
  void EnsureStarts();
  int FirstEndingAfter(float s);
  float PadStart() const { return axis_ == ListAxis::Vertical ? padding_.top : padding_.left; }
  float PadEnd() const { return axis_ == ListAxis::Vertical ? padding_.bottom : padding_.right; }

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
};

}  // namespace eng
