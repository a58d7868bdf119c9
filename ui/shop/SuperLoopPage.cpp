/*
 * Turns a recycling list into a pager. Init gives the list its items and routes its drag callbacks
 * here; a long enough drag event picks the neighbour of the nearest page, and snapToChapter makes
 * it the list's snap target. Init has to run first, as the page count is zero until then and snaps
 * are ignored.
 */
#include "ui/shop/SuperLoopPage.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiEventHandlers.h"

void SuperLoopPage::ReadFields(eng::TemplateFields& f) {
  f.ComponentRef("PageListView", PageListView);
  f.Read("m_PagingLimitOffset", m_PagingLimitOffset);
}

void SuperLoopPage::OnCreated() {}

// Searches this object only while the reference is empty, so a list named by the template wins.
eng::RecyclingListView* SuperLoopPage::List() {
  if (!PageListView) PageListView = eng::Ref<eng::RecyclingListView>(Object().GetComponent<eng::RecyclingListView>());
  return PageListView.Get();
}

int SuperLoopPage::NearestPage() const {
  const eng::RecyclingListView* list = PageListView.Get();
  return list ? list->SnapNearestIndex() : -1;
}

// With no pages the upper bound is max(0, -1) = 0, which keeps the range valid for std::clamp.
// With 5 pages, 7 becomes 4 and -1 becomes 0.
int SuperLoopPage::Clamp(int index) const { return std::clamp(index, 0, std::max(0, m_PageCount - 1)); }

void SuperLoopPage::Init(int count, eng::RecyclingView::ItemGetter getter,
                         std::optional<eng::RecyclingListSettings> initParam) {
  m_PageCount = std::max(0, count);
  m_SnapingPageIndex = -1;
  eng::RecyclingListView* list = List();
  if (!list) return;
  list->SetSnapEnabled(true);
  if (initParam) list->Init(m_PageCount, std::move(getter), *initParam);
  else list->Init(m_PageCount, std::move(getter));
  list->onSnapNearestChanged = [this](eng::RecyclingListView&, int) { updateChapterNavigation(); };
  list->onBeginDrag = [this](const eng::UiPointer& p) { OnBeginDrag(p); };
  list->onDrag = [this](const eng::UiPointer& p) { OnDrag(p); };
  list->onEndDrag = [](const eng::UiPointer&) {};
}

void SuperLoopPage::OnBeginDrag(const eng::UiPointer& p) { m_LastPosition = p.position; }

void SuperLoopPage::OnDrag(const eng::UiPointer& p) {
  eng::RecyclingListView* list = List();
  if (!list) return;
  const float dx = p.position.x - m_LastPosition.x;
  // With a limit of 10, a move of 12 to the right on page 3 asks for page 2.
  if (std::fabs(dx) >= m_PagingLimitOffset) {
    list->SetSmoothDumpRate(0.1f);
    // Finger right: the page before.
    snapToChapter(list->SnapNearestIndex() + (dx > 0 ? -1 : 1));
  }
  // Moved on with each event, so dx is the step since the previous event, not since the drag
  // began.
  m_LastPosition = p.position;
}

void SuperLoopPage::updateChapterNavigation() {}

void SuperLoopPage::snapToChapter(int index) {
  if (m_PageCount <= 0) return;
  index = Clamp(index);
  if (eng::RecyclingListView* list = List()) list->SetSnapTargetIndex(index);
  m_SnapingPageIndex = index;
}
