#pragma once
// The base of idle button animations: a tween sequence made when the component
// is created and played at once; subclasses fill it. A press pauses it and the
// release restarts it.
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class ButtonScaler : public eng::Component {
 public:
  eng::Sequence tweenSequence;

  // The base makes an empty sequence.
  virtual void InitSequence();
  void Pause() { tweenSequence.Pause(); }
  void Restart() { tweenSequence.Restart(); }

 protected:
  void OnCreated() override;
  void OnDestroyed() override { tweenSequence.Kill(); }
};
