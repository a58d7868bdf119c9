/*
 * Implements the handles: a call looks up its slot in the one TweenEngine and does nothing, or
 * returns a neutral value, when the tween is gone. Setters write straight into the slot, and those
 * that shape timing are refused once the start is captured or the tween sits in a sequence.
 * Playback calls go to the engine and then flush it so that finished slots are freed. Sequence
 * calls build the item list that the engine later plays, and are accepted until the sequence first
 * starts.
 */
#include "engine/tween/Tween.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenEngine.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("Tween");
  return log;
}

}  // namespace

// Declares the slot pointer in the calling method and returns early when the handle is dead, so it
// cannot be wrapped in a block of its own.
#define PIXOLET_TWEEN_SLOT(s)                     \
  auto* s = TweenEngine::Get().Resolve(*this);    \
  if (!s) return *this

bool Tween::IsActive() const { return TweenEngine::Get().Resolve(*this) != nullptr; }

Tween& Tween::SetEase(Ease ease) {
  PIXOLET_TWEEN_SLOT(s);
  s->ease = ease;
  // A curve takes precedence over the named ease when the engine evaluates, so it has to go for
  // the new ease to show.
  s->curve.reset();
  return *this;
}

Tween& Tween::SetEase(std::shared_ptr<const EaseCurve> curve) {
  PIXOLET_TWEEN_SLOT(s);
  // A null or empty curve drops the current one, and the named ease applies again.
  s->curve = (curve && !curve->Empty()) ? std::move(curve) : nullptr;
  return *this;
}

Tween& Tween::SetEaseParams(const EaseParams& params) {
  PIXOLET_TWEEN_SLOT(s);
  s->easeParams = params;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  PIXOLET_TWEEN_SLOT(s);
  // The sequence recorded this tween's total length, delay and loops included, when it was added;
  // a later change would put the timeline out of step.
  if (s->parent != UINT32_MAX) {
    Log()->warn("the delay of a tween inside a sequence is fixed when it is placed");
    return *this;
  }
  s->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  PIXOLET_TWEEN_SLOT(s);
  if (s->parent != UINT32_MAX) {
    Log()->warn("the loops of a tween inside a sequence are fixed when it is placed");
    return *this;
  }
  // Any negative count becomes -1 and 0 becomes 1, so -3 is endless and 0 plays once.
  s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  s->loopType = type;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  PIXOLET_TWEEN_SLOT(s);
  // Read when the start is captured, so it has no effect after From or after the first run.
  if (!s->captured) s->relative = relative;
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  PIXOLET_TWEEN_SLOT(s);
  // Capturing converts the speed into a duration once. Set this before From, which captures at
  // once.
  if (!s->captured && !s->isSequence) s->speedBased = speedBased;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  PIXOLET_TWEEN_SLOT(s);
  s->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  PIXOLET_TWEEN_SLOT(s);
  s->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  PIXOLET_TWEEN_SLOT(s);
  s->target = target;
  return *this;
}

Tween& Tween::SetLink(SceneObject* object) {
  PIXOLET_TWEEN_SLOT(s);
  if (!object) return *this;
  s->linkObject = object->Weak();
  // The bits 1, 2 and 4 match the kLink constants in TweenEngine.cpp. Links of different kinds can
  // be combined, and the tween dies when one of them is gone.
  s->linkMask |= 1;
  return *this;
}

Tween& Tween::SetLink(Component* component) {
  PIXOLET_TWEEN_SLOT(s);
  if (!component) return *this;
  s->linkComponent = component->weak_from_this();
  s->linkMask |= 2;
  return *this;
}

Tween& Tween::SetLink(std::weak_ptr<const void> life) {
  PIXOLET_TWEEN_SLOT(s);
  s->linkAny = std::move(life);
  s->linkMask |= 4;
  return *this;
}

// Captures the start here in place of the engine's Capture, so the end value given at creation is
// not used: the current value becomes the end. With the property at 10, From(2) starts at 2 with a
// change of 8; the relative form starts at 12 with a change of -2.
Tween& Tween::FromValue(const glm::vec4& value, bool relative) {
  PIXOLET_TWEEN_SLOT(s);
  if (s->isSequence || s->captured) return *this;
  auto& engine = TweenEngine::Get();
  // With a link gone the getter and setter are left uncalled, as they may reach into what the link
  // stood for.
  if (!engine.Alive(*s)) return *this;
  const glm::vec4 current = s->getter ? s->getter() : glm::vec4(0.0f);
  glm::vec4 from = relative ? current + value : value;
  // Components beyond the tween's dimensions keep what the getter gave, so the setter does not
  // disturb them.
  for (int i = s->dimensions; i < 4; ++i) from[i] = current[i];
  s->start = from;
  s->change = current - from;
  for (int i = s->dimensions; i < 4; ++i) s->change[i] = 0;
  s->captured = true;
  if (s->speedBased && s->parent == UINT32_MAX) {
    float distance = 0;
    for (int i = 0; i < s->dimensions; ++i) distance += s->change[i] * s->change[i];
    // The duration held a speed until now: a distance of 8 at speed 4 becomes 2 seconds.
    s->duration = s->duration > 0 ? std::sqrt(distance) / s->duration : 0;
  }
  // The start shows at once, not a frame later.
  if (s->setter) s->setter(from);
  return *this;
}

Tween& Tween::OnStart(Callback callback) {
  PIXOLET_TWEEN_SLOT(s);
  s->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
  PIXOLET_TWEEN_SLOT(s);
  s->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
  PIXOLET_TWEEN_SLOT(s);
  s->onStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  PIXOLET_TWEEN_SLOT(s);
  s->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(Callback callback) {
  PIXOLET_TWEEN_SLOT(s);
  s->onKill = std::move(callback);
  return *this;
}

#undef PIXOLET_TWEEN_SLOT

// Like the slot macro, but for playback calls: it also leaves engine in scope and turns away
// children, whose position is set by their sequence.
#define PIXOLET_TWEEN_ROOT(s)                                                   \
  auto& engine = TweenEngine::Get();                                           \
  auto* s = engine.Resolve(*this);                                             \
  if (!s) return;                                                              \
  if (s->parent != UINT32_MAX) {                                               \
    Log()->warn("a tween inside a sequence is played by the sequence alone");  \
    return;                                                                    \
  }

void Tween::Play() {
  PIXOLET_TWEEN_ROOT(s);
  // A completed tween that was kept does not resume; Restart clears the flag first.
  if (!s->complete) s->playing = true;
}

void Tween::Pause() {
  PIXOLET_TWEEN_ROOT(s);
  s->playing = false;
}

void Tween::TogglePause() {
  PIXOLET_TWEEN_ROOT(s);
  if (s->playing) {
    s->playing = false;
  } else if (!s->complete) {
    s->playing = true;
  }
}

void Tween::Restart() {
  PIXOLET_TWEEN_ROOT(s);
  engine.RestartTween(index_, true);
}

void Tween::Rewind() {
  PIXOLET_TWEEN_ROOT(s);
  engine.RestartTween(index_, false);
}

void Tween::Complete() {
  PIXOLET_TWEEN_ROOT(s);
  engine.CompleteTween(index_);
  // Frees the slot at once if completion killed the tween. Called from inside a callback this does
  // nothing, and the outer flush does the work.
  engine.Flush();
}

void Tween::Kill(bool complete) {
  PIXOLET_TWEEN_ROOT(s);
  {
    // Raised over both steps, so a flush from one of their callbacks cannot free the slot while it
    // is in use. If completion already auto-killed the tween, MarkKill returns without a second
    // kill callback.
    ++engine.depth_;
    if (complete) engine.CompleteTween(index_);
    engine.MarkKill(index_, true);
    --engine.depth_;
  }
  engine.Flush();
}

#undef PIXOLET_TWEEN_ROOT

bool Tween::IsPlaying() const {
  const auto* s = TweenEngine::Get().Resolve(*this);
  // Reads true during the delay as well, since the delay is part of the running time.
  return s && s->playing && !s->complete;
}

bool Tween::IsComplete() const {
  const auto* s = TweenEngine::Get().Resolve(*this);
  return s && s->complete;
}

bool Tween::IsSequence() const {
  const auto* s = TweenEngine::Get().Resolve(*this);
  return s && s->isSequence;
}

float Tween::Duration() const {
  const auto* s = TweenEngine::Get().Resolve(*this);
  // For a speed-based tween outside a sequence this is still the speed until the start is
  // captured.
  return s ? s->duration : 0;
}

float Tween::Delay() const {
  const auto* s = TweenEngine::Get().Resolve(*this);
  return s ? s->delay : 0;
}

int Tween::Loops() const {
  const auto* s = TweenEngine::Get().Resolve(*this);
  return s ? s->loops : 0;
}

int Tween::CompletedLoops() const {
  const auto* s = TweenEngine::Get().Resolve(*this);
  return s ? s->completedLoops : 0;
}

double Tween::Elapsed() const {
  const auto* s = TweenEngine::Get().Resolve(*this);
  return s ? s->elapsed : 0;
}

// Sequences --------------------------------------------------------------

bool TweenEngine::Editable(const Slot* s) {
  if (!s || !s->isSequence) return false;
  if (s->startedOnce) {
    Log()->warn("a sequence cannot change once it has started");
    return false;
  }
  return true;
}

Sequence& Sequence::Append(Tween tween) {
  auto& engine = TweenEngine::Get();
  auto* s = engine.Resolve(*this);
  if (!TweenEngine::Editable(s)) return *this;
  // The current duration is the end of the timeline, so tweens of 1 and 2 seconds land at 0 and 1
  // and leave a duration of 3.
  engine.AddToSequence(index_, s->duration, tween, false);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  auto& engine = TweenEngine::Get();
  auto* s = engine.Resolve(*this);
  if (!TweenEngine::Editable(s)) return *this;
  // Starts together with the last placed tween: after appending 1 and 2 seconds, a joined one
  // begins at 1.
  engine.AddToSequence(index_, s->lastAppendAt, tween, true);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  auto& engine = TweenEngine::Get();
  auto* s = engine.Resolve(*this);
  if (!TweenEngine::Editable(s)) return *this;
  const double keep = s->lastAppendAt;
  engine.AddToSequence(index_, atSeconds, tween, false);
  s->lastAppendAt = keep;  // a Join after an Insert still joins the last append
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  auto& engine = TweenEngine::Get();
  auto* s = engine.Resolve(*this);
  if (!TweenEngine::Editable(s) || seconds <= 0) return *this;
  for (auto& item : s->items) item.at += seconds;
  // Moves with the items so that a following Join still lines up with the same tween.
  s->lastAppendAt += seconds;
  s->duration += seconds;
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  auto& engine = TweenEngine::Get();
  auto* s = engine.Resolve(*this);
  if (!TweenEngine::Editable(s) || seconds <= 0) return *this;
  // An interval is just extra length without an item, and a Join after it still goes to the last
  // placed tween.
  s->duration += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  auto& engine = TweenEngine::Get();
  auto* s = engine.Resolve(*this);
  if (!TweenEngine::Editable(s)) return *this;
  return InsertCallback(s->duration, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, Callback callback) {
  auto& engine = TweenEngine::Get();
  auto* s = engine.Resolve(*this);
  if (!TweenEngine::Editable(s) || !callback) return *this;
  // An item without a child is played as a callback. A time past the end lengthens the sequence:
  // at 5 in a timeline of 2 seconds the duration becomes 5.
  TweenEngine::Item item;
  item.at = atSeconds > 0 ? atSeconds : 0;
  item.callback = std::move(callback);
  s->items.push_back(std::move(item));
  s->duration = std::max<double>(s->duration, s->items.back().at);
  return *this;
}

}  // namespace eng
