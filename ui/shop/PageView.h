#pragma once
// Tabs over pages: each tab has a button shown while it is not selected and
// one shown while it is; the selected tab's page is faded in and takes
// pointers, the others are faded out and let them through. A tab is chosen by
// a release on its button after a press on it (a press that leaves first
// chooses nothing), one frame later; the callback hears the index then.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/step/Step.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

struct PageGroupData {
  eng::Ref<eng::SceneObject> unselectBtn;
  eng::Ref<eng::SceneObject> selectBtn;
  eng::Ref<eng::CanvasGroup> page;
  eng::Ref<eng::Canvas> canvas;
};

class PageView : public eng::Component {
 public:
  std::vector<PageGroupData> m_Pages;
  int m_Index = 0;
  std::function<void(int)> m_SelectCallback;

  void AddSelectListener(std::function<void(int)> action) { m_SelectCallback = std::move(action); }
  void SetIndex(int index);
  int Index() const { return m_Index; }
  int TabCount() const { return static_cast<int>(m_Pages.size()); }

  // "m_Index", "m_Pages": [{"unselectBtn": path, "selectBtn": path, "page": path, "canvas": path}].
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnStart() override;

 private:
  eng::Step SelectNextFrame(int index);
  void ResolvePages();
  std::vector<char> pressed_;
  // Template nodes of each tab's page and canvas, resolved to components at start.
  std::vector<eng::Ref<eng::SceneObject>> pageNodes_, canvasNodes_;
};
