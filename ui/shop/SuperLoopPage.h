#pragma once
// A page-snapping wrapper over a recycling list, one page per item: a drag
// event that moves the pointer at least m_PagingLimitOffset pixels turns one
// page that way, and the list snaps to the page asked for. Snap targets are
// clamped to the pages, so a turn past either end stays on the end page.
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RecyclingListView.h"

class SuperLoopPage : public eng::Component {
 public:
  eng::Ref<eng::RecyclingListView> PageListView;
  int m_PageCount = 0;
  int m_SnapingPageIndex = -1;
  float m_PagingLimitOffset = 10.0f;
  glm::vec2 m_LastPosition{0.0f};

  virtual void Init(int count, eng::RecyclingView::ItemGetter getter,
                    std::optional<eng::RecyclingListSettings> initParam = std::nullopt);
  virtual void updateChapterNavigation();
  virtual void snapToChapter(int index);
  // For template buttons: snaps to that page.
  void OnToggleClick(int index) { snapToChapter(index); }

  int PageCount() const { return m_PageCount; }
  // The page the list rests nearest to; -1 before it knows.
  int NearestPage() const;

  // "PageListView": the node of the list (this node when absent); "m_PagingLimitOffset".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override;
  eng::RecyclingListView* List();
  int Clamp(int index) const;

 private:
  void OnBeginDrag(const eng::UiPointer& p);
  void OnDrag(const eng::UiPointer& p);
};
