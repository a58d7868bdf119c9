// Vector pictures through the SVG reader, and the fill colours through the
// colour reader. The reader promises finite centres and colours inside 0..1,
// which the board builder relies on before its own extent check.
#include <cmath>
#include <string>

#include "engine/assets/SvgReader.h"
#include "engine/base/Log.h"
#include "tools/fuzz/FuzzTarget.h"

namespace {

bool InUnit(const glm::vec4& c) {
  for (int i = 0; i < 4; ++i) {
    if (!(c[i] >= 0.0f && c[i] <= 1.0f)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::SetLogLevel(eng::LogLevel::Off), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  eng::SvgDocument doc;
  std::string error;
  if (eng::SvgReader::Parse(text, doc, &error)) {
    size_t circles = 0;
    doc.ForEachCircle([&](const eng::SvgElement& c) {
      ++circles;
      FUZZ_CHECK(c.kind == eng::SvgElement::Kind::Circle);
      FUZZ_CHECK(std::isfinite(c.cx) && std::isfinite(c.cy));
      FUZZ_CHECK(InUnit(c.fill));
    });
    FUZZ_CHECK(circles <= size);  // every circle is at least one byte of text
  } else {
    FUZZ_CHECK(!error.empty());
  }
  glm::vec4 colour(-1.0f);
  if (eng::SvgReader::ParseColor(text.substr(0, 64), colour)) FUZZ_CHECK(InUnit(colour));
  return 0;
}
