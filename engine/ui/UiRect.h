#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle by
// anchors (normalised points of the parent), a pivot (normalised point of its own
// rect), an anchored position (pivot from the anchors' reference point) and a
// size offset (size beyond the anchors' span). The layout pass writes the
// object's local position from it; the rect is in the object's local space.
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectBox.h"

namespace eng {

class UiRect : public Component {
 public:
  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }
  glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(const glm::vec2& a);
  void SetAnchorMax(const glm::vec2& a);
  void SetAnchors(const glm::vec2& min, const glm::vec2& max);
  void SetPivot(const glm::vec2& p);
  void SetAnchoredPosition(const glm::vec2& p);
  void SetSizeDelta(const glm::vec2& s);
  // Stretch offsets: the rect's bottom-left from the anchor box's bottom-left and
  // its top-right from the anchor box's top-right.
  glm::vec2 OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  glm::vec2 OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }
  void SetOffsets(const glm::vec2& offsetMin, const glm::vec2& offsetMax);
  // Size along an axis with point anchors on it (what a layout or fit sets).
  void SetSize(const glm::vec2& size) { SetSizeDelta(size - (anchorMax_ - anchorMin_) * parentSize_); }

  // The rect of the last layout, in local space (the pivot at the origin).
  const RectBox& Rect() const { return rect_; }
  glm::vec2 Size() const { return rect_.size; }
  // Where the pivot sits in the parent's local space after the last layout.
  glm::vec2 LocalPivotPosition() const { return localPivot_; }
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> WorldCorners() const;
  // A world point on the rect's plane, in the rect's local space.
  glm::vec2 WorldToLocal(const glm::vec3& world) const;
  bool ContainsWorldPoint(const glm::vec3& world) const { return rect_.Contains(WorldToLocal(world)); }

  // A root canvas: its rect is given (centred on the pivot); the canvas places the object.
  void SetRootRect(const glm::vec2& size);
  // Computes the rect inside the parent's rect and moves the object's pivot there.
  void Place(const RectBox& parentRect);
  // Where Place would put the rect, in the parent's local space, without placing it.
  RectBox BoxIn(const RectBox& parentRect) const;

  // Grows with every change of the values above (change detection of the canvas).
  uint64_t Version() const { return version_; }

  void ReadFields(TemplateFields& fields) override;

 private:
  void Touch() { ++version_; }

  glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f}, sizeDelta_{100.0f};
  glm::vec2 parentSize_{0.0f};
  RectBox rect_;
  glm::vec2 localPivot_{0.0f};
  uint64_t version_ = 1;
};

}  // namespace eng
