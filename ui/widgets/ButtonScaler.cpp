/*
 * Builds the sequence through the virtual InitSequence, then plays it.
 */
#include "ui/widgets/ButtonScaler.h"

#include "engine/tween/Tweens.h"

void ButtonScaler::InitSequence() { tweenSequence = eng::Tweens::NewSequence(); }

void ButtonScaler::OnCreated() {
  InitSequence();
  tweenSequence.Play();
}
