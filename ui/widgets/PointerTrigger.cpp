/*
 * Runs a copy of one event's callbacks, since an entry may change the stored list while the loop
 * runs.
 */
#include "ui/widgets/PointerTrigger.h"

void PointerTrigger::RunEntries(PointerTriggerType type, const eng::UiPointer& eventData) {
  auto it = entries_.find(type);
  if (it == entries_.end()) return;
  const std::vector<Entry> entries = it->second;
  auto self = shared_from_this();
  for (const Entry& entry : entries) {
    if (IsDestroyed()) return;
    if (entry) entry(eventData);
  }
}
