/*
 * Holds the tester options in memory and tells listeners when one is set. Each setter changes its
 * field first, the three switches are also written to LocalSetting, and Announce then logs the
 * value and runs both listener lists. The four bulk and icon actions keep no state here and only
 * send a bus message of their own name.
 */
#include "core/debug/DebugOptions.h"

#include <algorithm>

#include "core/settings/LocalSetting.h"
#include "core/util/TextFormatter.h"
#include "engine/base/Log.h"
#include "engine/bus/MessageBus.h"

// Allocated once and not deleted, so the reference stays valid even while statics are torn down at
// exit.
DebugOptions& DebugOptions::Current() {
  static DebugOptions* current = new DebugOptions();
  return *current;
}

// A switch reads as false when nothing is stored under its key; the tuning values keep the
// header's defaults.
DebugOptions::DebugOptions()
    : skipAd_(LocalSetting::GetBool("SkipAdBoolean", false)),
      isZhCN_(LocalSetting::GetBool("IsZhCNBoolean", false)),
      isPlayPutTweezer_(LocalSetting::GetBool("IsPlayPutTweezer", false)) {}

void DebugOptions::SetSkipAdBoolean(bool value) {
  skipAd_ = value;
  LocalSetting::SetBool("SkipAdBoolean", value);
  Announce("SkipAdBoolean", value ? "True" : "False");
}

void DebugOptions::SetIsZhCNBoolean(bool value) {
  isZhCN_ = value;
  LocalSetting::SetBool("IsZhCNBoolean", value);
  Announce("IsZhCNBoolean", value ? "True" : "False");
}

void DebugOptions::SetIsPlayPutTweezer(bool value) {
  isPlayPutTweezer_ = value;
  LocalSetting::SetBool("IsPlayPutTweezer", value);
  Announce("IsPlayPutTweezer", value ? "True" : "False");
}

void DebugOptions::SetVibrationRange(int value) {
  vibrationRange_ = value;
  Announce("VibrationRange", TextFormatter::Format("{0}", value));
}

void DebugOptions::SetTweezerScale(float value) {
  tweezerScale_ = value;
  Announce("TweezerScale", TextFormatter::Format("{0}", value));
}

void DebugOptions::SetTweezerHeight(float value) {
  tweezerHeight_ = value;
  Announce("TweezerHeight", TextFormatter::Format("{0}", value));
}

void DebugOptions::FillAll() { eng::MessageBus::Get().Send("FillAll"); }
void DebugOptions::IronAll() { eng::MessageBus::Get().Send("IronAll"); }
void DebugOptions::ShowIcons() { eng::MessageBus::Get().Send("ShowIcons"); }
void DebugOptions::HideIcons() { eng::MessageBus::Get().Send("HideIcons"); }

// Both lists draw on one counter that starts at 1, so a token is not shared between them, and
// removing an unknown token changes nothing.
uint64_t DebugOptions::Add(Listeners& list, Listener listener) {
  uint64_t token = nextToken_++;
  list.emplace_back(token, std::move(listener));
  return token;
}

void DebugOptions::Remove(Listeners& list, uint64_t token) {
  list.erase(std::remove_if(list.begin(), list.end(), [token](const auto& e) { return e.first == token; }), list.end());
}

// Setters do not compare with the old value, so setting the same one again still notifies.
void DebugOptions::Announce(const std::string& name, const std::string& valueText) {
  static eng::Logger log = eng::GetLogger("DebugOptions");
  log->info("{} = {}", name, valueText);
  for (auto* list : {&propertyChanged_, &notify_}) {
    auto copy = *list;  // a listener may unsubscribe itself
    for (auto& [token, listener] : copy) {
      if (listener) listener(*this, name);
    }
  }
}
