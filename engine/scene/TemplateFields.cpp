/*
 * Turns the JSON fields of one component entry into C++ values, and postpones those that point at
 * other nodes. Plain values are read at once through ReadNumbers and its hex colour helper. Node
 * and component references become PendingRef records in a list owned by the caller, which binds
 * them once the nodes exist. Asset paths go through the resolver held by Templates. A missing or
 * null field is passed over silently, while one of the wrong kind is logged.
 */
#include "engine/scene/TemplateFields.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("Templates");
  return log;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" as 0..1 channels.
bool ReadHexColour(const std::string& text, double* out, int n) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  int channels = static_cast<int>(text.size() - 1) / 2;
  // Alpha starts at 1 for the six-digit form. "#FF8000" has three channels and gives 1, 128/255
  // (about 0.502), 0 and alpha 1; a caller with n = 3 gets no alpha even when the text has one.
  double values[4] = {0, 0, 0, 1};
  for (int i = 0; i < channels; ++i) {
    int hi = HexDigit(text[1 + 2 * i]);
    int lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    values[i] = (hi * 16 + lo) / 255.0;
  }
  // Written only after each digit has parsed, so a bad colour leaves out untouched.
  for (int i = 0; i < n; ++i) out[i] = values[i];
  return true;
}

}  // namespace

namespace templatevalue {

// On failure out may already hold some of the numbers, so pass a scratch array, as ReadValue does,
// and copy from it only on true. n may be at most 4, the length of the key tables and of the
// colour buffer.
bool ReadNumbers(const json::Json& j, double* out, int n) {
  if (j.is_array()) {
    // Fewer items than the vector has keep the rest (a colour without alpha).
    if (j.empty() || static_cast<int>(j.size()) > n) return false;
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return false;
      out[i] = j[i].get<double>();
    }
    return true;
  }
  if (j.is_object()) {
    static const char* xyzw[] = {"x", "y", "z", "w"};
    static const char* rgba[] = {"r", "g", "b", "a"};
    // The presence of "r" picks the key set for the whole object, so the two sets can't be mixed:
    // in {"r": 1, "y": 2} the "y" is ignored. Absent keys keep what out held, but at least one
    // must be found.
    const char** names = j.contains("r") ? rgba : xyzw;
    bool any = false;
    for (int i = 0; i < n; ++i) {
      auto it = j.find(names[i]);
      if (it == j.end()) continue;
      if (!it->is_number()) return false;
      out[i] = it->get<double>();
      any = true;
    }
    return any;
  }
  if (j.is_string() && n >= 3) return ReadHexColour(j.get<std::string>(), out, n);
  return false;
}

}  // namespace templatevalue

TemplateFields::TemplateFields(const json::Json& fields, std::string templateName, std::string nodePath,
                               Component& component, std::vector<PendingRef>& pending)
    : fields_(fields),
      templateName_(std::move(templateName)),
      nodePath_(std::move(nodePath)),
      component_(component),
      pending_(pending) {}

// The pointer leads into the caller's JSON, which this reader only refers to, so it must not
// outlive that document.
const json::Json* TemplateFields::Raw(std::string_view name) const {
  if (!fields_.is_object()) return nullptr;
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &*it;
}

bool TemplateFields::Has(std::string_view name) const { return Raw(name) != nullptr; }

void TemplateFields::ReportWrongKind(std::string_view name) const {
  Log()->warn("template '{}': field '{}' of {} on node '{}' has a value of another kind; keeping the default",
              templateName_, name, component_.FullTypeName(), nodePath_);
}

// Accepts "Body/Arm" or {"node": "Body/Arm"}. An object without a string "node" falls through to
// the warning at the end.
bool TemplateFields::ReadRefPath(std::string_view name, std::string& path) {
  const json::Json* j = Raw(name);
  if (!j || j->is_null()) return false;
  if (j->is_object()) {
    auto node = j->find("node");
    if (node != j->end() && node->is_string()) {
      path = node->get<std::string>();
      return true;
    }
  } else if (j->is_string()) {
    path = j->get<std::string>();
    return true;
  }
  ReportWrongKind(name);
  return false;
}

void TemplateFields::Defer(std::string_view name, std::string path, std::string wants,
                           std::function<bool(SceneObject&)> bind) {
  PendingRef ref;
  // Held weakly, so a waiting reference does not keep its component alive and the resolver can
  // tell when the component has gone.
  ref.holder = component_.weak_from_this();
  ref.field = std::string(name);
  ref.path = std::move(path);
  ref.wants = std::move(wants);
  ref.bind = std::move(bind);
  pending_.push_back(std::move(ref));
}

std::string TemplateFields::TypeNameOf(const std::type_info& type) { return ComponentRegistry::NameOf(type); }

bool TemplateFields::NodeRef(std::string_view name, Ref<SceneObject>& out) {
  std::string path;
  if (!ReadRefPath(name, path)) return false;
  // The lambda keeps the address of the caller's Ref and writes through it later, so the Ref must
  // stay in place until binding. True from this method means queued, not bound.
  Ref<SceneObject>* target = &out;
  Defer(name, std::move(path), "node", [target](SceneObject& node) {
    *target = Ref<SceneObject>(&node);
    return true;
  });
  return true;
}

void TemplateFields::NodeRefAt(std::string_view label, std::string path, Ref<SceneObject>& out) {
  Ref<SceneObject>* target = &out;
  Defer(label, std::move(path), "node", [target](SceneObject& node) {
    *target = Ref<SceneObject>(&node);
    return true;
  });
}

bool TemplateFields::AssetPath(std::string_view name, std::string& out) {
  const json::Json* j = Raw(name);
  if (!j || j->is_null()) return false;
  if (!j->is_string()) {
    ReportWrongKind(name);
    return false;
  }
  std::string path = j->get<std::string>();
  const auto& resolver = Templates::GetAssetResolver();
  // Without a resolver the path is handed on as written; an empty path skips the resolver too and
  // counts as read.
  if (!resolver || path.empty()) {
    out = std::move(path);
    return true;
  }
  std::optional<std::string> resolved;
  try {
    resolved = resolver(path);
  } catch (const std::exception& e) {
    Log()->error("template '{}': the asset resolver threw for '{}': {}", templateName_, path, e.what());
  }
  // Reached with no value both when the resolver answered "not found" and when it threw; out keeps
  // its default in either case.
  if (!resolved) {
    Log()->error("template '{}': asset '{}' of field '{}' of {} on node '{}' was not found", templateName_, path, name,
                 component_.FullTypeName(), nodePath_);
    return false;
  }
  out = std::move(*resolved);
  return true;
}

}  // namespace eng
