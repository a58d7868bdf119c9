#pragma once
// Renderers below a sorting group sort together as one unit, by the group's
// order; inside the group by their own orders.
#include "engine/render/RenderSystem.h"
#include "engine/scene/Component.h"

namespace eng {

class SortingGroup : public Component {
 public:
  SortingGroup() { RenderSystem::Get().AddSortingGroup(this); }
  ~SortingGroup() override { RenderSystem::Get().RemoveSortingGroup(this); }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    RenderSystem::Get().SortingChanged();
  }

 protected:
  // Which group a renderer sorts under changes with this group's activity.
  void OnActivated() override { RenderSystem::Get().SortingGroupsChanged(); }
  void OnDeactivated() override { RenderSystem::Get().SortingGroupsChanged(); }

 private:
  int sortingOrder_ = 0;
};

}  // namespace eng
