#pragma once
// The shop's paged list: one dot per page (the resting page's dot coloured),
// and previous and next buttons shown only where there is a page to go to.
// Next goes one past the page last asked for, or past the resting page while
// none was asked for, so it never goes back.
#include <vector>

#include "engine/ui/UiImage.h"
#include "ui/shop/PageDot.h"
#include "ui/shop/SuperLoopPage.h"

class ShopPage : public SuperLoopPage {
 public:
  static constexpr float kSnapVelocityThreshold = 34359738368.0f;  // 2^35: always settle
  static constexpr float kSmoothDumpRate = 0.15f;

  PageDot PageDotInfo;
  eng::Ref<eng::SceneObject> PreviousButton, NextButton;
  std::vector<eng::Ref<eng::UiImage>> m_DotImgs;

  void Init(int count, eng::RecyclingView::ItemGetter getter,
            std::optional<eng::RecyclingListSettings> initParam = std::nullopt) override;
  void updateChapterNavigation() override;
  void snapToChapter(int index) override;
  void OnPreviousClick();
  void OnNextClick();
  // Jumps to a page at once (no easing), recording it as the page asked for.
  void JumpToPage(int index);

  // "PageListView", "DotRes", "DotParent", "SelectColor", "UnSelectColor", "PreviousButton", "NextButton".
  void ReadFields(eng::TemplateFields& fields) override;

 private:
  void ClearDots();
};
