/*
 * Turns a JSON record into a material, or into null and a reason. Text is parsed, then passed to
 * the record reader, which starts from a lit material and replaces only the settings the record
 * names. The small readers answer false for a bad value, and the record reader then words the
 * message. The material stays local until the last line, so a failure halfway hands out nothing
 * half set.
 */
#include "engine/render/MaterialRecord.h"

#include <cmath>

#include "engine/scene/TemplateFields.h"

namespace eng {

namespace {

// A null error drops the message. Success writes nothing to error, so only the returned pointer
// tells the two apart.
bool Fail(std::string* error, const std::string& name, const std::string& why) {
  if (error) *error = "material " + name + ": " + why;
  return false;
}

bool ReadBlend(const std::string& text, BlendMode& out) {
  if (text == "opaque") out = BlendMode::Opaque;
  else if (text == "alpha") out = BlendMode::Alpha;
  else if (text == "additive") out = BlendMode::Additive;
  else if (text == "premultiplied") out = BlendMode::Premultiplied;
  else return false;
  return true;
}

bool ReadCull(const std::string& text, CullMode& out) {
  if (text == "back") out = CullMode::Back;
  else if (text == "front") out = CullMode::Front;
  else if (text == "off") out = CullMode::Off;
  else return false;
  return true;
}

// A missing key is a success that leaves out alone, so the caller puts the default there first. A
// value that is not true or false, such as 1, fails.
bool ReadBool(const json::Json& record, const char* key, bool& out) {
  auto it = record.find(key);
  if (it == record.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

// Each entry of the object under key, as a finite number or a 4-vector.
template <class Set>
bool ReadValues(const json::Json& record, const char* key, int numbers, Set set) {
  auto it = record.find(key);
  if (it == record.end()) return true;
  if (!it->is_object()) return false;
  // Entries go to set one at a time, so the ones before a bad entry are already stored when this
  // returns false; the caller has to drop the material then.
  for (const auto& [property, value] : it->items()) {
    double v[4] = {0, 0, 0, 1};
    if (numbers == 1) {
      if (!value.is_number()) return false;
      v[0] = value.template get<double>();
    } else if (!templatevalue::ReadNumbers(value, v, numbers)) {
      return false;
    }
    for (int i = 0; i < numbers; ++i) {
      if (!std::isfinite(v[i])) return false;
    }
    set(property, v);
  }
  return true;
}

}  // namespace

std::shared_ptr<Material> ReadMaterialRecord(const json::Json& record, const std::string& name, std::string* error) {
  if (!record.is_object()) {
    Fail(error, name, "not a JSON object");
    return nullptr;
  }
  auto material = std::make_shared<Material>(shaders::kLit, name);
  if (auto it = record.find("shader"); it != record.end()) {
    // The kind is tested first because get throws on a value that is not a string.
    if (!it->is_string() || it->get<std::string>().empty()) {
      Fail(error, name, "\"shader\" is not a shader name");
      return nullptr;
    }
    material->SetShader(it->get<std::string>());
  }
  if (auto it = record.find("queue"); it != record.end()) {
    // 2000 passes, but 2000.0 is parsed as a floating-point number and refused.
    if (!it->is_number_integer()) {
      Fail(error, name, "\"queue\" is not a whole number");
      return nullptr;
    }
    material->SetRenderQueue(it->get<int>());
  }
  if (auto it = record.find("blend"); it != record.end()) {
    BlendMode blend = BlendMode::Opaque;
    if (!it->is_string() || !ReadBlend(it->get<std::string>(), blend)) {
      Fail(error, name, "\"blend\" is not opaque, alpha, additive or premultiplied");
      return nullptr;
    }
    // Only blending changes here: unlike MakeTransparent, "alpha" neither moves the queue nor
    // stops depth writes, so a record that wants those names them itself.
    material->SetBlend(blend);
  }
  if (auto it = record.find("cull"); it != record.end()) {
    CullMode cull = CullMode::Back;
    if (!it->is_string() || !ReadCull(it->get<std::string>(), cull)) {
      Fail(error, name, "\"cull\" is not back, front or off");
      return nullptr;
    }
    material->SetCull(cull);
  }
  // Both start as the material's own defaults, so {"depthWrite": false} alone still leaves the
  // depth test on.
  bool depthWrite = material->DepthWrite(), depthTest = material->DepthTest();
  if (!ReadBool(record, "depthWrite", depthWrite) || !ReadBool(record, "depthTest", depthTest)) {
    Fail(error, name, "\"depthWrite\" and \"depthTest\" are true or false");
    return nullptr;
  }
  material->SetDepthWrite(depthWrite);
  material->SetDepthTest(depthTest);
  const bool values =
      ReadValues(record, "floats", 1,
                 [&](const std::string& p, const double* v) { material->SetFloat(p, static_cast<float>(v[0])); }) &&
      ReadValues(record, "colors", 4,
                 [&](const std::string& p, const double* v) {
                   material->SetColor(p, glm::vec4(static_cast<float>(v[0]), static_cast<float>(v[1]),
                                                   static_cast<float>(v[2]), static_cast<float>(v[3])));
                 }) &&
      ReadValues(record, "vectors", 4, [&](const std::string& p, const double* v) {
        material->SetVector(p, glm::vec4(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                                         static_cast<float>(v[3])));
      });
  if (!values) {
    Fail(error, name, "\"floats\", \"colors\" and \"vectors\" map names to numbers or [r, g, b, a]");
    return nullptr;
  }
  return material;
}

std::shared_ptr<Material> ReadMaterialText(const std::string& text, const std::string& name, std::string* error) {
  // With false as the last argument, bad text gives a discarded value instead of an exception. It
  // is tested before the call below, which would report it as not being an object.
  auto record = json::Json::parse(text, nullptr, false);
  if (record.is_discarded()) {
    Fail(error, name, "not valid JSON");
    return nullptr;
  }
  return ReadMaterialRecord(record, name, error);
}

}  // namespace eng
