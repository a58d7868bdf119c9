/*
 * Keeps listeners and template calls per event kind and runs the matching entry when an event
 * arrives. The handler overrides all go through Run, which takes the listeners first and the
 * template calls after them. ReadFields fills the calls from the "triggers" list, finding the kind
 * by name and skipping entries it cannot match.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiListeners.h"

namespace eng {

PIXOLET_REGISTER_COMPONENT(EventTrigger, "UI.EventTrigger")

namespace {

// Indexed by the enum's value, so the order must be that of UiEventKind.
constexpr std::array<const char*, kUiEventKinds> kNames = {
    "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick", "BeginDrag", "Drag",
    "EndDrag",      "Scroll",      "Select",      "Deselect",  "UpdateSelected", "Submit", "Cancel",
};

}  // namespace

const char* UiEventKindName(UiEventKind kind) { return kNames[static_cast<size_t>(kind)]; }

std::optional<UiEventKind> UiEventKindNamed(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) return static_cast<UiEventKind>(i);
  }
  return std::nullopt;
}

void EventTrigger::AddListener(UiEventKind kind, Listener listener) {
  entries_[static_cast<size_t>(kind)].listeners.push_back(std::move(listener));
}

void EventTrigger::Run(UiEventKind kind, const UiPointer* p) {
  Entry& entry = entries_[static_cast<size_t>(kind)];
  // A listener may destroy this component; the extra reference keeps it and its entry alive until
  // the run ends, and the check below then skips the calls.
  const auto hold = shared_from_this();
  RunListeners(*this, UiEventKindName(kind), entry.listeners, p);
  if (!IsDestroyed()) entry.calls.Invoke("", this);
}

void EventTrigger::ReadFields(TemplateFields& f) {
  const json::Json* triggers = f.Raw("triggers");
  if (!triggers || triggers->is_null()) return;
  static Logger log = GetLogger("UiCalls");
  if (!triggers->is_array()) {
    log->warn("template '{}': 'triggers' on node '{}' is not a list", f.TemplateName(), f.NodePath());
    return;
  }
  for (const json::Json& t : *triggers) {
    // An entry that is not an object gets no kind, so the search for "calls" further down runs on
    // objects only.
    const auto event = t.is_object() ? t.find("event") : t.end();
    const auto kind = t.is_object() && event != t.end() && event->is_string()
                          ? UiEventKindNamed(event->get<std::string>())
                          : std::nullopt;
    if (!kind) {
      log->warn("template '{}': a trigger on node '{}' names no known event; skipped", f.TemplateName(),
                f.NodePath());
      continue;
    }
    const auto calls = t.find("calls");
    if (calls != t.end()) Calls(*kind).ReadArray(*calls, f, std::string("triggers/") + UiEventKindName(*kind));
  }
}

}  // namespace eng
