#pragma once
// A component that keeps callbacks per pointer event, configured by code or by
// template wiring; its subclasses run them from their own handlers first.
#include <functional>
#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiEventHandlers.h"

enum class PointerTriggerType { PointerDown, PointerUp, PointerExit, PointerClick, BeginDrag, Drag, EndDrag };

class PointerTrigger : public eng::Component {
 public:
  using Entry = std::function<void(const eng::UiPointer& eventData)>;

  void AddEntry(PointerTriggerType type, Entry callback) { entries_[type].push_back(std::move(callback)); }
  void ClearEntries(PointerTriggerType type) { entries_.erase(type); }
  void ClearAllEntries() { entries_.clear(); }

 protected:
  // An entry may add entries or destroy this component.
  void RunEntries(PointerTriggerType type, const eng::UiPointer& eventData);

 private:
  std::map<PointerTriggerType, std::vector<Entry>> entries_;
};
