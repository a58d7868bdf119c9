#pragma once
// The calls a template binds to an event of a control: each names a node of the
// template, a component on it by full type name, one of its operations and an
// optional text argument (without one the event's own value is passed: a
// slider's value, a toggle's state). A call that cannot run (node gone, no such
// component or operation, an argument that does not convert) is logged once;
// a throwing operation is logged and the next call still runs.
//
//   "onClick": [{"node": "", "component": "Game.ShopView", "operation": "OnClickWatchAd"},
//               {"node": "Panel", "operation": "SetActive", "argument": "false"}]
//
// Without a component the node's own "SetActive" or the first component offering
// the operation is used.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonBinding.h"
#include "engine/scene/SceneObject.h"

namespace eng {

class TemplateFields;

struct UiCall {
  Ref<SceneObject> node;
  std::string nodePath;   // as the template wrote it (log lines)
  std::string component;  // full type name; empty: any
  std::string operation;
  std::optional<std::string> argument;
  bool reported = false;  // its failure was logged
};

class UiCallList {
 public:
  UiCallList() = default;
  UiCallList(const UiCallList&) = delete;
  UiCallList& operator=(const UiCallList&) = delete;

  // Reads the array in field name; false when absent. Malformed entries are logged and skipped.
  bool Read(TemplateFields& fields, std::string_view name);
  // The same from an array found inside another field (label for the log).
  void ReadArray(const json::Json& array, TemplateFields& fields, std::string_view label);
  UiCall& Add(SceneObject* node, std::string component, std::string operation,
              std::optional<std::string> argument = std::nullopt);
  void Clear() { calls_.clear(); }
  size_t Size() const { return calls_.size(); }
  const UiCall& At(size_t i) const { return *calls_[i]; }

  // Runs every call in order; stops when owner (the control) is destroyed by one.
  void Invoke(const std::string& value, const Component* owner = nullptr);

 private:
  bool Run(UiCall& call, const std::string& value);
  // unique_ptr: the template binds each node reference where it lies.
  std::vector<std::unique_ptr<UiCall>> calls_;
};

}  // namespace eng
