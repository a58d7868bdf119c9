#pragma once
// What a stand-in advert looks like in a window: a full-screen card over every
// canvas naming the kind and placement with a countdown, taking all pointer
// input; a tap on its body is a click, its button closes it.
#include <functional>
#include <string>

#include "engine/scene/SceneObject.h"

namespace eng {

class UiText;

class AdCard {
 public:
  static constexpr int kSortingOrder = 30000;

  // Builds the card at once; onClick for body taps, onClose for the button.
  AdCard(const std::string& kind, const std::string& placement, std::function<void()> onClick,
         std::function<void()> onClose);
  ~AdCard();
  AdCard(const AdCard&) = delete;
  AdCard& operator=(const AdCard&) = delete;

  // Whole seconds left, shown on the card.
  void SetSecondsLeft(int seconds);
  SceneObject* Root() const { return root_.Get(); }

 private:
  Ref<SceneObject> root_;
  Ref<UiText> countdown_;
  int shown_ = -1;
};

}  // namespace eng
