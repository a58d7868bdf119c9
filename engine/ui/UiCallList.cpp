/*
 * Holds the calls bound to a control's event and runs them against scene nodes. Entries come from
 * template JSON through Read and ReadArray, or from code through Add, and are resolved no further
 * than a node reference. The component and operation are looked up by name at each Invoke, which
 * passes every call to Run and contains its exceptions, so one failing call does not stop the
 * rest.
 */
#include "engine/ui/UiCallList.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/UiListeners.h"
#include "engine/ui/UiOperations.h"

namespace eng {

namespace {

Logger& Log() {
  static Logger logger = GetLogger("UiCalls");
  return logger;
}

std::string Describe(const UiCall& c) {
  return "'" + (c.component.empty() ? std::string("?") : c.component) + "." + c.operation + "' on node '" +
         c.nodePath + "'";
}

}  // namespace

void LogListenerFailure(const Component& owner, const char* what, const char* error) {
  Log()->error("{} listener of {} on {} threw: {}", what, owner.FullTypeName(),
               owner.HasObject() ? owner.Object().Name() : "?", error);
}

// True means the field was present and not null, even if ReadArray then rejected its content.
bool UiCallList::Read(TemplateFields& fields, std::string_view name) {
  const json::Json* raw = fields.Raw(name);
  if (!raw || raw->is_null()) return false;
  ReadArray(*raw, fields, name);
  return true;
}

void UiCallList::ReadArray(const json::Json& array, TemplateFields& fields, std::string_view label) {
  if (!array.is_array()) {
    Log()->warn("template '{}': '{}' on node '{}' is not a list of calls", fields.TemplateName(), label,
                fields.NodePath());
    return;
  }
  for (const json::Json& entry : array) {
    // Fetches a key as text. Missing and null both give nullopt, and other JSON values are dumped,
    // so an argument of false arrives as "false" and 5 as "5".
    auto text = [&](const char* key) -> std::optional<std::string> {
      auto it = entry.is_object() ? entry.find(key) : entry.end();
      if (!entry.is_object() || it == entry.end() || it->is_null()) return std::nullopt;
      if (it->is_string()) return it->get<std::string>();
      return it->dump();
    };
    const std::optional<std::string> operation = text("operation");
    if (!operation || operation->empty()) {
      Log()->warn("template '{}': a call in '{}' on node '{}' names no operation; skipped", fields.TemplateName(),
                  label, fields.NodePath());
      continue;
    }
    auto call = std::make_unique<UiCall>();
    call->nodePath = text("node").value_or("");
    call->component = text("component").value_or("");
    call->operation = *operation;
    // Stays optional: an empty string is a real argument, while nullopt lets the event's value
    // through.
    call->argument = text("argument");
    // Binds to the reference inside the heap object; the push_back below moves only the pointer,
    // so that address stays the same.
    fields.NodeRefAt(label, call->nodePath, call->node);
    calls_.push_back(std::move(call));
  }
}

// The returned reference survives later additions, as the vector owns pointers, but ends with
// Clear.
UiCall& UiCallList::Add(SceneObject* node, std::string component, std::string operation,
                        std::optional<std::string> argument) {
  auto call = std::make_unique<UiCall>();
  call->node = Ref<SceneObject>(node);
  call->nodePath = node ? node->Name() : "";
  call->component = std::move(component);
  call->operation = std::move(operation);
  call->argument = std::move(argument);
  calls_.push_back(std::move(call));
  return *calls_.back();
}

void UiCallList::Invoke(const std::string& value, const Component* owner) {
  // Keeps the owner's memory alive through the loop, so IsDestroyed can still be asked after a
  // call has destroyed it.
  std::shared_ptr<const Component> hold = owner ? owner->shared_from_this() : nullptr;
  // A call may add calls to this list; the ones there now run.
  const size_t count = calls_.size();
  // With three calls of which the first adds a fourth, count stays 3 and the new one waits for the
  // next Invoke. The second test ends the loop if the list has shrunk.
  for (size_t i = 0; i < count && i < calls_.size(); ++i) {
    if (owner && owner->IsDestroyed()) return;
    UiCall& call = *calls_[i];
    // Unlike the failures Run reports, exceptions do not set the reported flag and are logged each
    // time.
    try {
      Run(call, value);
    } catch (const std::exception& e) {
      Log()->error("call {} threw: {}", Describe(call), e.what());
    } catch (...) {
      Log()->error("call {} threw", Describe(call));
    }
  }
}

bool UiCallList::Run(UiCall& call, const std::string& value) {
  auto fail = [&](const std::string& why) {
    if (!call.reported) Log()->error("call {} cannot run: {}", Describe(call), why);
    call.reported = true;
    return false;
  };
  SceneObject* node = call.node.Get();
  if (!node) return fail("the node is gone");
  const std::string& argument = call.argument ? *call.argument : value;
  // The node's own SetActive comes before any component's, so a component offering that operation
  // is reached only by its type name.
  if (call.component.empty() || call.component == "SceneObject") {
    if (call.operation == "SetActive") {
      node->SetActive(UiOperations::ToBool(argument));
      return true;
    }
    if (call.component == "SceneObject") return fail("a scene object offers only SetActive");
  }
  std::shared_ptr<Component> target;
  for (const auto& c : node->Components()) {
    if (c->IsDestroyed()) continue;
    if (!call.component.empty() && c->FullTypeName() != call.component) continue;
    // With a type named, the first live component of that type decides and a missing operation
    // fails at once; without one the search moves on.
    if (!UiOperations::Offers(*c, call.operation)) {
      if (!call.component.empty()) return fail("the component has no such operation");
      continue;
    }
    // Shares ownership, so the component outlives an operation that removes it from its node.
    target = c;
    break;
  }
  if (!target) return fail(call.component.empty() ? "no component offers it" : "the node has no such component");
  UiOperations::Invoke(*target, call.operation, argument);
  return true;
}

}  // namespace eng
