/*
 * Loads JSON templates by path, caches the parsed form and builds trees of scene objects from it.
 * Instantiate takes the JSON from the cache or from LoadText and Parse, then hands it to a Builder
 * made for that one call. The Builder creates nodes and components depth first, collects
 * references on the way, and binds them when the tree is complete. The root stays inactive until
 * that is done. Folder, source, resolver and cache are shared by the static methods through S().
 */
#include "engine/scene/Templates.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/json/JsonBinding.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateFields.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

using json::Json;

Logger& Log() {
  static Logger log = GetLogger("Templates");
  return log;
}

struct State {
  std::string folder;
  Templates::Source source;
  Templates::AssetResolver resolver;
  std::unordered_map<std::string, std::shared_ptr<const Json>> cache;
};

State& S() {
  // Never deleted, so the state stays usable while other statics are destroyed at exit.
  static State* state = new State();
  return *state;
}

// Template paths come from content; none may climb out of the folder.
bool IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos) {
    return false;
  }
  size_t start = 0;
  // Compares whole segments: "a/../b" is refused at its second segment, while "a..b" passes. The
  // <= lets an empty last segment through the loop, and start then moves past the end and stops
  // it.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

std::string LastSegment(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Serves a single Build: nodes_ and pending_ fill up during the walk and are never cleared, so a
// second build with the same instance would mix both trees.
class Builder {
 public:
  explicit Builder(std::string label) : label_(std::move(label)) {}

  SceneObject* Build(const Json& root, SceneObject* parent) {
    if (!root.is_object()) {
      Log()->error("template '{}' is not a node (its top level must be a JSON object)", label_);
      return nullptr;
    }
    // Built inactive so no component sees a callback before every field and
    // reference is in place.
    SceneObject* object = SceneObject::Create(NameOf(root, LastSegment(label_)));
    object->SetActive(false);
    Fill(root, *object, "");
    // Must follow the whole Fill, since a field may refer to a node or component that comes later
    // in the template.
    ResolveRefs();
    if (parent) object->SetParent(parent, false);
    // Comes last, when the parent is known, so activity is worked out against the final place in
    // the scene. Under an inactive parent the tree stays inactive whatever the template says.
    object->SetActive(BoolOr(root, "active", true, ""));
    return object;
  }

 private:
  std::string NameOf(const Json& node, const std::string& fallback) const {
    auto it = node.find("name");
    if (it != node.end() && it->is_string()) return it->get<std::string>();
    return fallback;
  }

  bool BoolOr(const Json& node, const char* key, bool fallback, const std::string& path) const {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_boolean()) {
      Log()->warn("template '{}': '{}' of node '{}' is not true or false", label_, key, path);
      return fallback;
    }
    return it->get<bool>();
  }

  void ReadTransform(const Json& node, SceneObject& object, const std::string& path) const {
    auto it = node.find("transform");
    if (it == node.end()) return;
    if (!it->is_object()) {
      Log()->warn("template '{}': transform of node '{}' is not an object", label_, path);
      return;
    }
    Transform& t = object.GetTransform();
    // Answers true only when the key was present and readable; otherwise the matching setter below
    // is not called and the new object keeps its default.
    auto vec3 = [&](const char* key, glm::vec3& out) {
      auto v = it->find(key);
      if (v == it->end()) return false;
      if (!templatevalue::ReadValue(*v, out)) {
        Log()->warn("template '{}': transform {} of node '{}' is not three numbers", label_, key, path);
        return false;
      }
      return true;
    };
    glm::vec3 position(0.0f), rotation(0.0f), scale(1.0f);
    if (vec3("position", position)) t.SetLocalPosition(position);
    if (vec3("rotation", rotation)) t.SetLocalEulerAngles(rotation);
    if (vec3("scale", scale)) t.SetLocalScale(scale);
  }

  void Fill(const Json& node, SceneObject& object, const std::string& path) {
    nodes_.emplace(path, &object);  // the first of equal names wins, as FindChild does
    // The root is left out because Build sets its flag at the very end; doing it here would wake
    // components before their references are bound. Other nodes can take their own flag now, as
    // the inactive root still holds them back.
    if (!path.empty()) object.SetActive(BoolOr(node, "active", true, path));
    if (auto layer = node.find("layer"); layer != node.end()) {
      if (layer->is_number_integer()) {
        object.SetLayer(layer->get<int>());
      } else {
        Log()->warn("template '{}': layer of node '{}' is not a whole number", label_, path);
      }
    }
    ReadTransform(node, object, path);
    ReadComponents(node, object, path);
    auto children = node.find("children");
    if (children == node.end()) return;
    if (!children->is_array()) {
      Log()->error("template '{}': children of node '{}' are not a list", label_, path);
      return;
    }
    for (const Json& child : *children) {
      if (!child.is_object()) {
        Log()->error("template '{}': a child of node '{}' is not a node; skipped", label_, path);
        continue;
      }
      std::string name = NameOf(child, "Node");
      // Created under its parent before Fill adds components, so these join an object that is
      // already inactive through the root.
      SceneObject* childObject = SceneObject::Create(name, &object);
      // Paths leave out the root's own name: a child "Body" is stored as "Body" and its child
      // "Arm" as "Body/Arm".
      Fill(child, *childObject, path.empty() ? name : path + "/" + name);
    }
  }

  void ReadComponents(const Json& node, SceneObject& object, const std::string& path) {
    auto list = node.find("components");
    if (list == node.end()) return;
    // Static because TemplateFields keeps a reference to the JSON it is given, not a copy.
    static const Json kNoFields = Json::object();
    if (list->is_object()) {
      // Short form, with type names as keys and their fields as values. Keys are unique, so two
      // components of one type, or an "enabled" flag, need the list form.
      for (auto it = list->begin(); it != list->end(); ++it) AddComponent(object, path, it.key(), it.value(), nullptr);
      return;
    }
    if (!list->is_array()) {
      Log()->error("template '{}': components of node '{}' are not a list", label_, path);
      return;
    }
    for (const Json& entry : *list) {
      auto type = entry.is_object() ? entry.find("type") : entry.end();
      if (!entry.is_object() || type == entry.end() || !type->is_string()) {
        Log()->error("template '{}': a component of node '{}' has no type name; skipped", label_, path);
        continue;
      }
      auto fields = entry.find("fields");
      auto enabled = entry.find("enabled");
      AddComponent(object, path, type->get<std::string>(), fields == entry.end() ? kNoFields : *fields,
                   enabled != entry.end() && enabled->is_boolean() ? &*enabled : nullptr);
    }
  }

  void AddComponent(SceneObject& object, const std::string& path, const std::string& type, const Json& fields,
                    const Json* enabled) {
    Component* component = ComponentRegistry::Create(type, object);
    if (!component) {
      Log()->error("template '{}': unknown component type '{}' on node '{}'", label_, type, path);
      return;
    }
    // Only a warning: the reader finds no field in such a value, so the component is kept with its
    // defaults.
    if (!fields.is_object()) {
      Log()->warn("template '{}': fields of {} on node '{}' are not an object", label_, type, path);
    }
    // The reader lasts only for this call, but the references it queues go into pending_ and stay
    // there for ResolveRefs.
    TemplateFields reader(fields, label_, path, *component, pending_);
    try {
      component->ReadFields(reader);
    } catch (const std::exception& e) {
      // The component stays on the object with the fields it had read before the exception, and
      // the build goes on.
      Log()->error("template '{}': reading the fields of {} on node '{}' failed: {}", label_, type, path, e.what());
    }
    if (enabled && !enabled->get<bool>()) component->SetEnabled(false);
  }

  void ResolveRefs() {
    for (auto& ref : pending_) {
      // bind writes through a raw pointer to the Ref it was given, normally a member of the
      // holder, so it must not run once the holder is gone.
      if (ref.holder.expired()) continue;
      // Slashes at either end are dropped from a copy: "/Body/Arm/" looks up "Body/Arm", and "/"
      // becomes "", the root. The log lines keep the path as the template wrote it.
      std::string path = ref.path;
      while (!path.empty() && path.front() == '/') path.erase(0, 1);
      while (!path.empty() && path.back() == '/') path.pop_back();
      auto it = nodes_.find(path);
      if (it == nodes_.end()) {
        Log()->error("template '{}': field '{}' refers to node '{}', which the template does not have", label_,
                     ref.field, ref.path);
        continue;
      }
      // The node exists but bind can still refuse: a component reference answers false when the
      // node has no such component. The Ref then keeps its earlier value.
      if (!ref.bind(*it->second)) {
        Log()->error("template '{}': field '{}' wants a {} on node '{}', which has none", label_, ref.field, ref.wants,
                     ref.path);
      }
    }
  }

  std::string label_;
  std::map<std::string, SceneObject*> nodes_;
  std::vector<TemplateFields::PendingRef> pending_;
};

std::shared_ptr<const Json> Parse(const std::string& text, const std::string& label) {
  try {
    return std::make_shared<const Json>(Json::parse(text));
  } catch (const Json::exception& e) {
    Log()->error("template '{}' is malformed: {}", label, e.what());
    return nullptr;
  }
}

SceneObject* BuildFrom(const Json& root, SceneObject* parent, const std::string& label) {
  // Checked before anything is created, so a refused call leaves no half-built objects in the
  // World.
  if (parent && parent->IsDestroyed()) {
    Log()->error("template '{}': the parent is already destroyed", label);
    return nullptr;
  }
  return Builder(label).Build(root, parent);
}

}  // namespace

void Templates::SetFolder(std::string folder) {
  S().folder = std::move(folder);
  // Entries are keyed by path alone, so without this a path loaded from the old folder would still
  // be served.
  S().cache.clear();
}

const std::string& Templates::Folder() { return S().folder; }

void Templates::SetSource(Source source) {
  S().source = std::move(source);
  S().cache.clear();
}

// The cache can stay: it holds unresolved JSON, and asset paths go through the resolver again at
// each build.
void Templates::SetAssetResolver(AssetResolver resolver) { S().resolver = std::move(resolver); }

const Templates::AssetResolver& Templates::GetAssetResolver() { return S().resolver; }

void Templates::ClearCache() { S().cache.clear(); }

void Templates::Reset() {
  S().folder.clear();
  S().source = nullptr;
  S().resolver = nullptr;
  S().cache.clear();
}

std::optional<std::string> Templates::LoadText(const std::string& path) {
  if (!IsSafePath(path)) {
    Log()->error("template path '{}' is not a plain relative path", path);
    return std::nullopt;
  }
  // The source is asked first and wins over the folder. An empty answer or an exception falls
  // through to the file, so a source may cover just some of the templates.
  if (S().source) {
    try {
      if (auto text = S().source(path)) return text;
    } catch (const std::exception& e) {
      Log()->error("template source failed for '{}': {}", path, e.what());
    }
  }
  if (S().folder.empty()) return std::nullopt;
  // With folder "data", the path "ui/Panel" opens "data/ui/Panel.json".
  std::ifstream in(S().folder + "/" + path + ".json", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

SceneObject* Templates::Instantiate(const std::string& path, SceneObject* parent) {
  // A shared owner rather than a reference into the cache: component code that runs during the
  // build may clear the cache or load further templates, and the JSON must outlive that.
  std::shared_ptr<const Json> root;
  if (auto it = S().cache.find(path); it != S().cache.end()) {
    root = it->second;
  } else {
    auto text = LoadText(path);
    if (!text) {
      Log()->error("template '{}' not found", path);
      return nullptr;
    }
    root = Parse(*text, path);
    if (!root) return nullptr;
    // Stored only after a successful parse, so a missing or malformed template is read afresh on
    // the next call.
    S().cache[path] = root;
  }
  return BuildFrom(*root, parent, path);
}

SceneObject* Templates::InstantiateFromText(const std::string& text, SceneObject* parent, const std::string& label) {
  // Bypasses the cache; the label serves the log lines and, if the JSON has no name, the root
  // object.
  auto root = Parse(text, label);
  return root ? BuildFrom(*root, parent, label) : nullptr;
}

}  // namespace eng
