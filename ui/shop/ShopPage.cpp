/*
 * Adds dots and arrow buttons to the looping page list. Init starts the base list, then makes one
 * dot per page; updateChapterNavigation afterwards keeps dots and buttons in step with the nearest
 * page. Clicks ask the base to ease to a page, while JumpToPage moves the list directly and
 * refreshes the navigation itself.
 */
#include "ui/shop/ShopPage.h"

#include <algorithm>

#include "engine/scene/TemplateFields.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiRect.h"

void ShopPage::ReadFields(eng::TemplateFields& f) {
  SuperLoopPage::ReadFields(f);
  f.NodeRef("DotRes", PageDotInfo.DotRes);
  f.NodeRef("DotParent", PageDotInfo.DotParent);
  f.Read("SelectColor", PageDotInfo.SelectColor);
  f.Read("UnSelectColor", PageDotInfo.UnSelectColor);
  f.NodeRef("PreviousButton", PreviousButton);
  f.NodeRef("NextButton", NextButton);
}

void ShopPage::ClearDots() {
  for (auto& dot : m_DotImgs) {
    if (eng::UiImage* image = dot.Get()) eng::Destroy(&image->Object(), -1);
  }
  m_DotImgs.clear();
}

void ShopPage::Init(int count, eng::RecyclingView::ItemGetter getter,
                    std::optional<eng::RecyclingListSettings> initParam) {
  // Settings passed by the caller are used untouched; the shop's own snap and easing values apply
  // only when none are given.
  if (!initParam) {
    eng::RecyclingListSettings settings;
    settings.snapVelocityThreshold = kSnapVelocityThreshold;
    settings.smoothDumpRate = kSmoothDumpRate;
    initParam = settings;
  }
  SuperLoopPage::Init(count, std::move(getter), initParam);
  // Init can run again with another count, so the old dots go before new ones are made.
  ClearDots();
  eng::SceneObject* res = PageDotInfo.DotRes.Get();
  eng::SceneObject* parent = PageDotInfo.DotParent.Get();
  if (res && parent) {
    auto* resRect = res->GetComponent<eng::UiRect>();
    // The row as wide as its dots, so they sit centred.
    if (auto* row = parent->GetComponent<eng::UiRect>(); row && resRect) {
      const auto* layout = parent->GetComponent<eng::LayoutGroup>();
      const float gap = layout ? layout->Spacing().x : 0.0f;
      const int n = std::max(0, m_PageCount);
      // Four dots 20 wide with a gap of 10 give 4 * 20 + 3 * 10 = 110. The max keeps an empty list
      // from getting a negative gap.
      row->SetSizeDelta({n * resRect->SizeDelta().x + std::max(0, n - 1) * gap, row->SizeDelta().y});
    }
    auto* resImage = res->GetComponent<eng::UiImage>();
    for (int i = 0; i < m_PageCount; ++i) {
      // A copy of the dot: same size and picture.
      eng::SceneObject* dot = eng::SceneObject::Create("Dot" + std::to_string(i), parent);
      auto* rect = dot->AddComponent<eng::UiRect>();
      if (resRect) rect->SetSizeDelta(resRect->SizeDelta());
      auto* image = dot->AddComponent<eng::UiImage>();
      if (resImage) image->SetSprite(resImage->GetSprite());
      // The dots are only pictures and must not catch touches meant for the list.
      image->SetHitTarget(false);
      image->SetColor(i == 0 ? PageDotInfo.SelectColor : PageDotInfo.UnSelectColor);
      dot->SetActive(true);
      m_DotImgs.emplace_back(image);
    }
  }
  updateChapterNavigation();
}

// With three pages, page 0 hides the previous button and page 2 the next one, as 2 + 1 equals the
// count. While the nearest page is unknown (negative), the buttons stay as they were and no dot is
// coloured as selected.
void ShopPage::updateChapterNavigation() {
  const int n = NearestPage();
  if (m_PageCount <= 0) {
    if (auto* b = PreviousButton.Get()) b->SetActive(false);
    if (auto* b = NextButton.Get()) b->SetActive(false);
  } else if (n >= 0) {
    if (auto* b = PreviousButton.Get()) b->SetActive(n != 0);
    if (auto* b = NextButton.Get()) b->SetActive(n + 1 != m_PageCount);
  }
  for (size_t i = 0; i < m_DotImgs.size(); ++i) {
    if (eng::UiImage* image = m_DotImgs[i].Get())
      image->SetColor(static_cast<int>(i) == n ? PageDotInfo.SelectColor : PageDotInfo.UnSelectColor);
  }
}

void ShopPage::snapToChapter(int index) { SuperLoopPage::snapToChapter(index); }

void ShopPage::OnPreviousClick() {
  if (auto* list = List()) list->SetSmoothDumpRate(kSmoothDumpRate);
  snapToChapter(NearestPage() - 1);
}

void ShopPage::OnNextClick() {
  if (auto* list = List()) list->SetSmoothDumpRate(kSmoothDumpRate);
  // A quick second click counts from the page already asked for: while easing from 0 to 1, it asks
  // for 2, though the nearest page may still be 0.
  const int from = m_SnapingPageIndex >= 0 ? m_SnapingPageIndex : std::max(0, NearestPage());
  snapToChapter(from + 1);
}

void ShopPage::JumpToPage(int index) {
  if (m_PageCount <= 0) return;
  index = Clamp(index);
  if (auto* list = List()) list->MoveToItemIndex(index, 0.0f);
  // Recording the page here makes a following next click count from it and not from an older
  // request.
  m_SnapingPageIndex = index;
  updateChapterNavigation();
}
