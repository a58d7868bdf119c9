#pragma once
// A pointer-event button: press scaling (0.9 over 0.2 s, back on release),
// clicks debounced (a click within 0.5 s of the last one, taken or not, is
// dropped unless QuickEnabled), and drags handed on to the enclosing lists so
// that a list of buttons still scrolls. Begin-drag is handed on only with
// ScrollParent; a click while a handed-on drag runs is ignored. Each event
// first runs its trigger entries.
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "ui/widgets/ButtonScaler.h"
#include "ui/widgets/PointerTrigger.h"

class ButtonHandler : public PointerTrigger,
                      public eng::PointerDownHandler,
                      public eng::PointerUpHandler,
                      public eng::PointerExitHandler,
                      public eng::PointerClickHandler,
                      public eng::BeginDragHandler,
                      public eng::DragHandler,
                      public eng::EndDragHandler {
 public:
  using VoidDelegate = std::function<void(glm::vec2 position)>;

  bool AutoScale = true;
  bool QuickEnabled = false;
  bool ScrollParent = false;
  float PressScale = 0.9f;
  float PressSeconds = 0.2f;
  float ClickInterval = 0.5f;
  VoidDelegate onDown, onUp, onExit;

  // The handler on go, added when missing.
  static ButtonHandler* Get(eng::SceneObject* go);
  // The nearest ancestor (not trans itself) carrying a T; null at the root.
  template <class T>
  static eng::Transform* FindScrollParent(eng::Transform* trans) {
    for (eng::Transform* t = trans ? trans->Parent() : nullptr; t; t = t->Parent()) {
      if (t->Object().GetComponent<T>()) return t;
    }
    return nullptr;
  }

  bool IsDragForwarded() const { return m_IsDrag; }

  void OnPointerDown(const eng::UiPointer& p) override;
  void OnPointerUp(const eng::UiPointer& p) override;
  void OnPointerExit(const eng::UiPointer& p) override;
  void OnPointerClick(const eng::UiPointer& p) override;
  void OnBeginDrag(const eng::UiPointer& p) override;
  void OnDrag(const eng::UiPointer& p) override;
  void OnEndDrag(const eng::UiPointer& p) override;

  // "AutoScale", "QuickEnabled", "ScrollParent", "PressScale", "PressSeconds", "ClickInterval".
  void ReadFields(eng::TemplateFields& fields) override;

 protected:
  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  template <class Handler>
  using Targets = std::vector<std::pair<std::weak_ptr<eng::Component>, Handler*>>;
  template <class Handler>
  Targets<Handler> Gather() const;
  ButtonScaler* Scaler();
  void Release(const eng::UiPointer& p, const VoidDelegate& callback, PointerTriggerType type);

  Targets<eng::BeginDragHandler> beginDragHandlers;
  Targets<eng::DragHandler> dragHandlers;
  Targets<eng::EndDragHandler> endDragHandlers;
  bool m_FoundBeginDragHandler = false;
  bool m_FoundDragHandler = false;
  bool m_FoundEndDragHandler = false;
  bool m_IsDrag = false;
  eng::Ref<ButtonScaler> m_Scaler;
  bool m_ScalerLooked = false;
  glm::vec3 m_OldScale{1.0f};
  double lastClickTime = -std::numeric_limits<double>::infinity();
  eng::Tween scaleTween_;
};
