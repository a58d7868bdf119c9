/*
 * Turns a set of button pairs and pages into exclusive tabs. Template paths are first stored as
 * node references, then resolved to components, and SetIndex applies the whole visible state from
 * one index. Pointer handlers only record the press and schedule the change; SetIndex does the
 * switching for both user and code. Only the user's path reaches the callback.
 */
#include "ui/shop/PageView.h"

#include <algorithm>

#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiSystem.h"
#include "ui/widgets/ButtonHandler.h"

void PageView::ReadFields(eng::TemplateFields& f) {
  f.Read("m_Index", m_Index);
  const eng::json::Json* pages = f.Raw("m_Pages");
  if (!pages || !pages->is_array()) return;
  // The three lists are sized together because they share the tab index. Sizing them before the
  // loop also keeps the elements in place while references to them are registered.
  m_Pages.assign(pages->size(), PageGroupData{});
  pageNodes_.assign(pages->size(), {});
  canvasNodes_.assign(pages->size(), {});
  for (size_t i = 0; i < pages->size(); ++i) {
    const auto& p = (*pages)[i];
    // A missing or non-string key becomes an empty path instead of an error.
    auto path = [&p](const char* key) { return p.contains(key) && p[key].is_string() ? p[key].get<std::string>() : ""; };
    const std::string base = "m_Pages/" + std::to_string(i) + "/";
    f.NodeRefAt(base + "unselectBtn", path("unselectBtn"), m_Pages[i].unselectBtn);
    f.NodeRefAt(base + "selectBtn", path("selectBtn"), m_Pages[i].selectBtn);
    f.NodeRefAt(base + "page", path("page"), pageNodes_[i]);
    if (!path("canvas").empty()) f.NodeRefAt(base + "canvas", path("canvas"), canvasNodes_[i]);
  }
}

// Fills only references that are still empty, so it can be called repeatedly. A page without a
// canvas group is given one, because fading and hit blocking depend on it; a missing canvas is
// just left unset.
void PageView::ResolvePages() {
  for (size_t i = 0; i < m_Pages.size() && i < pageNodes_.size(); ++i) {
    if (!m_Pages[i].page) {
      if (eng::SceneObject* node = pageNodes_[i].Get()) {
        auto* group = node->GetComponent<eng::CanvasGroup>();
        m_Pages[i].page = eng::Ref<eng::CanvasGroup>(group ? group : node->AddComponent<eng::CanvasGroup>());
      }
    }
    if (!m_Pages[i].canvas) {
      if (eng::SceneObject* node = canvasNodes_[i].Get())
        m_Pages[i].canvas = eng::Ref<eng::Canvas>(node->GetComponent<eng::Canvas>());
    }
  }
}

void PageView::OnStart() {
  ResolvePages();
  // Sized before the handlers are attached, since they index it directly.
  pressed_.assign(m_Pages.size(), 0);
  for (size_t i = 0; i < m_Pages.size(); ++i) {
    eng::SceneObject* button = m_Pages[i].unselectBtn.Get();
    if (!button) continue;
    ButtonHandler* handler = ButtonHandler::Get(button);
    handler->AutoScale = false;
    handler->QuickEnabled = true;
    const int index = static_cast<int>(i);
    handler->onDown = [this, index](glm::vec2) { pressed_[index] = 1; };
    handler->onExit = [this, index](glm::vec2) { pressed_[index] = 0; };
    eng::Ref<eng::SceneObject> tab(button);
    handler->onUp = [this, index, tab](glm::vec2 at) {
      if (!pressed_[index]) return;
      pressed_[index] = 0;
      // A release off the tab counts as having left it (the kit sends no exit
      // to a button that takes no enter).
      bool over = false;
      // Walks up from the picked object, so a release on a label or icon inside the tab still
      // counts as the tab.
      for (eng::SceneObject* o = eng::UiSystem::Get().Pick(at); o && !over; o = o->Parent()) over = o == tab.Get();
      if (!over) return;
      StartStep(SelectNextFrame(index));
    };
  }
  SetIndex(m_Index);
}

// The wait lets the release handler return before SetIndex deactivates the very button it belongs
// to. The callback gets m_Index, the value after clamping, rather than the raw argument.
eng::Step PageView::SelectNextFrame(int index) {
  co_await eng::NextFrame();
  SetIndex(index);
  if (m_SelectCallback) m_SelectCallback(m_Index);
}

void PageView::SetIndex(int index) {
  // Resolving here too lets SetIndex be called before OnStart has run.
  ResolvePages();
  const int count = TabCount();
  if (count == 0) return;
  // With three tabs, 7 becomes 2 and -1 becomes 0. The empty case has to return first, as the
  // upper bound would be -1.
  index = std::clamp(index, 0, count - 1);
  m_Index = index;
  for (int j = 0; j < count; ++j) {
    PageGroupData& tab = m_Pages[j];
    const bool selected = j == index;
    // The selected tab's buttons on top, then lower tabs over higher ones.
    const int sibling = selected ? count + 1 : count - j;
    // With three tabs and index 1, tabs 0, 1 and 2 ask for sibling positions 3, 4 and 1.
    if (auto* b = tab.unselectBtn.Get()) {
      b->GetTransform().SetSiblingIndex(sibling);
      b->SetActive(!selected);
    }
    if (auto* b = tab.selectBtn.Get()) {
      b->GetTransform().SetSiblingIndex(sibling);
      b->SetActive(selected);
    }
    if (auto* g = tab.page.Get()) {
      // The page object stays active and is only made transparent, so hit blocking must be
      // switched off as well or a hidden page would still catch pointers.
      g->SetAlpha(selected ? 1.0f : 0.0f);
      g->SetBlocksHits(selected);
    }
    if (auto* c = tab.canvas.Get()) c->SetEnabled(selected);
  }
}
