/*
 * Creates the facade on first use under a lock and passes each call to the bridge, or drops it
 * while none is set. The instance is made with new and never deleted, so references to it stay
 * valid until the process ends.
 */
#include "sdk/util/NativeToast.h"

#include "engine/base/Log.h"

namespace ZovToast {

NativeToast& NativeToast::Instance() {
  static std::mutex lock;
  static NativeToast* instance = nullptr;
  std::lock_guard guard(lock);
  if (!instance) instance = new NativeToast();
  return *instance;
}

NativeToast::NativeToast() {
  static eng::Logger log = eng::GetLogger("NativeToast");
  log->error("not support android platform!");
}

void NativeToast::ShowToast(const std::string& message, double duration, NativeToastPosition position) {
  if (bridge_) bridge_->ShowToast(message, duration, position);
}

void NativeToast::ShowToastActivity(NativeToastPosition position) {
  if (bridge_) bridge_->ShowToastActivity(position);
}

void NativeToast::HideToastActivity() {
  if (bridge_) bridge_->HideToastActivity();
}

}  // namespace ZovToast
