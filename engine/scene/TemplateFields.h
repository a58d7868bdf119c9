#pragma once
// What a component reads from its entry in a template. A component overrides
// Component::ReadFields and asks for each field by name; a missing field keeps
// the component's default, a field of another kind keeps it too and is logged.
//
//   void Blinker::ReadFields(eng::TemplateFields& f) {
//     f.Read("period", period);          // numbers, bools, strings, enums, records
//     f.Read("tint", tint);              // glm::vec4: [r, g, b, a], {"r": ..}, "#RRGGBBAA"
//     f.NodeRef("bulb", bulb);           // eng::Ref<SceneObject>, a node of this template
//     f.ComponentRef("lamp", lamp);      // eng::Ref<Lamp>: the first Lamp on that node
//     f.AssetPath("clip", clipPath);     // an asset by path
//   }
//
// Node paths are names from the template's root joined by "/" ("Body/Arm"); ""
// is the root. References are filled after every node of the template exists.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>

#include "engine/json/JsonBinding.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace templatevalue {

template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, class E, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, E, Q>> : std::true_type {};

// Reads n numbers from [a, b, ...], {"x": ..} / {"r": ..}, or (colours) "#RRGGBB[AA]".
bool ReadNumbers(const json::Json& j, double* out, int n);

template <class T>
bool ReadValue(const json::Json& j, T& out) {
  if constexpr (IsGlmVec<T>::value) {
    double v[4] = {0, 0, 0, 1};
    if (!ReadNumbers(j, v, T::length())) return false;
    for (int i = 0; i < T::length(); ++i) out[i] = static_cast<typename T::value_type>(v[i]);
    return true;
  } else if constexpr (json::IsVector<T>::value) {
    if (!j.is_array()) return false;
    T items;
    for (const auto& e : j) {
      typename T::value_type item{};
      if (!ReadValue(e, item)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else {
    try {
      return json::FromJsonValue(j, out);
    } catch (const std::exception&) {
      return false;
    }
  }
}

}  // namespace templatevalue

class TemplateFields {
 public:
  // A reference waiting for every node to exist: bind gets the node at path and
  // answers false when the node lacks what the field wants.
  struct PendingRef {
    std::weak_ptr<Component> holder;
    std::string field;
    std::string path;
    std::string wants;  // for the log: "node" or a component type
    std::function<bool(SceneObject&)> bind;
  };

  TemplateFields(const json::Json& fields, std::string templateName, std::string nodePath, Component& component,
                 std::vector<PendingRef>& pending);

  bool Has(std::string_view name) const;
  // The raw JSON of a field, or null when it is missing.
  const json::Json* Raw(std::string_view name) const;

  // False (out unchanged) when the field is missing or of another kind (logged).
  template <class T>
  bool Read(std::string_view name, T& out) {
    const json::Json* j = Raw(name);
    if (!j || j->is_null()) return false;
    T parsed = out;
    if (!templatevalue::ReadValue(*j, parsed)) {
      ReportWrongKind(name);
      return false;
    }
    out = std::move(parsed);
    return true;
  }

  bool NodeRef(std::string_view name, Ref<SceneObject>& out);
  // A node path found inside a field's value (a list of records): bound like
  // NodeRef; label names it in log lines. out must stay where it is until bound.
  void NodeRefAt(std::string_view label, std::string path, Ref<SceneObject>& out);
  // The value is a node path, or {"node": path}.
  template <class T>
  bool ComponentRef(std::string_view name, Ref<T>& out) {
    std::string path;
    if (!ReadRefPath(name, path)) return false;
    Ref<T>* target = &out;
    Defer(name, std::move(path), TypeNameOf(typeid(T)), [target](SceneObject& node) {
      T* c = node.GetComponent<T>();
      if (!c) return false;
      *target = Ref<T>(c);
      return true;
    });
    return true;
  }
  // An asset by path, passed through the resolver of Templates when one is set.
  bool AssetPath(std::string_view name, std::string& out);

  const std::string& TemplateName() const { return templateName_; }
  const std::string& NodePath() const { return nodePath_; }

 private:
  bool ReadRefPath(std::string_view name, std::string& path);
  void Defer(std::string_view name, std::string path, std::string wants, std::function<bool(SceneObject&)> bind);
  void ReportWrongKind(std::string_view name) const;
  static std::string TypeNameOf(const std::type_info& type);

  const json::Json& fields_;
  std::string templateName_;
  std::string nodePath_;
  Component& component_;
  std::vector<PendingRef>& pending_;
};

}  // namespace eng
