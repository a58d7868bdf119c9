/*
 * Turns SVG text into a flat list of circles and circle groups. Parse checks the root element,
 * settles the viewport size, then walks the root's children in order and builds each circle
 * through CircleOf. That reads the centre with Number and the colour with FillOf, which looks the
 * text up through Property and has ParseColor turn it into RGBA. Only text that is not XML or has
 * another root makes Parse fail; a bad value inside a circle falls back to a default instead.
 */
#include "engine/assets/SvgReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"

namespace eng {
namespace {

Logger& Log() {
  static Logger log = GetLogger("SvgReader");
  return log;
}

std::string Trim(std::string s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 become where char is signed.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A number at the start of text ("12.5px" gives 12.5); fallback when none.
float Number(const char* text, float fallback) {
  if (!text) return fallback;
  while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
  float value = 0.0f;
  // from_chars ignores the locale, so the decimal sign is a point on every machine. It takes no
  // leading plus: "+5" gives the fallback.
  auto [ptr, ec] = std::from_chars(text, text + std::strlen(text), value);
  if (ec != std::errc() || !std::isfinite(value)) return fallback;
  return value;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of one property inside a style attribute ("fill:#fff;opacity:.5").
std::string StyleValue(const char* style, const std::string& name) {
  if (!style) return {};
  std::string s = style;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t end = s.find(';', pos);
    if (end == std::string::npos) end = s.size();
    std::string item = s.substr(pos, end - pos);
    size_t colon = item.find(':');
    // Only the key is lower-cased, so name must be passed in lower case. The value keeps its case,
    // and an item without a colon is passed over.
    if (colon != std::string::npos && Lower(Trim(item.substr(0, colon))) == name) return Trim(item.substr(colon + 1));
    pos = end + 1;
  }
  return {};
}

std::string Property(const pugi::xml_node& node, const char* name) {
  std::string fromStyle = StyleValue(node.attribute("style").as_string(nullptr), name);
  // The style attribute wins over the plain attribute of the same name; an empty style value
  // counts as absent.
  if (!fromStyle.empty()) return fromStyle;
  return node.attribute(name).as_string("");
}

glm::vec4 FillOf(const pugi::xml_node& node) {
  glm::vec4 color(0.0f, 0.0f, 0.0f, 1.0f);  // the format's default fill is black
  std::string fill = Property(node, "fill");
  if (!fill.empty() && !SvgReader::ParseColor(fill, color)) {
    Log()->warn("circle fill not understood, drawn black: {}", fill);
    color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }
  for (const char* opacity : {"fill-opacity", "opacity"}) {
    std::string v = Property(node, opacity);
    // The two opacities multiply with the alpha the colour already has: a fill of #ffffff80 with
    // opacity 0.5 ends near 0.25. Text that is no number counts as 1 and changes nothing.
    if (!v.empty()) color.a *= std::clamp(Number(v.c_str(), 1.0f), 0.0f, 1.0f);
  }
  return color;
}

bool IsNamed(const pugi::xml_node& node, const char* name) {
  const char* n = node.name();
  const char* colon = std::strrchr(n, ':');  // tolerate a namespace prefix
  return std::strcmp(colon ? colon + 1 : n, name) == 0;
}

SvgElement CircleOf(const pugi::xml_node& node) {
  SvgElement e;
  e.kind = SvgElement::Kind::Circle;
  e.cx = Number(node.attribute("cx").as_string(nullptr), 0.0f);
  e.cy = Number(node.attribute("cy").as_string(nullptr), 0.0f);
  e.fill = FillOf(node);
  return e;
}

}  // namespace

bool SvgReader::ParseColor(const std::string& raw, glm::vec4& out) {
  std::string text = Lower(Trim(raw));
  if (text == "none" || text == "transparent") {
    out = glm::vec4(0.0f);
    return true;
  }
  if (!text.empty() && text[0] == '#') {
    std::string h = text.substr(1);
    // Every digit is checked before the length is, so pair and single below never see the -1 that
    // Hex returns for a bad one. As on each failing path here, out is left as it was.
    for (char c : h) {
      if (Hex(c) < 0) return false;
    }
    auto pair = [&](size_t i) { return static_cast<float>(Hex(h[i]) * 16 + Hex(h[i + 1])) / 255.0f; };
    // Times 17 doubles the digit, as the short form means: a is 10, and 10 * 17 = 170 = 0xaa. So
    // #fa0 gives 255, 170, 0 before the division.
    auto single = [&](size_t i) { return static_cast<float>(Hex(h[i]) * 17) / 255.0f; };
    if (h.size() == 3) {
      out = glm::vec4(single(0), single(1), single(2), 1.0f);
    } else if (h.size() == 6) {
      out = glm::vec4(pair(0), pair(2), pair(4), 1.0f);
    } else if (h.size() == 8) {
      out = glm::vec4(pair(0), pair(2), pair(4), pair(6));
    } else {
      return false;
    }
    return true;
  }
  if (text.rfind("rgb", 0) == 0) {
    size_t open = text.find('('), close = text.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    std::string inner = text.substr(open + 1, close - open - 1);
    float v[4] = {0, 0, 0, 1};
    int n = 0;
    size_t pos = 0;
    // The <= lets a trailing comma or empty brackets produce one last empty item, which is
    // refused. For "255,50%,0" (9 characters) the items give 1, 0.5 and 0, then pos is 10 and the
    // loop ends.
    while (pos <= inner.size() && n < 4) {
      size_t comma = inner.find(',', pos);
      if (comma == std::string::npos) comma = inner.size();
      std::string item = Trim(inner.substr(pos, comma - pos));
      if (item.empty()) return false;
      bool percent = item.back() == '%';
      float x = Number(item.c_str(), NAN);
      if (!std::isfinite(x)) return false;
      // The three colour channels are scaled down from 255 or from 100; a fourth number is alpha,
      // already 0..1, and is not divided.
      if (n < 3) x = percent ? x / 100.0f : x / 255.0f;
      v[n++] = std::clamp(x, 0.0f, 1.0f);
      pos = comma + 1;
    }
    if (n < 3) return false;
    out = glm::vec4(v[0], v[1], v[2], v[3]);
    return true;
  }
  static const struct {
    const char* name;
    glm::vec4 color;
  } kNames[] = {{"black", {0, 0, 0, 1}},    {"white", {1, 1, 1, 1}},          {"red", {1, 0, 0, 1}},
                {"lime", {0, 1, 0, 1}},     {"green", {0, 128 / 255.0f, 0, 1}}, {"blue", {0, 0, 1, 1}},
                {"yellow", {1, 1, 0, 1}},   {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}}};
  for (const auto& n : kNames) {
    if (text == n.name) {
      out = n.color;
      return true;
    }
  }
  return false;
}

bool SvgReader::Parse(const std::string& text, SvgDocument& out, std::string* error) {
  // Cleared first, so a failed parse leaves an empty document and not the contents of an earlier
  // one.
  out = SvgDocument{};
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    if (error) *error = std::string("not a vector picture: ") + parsed.description();
    return false;
  }
  pugi::xml_node root = doc.document_element();
  if (!root || !IsNamed(root, "svg")) {
    if (error) *error = "not a vector picture: the root is not <svg>";
    return false;
  }
  std::string viewBox = root.attribute("viewBox").as_string("");
  bool haveBox = false;
  if (!viewBox.empty()) {
    // Commas become spaces so that one loop reads both spellings: "0,0,200,100" and "0 0 200 100"
    // both give width 200 and height 100.
    for (auto& c : viewBox) {
      if (c == ',') c = ' ';
    }
    float v[4];
    int n = 0;
    const char* p = viewBox.c_str();
    const char* end = p + viewBox.size();
    while (n < 4 && p < end) {
      while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
      auto [next, ec] = std::from_chars(p, end, v[n]);
      // Stopping here leaves n below 4, which sends the size to the width and height attributes.
      if (ec != std::errc()) break;
      ++n;
      p = next;
    }
    if (n == 4) {
      out.width = v[2];
      out.height = v[3];
      haveBox = true;
    } else {
      Log()->warn("viewBox not understood, using width and height: {}", viewBox);
    }
  }
  if (!haveBox) {
    // A missing size becomes 0 and Parse still returns true, so a caller that divides by the size
    // has to check it.
    out.width = Number(root.attribute("width").as_string(nullptr), 0.0f);
    out.height = Number(root.attribute("height").as_string(nullptr), 0.0f);
  }
  for (pugi::xml_node node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    if (IsNamed(node, "circle")) {
      out.elements.push_back(CircleOf(node));
    } else if (IsNamed(node, "g")) {
      SvgElement group;
      group.kind = SvgElement::Kind::Group;
      // Goes one level deep: a group within a group is skipped together with its circles. A group
      // left with no circles is still added to the elements.
      for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (IsNamed(child, "circle")) {
          group.children.push_back(CircleOf(child));
        } else {
          Log()->info("skipped <{}> inside a group: only circles are beads", child.name());
        }
      }
      out.elements.push_back(std::move(group));
    } else {
      Log()->info("skipped <{}>: only circles and groups of circles are beads", node.name());
    }
  }
  return true;
}

}  // namespace eng
