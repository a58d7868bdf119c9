/*
 * Fills the table by expanding the entry-point list into one lookup and null check per name; the
 * first null stops it, leaving earlier entries set and later ones untouched.
 */
#include "engine/render/GlFunctions.h"

namespace eng::gl {

bool Load(Functions& out, ProcLoader loader, const char** missing) {
#define PIXOLET_GL_LOAD(type, name)                                   \
  out.name = reinterpret_cast<type>(loader("gl" #name));              \
  if (!out.name) {                                                    \
    if (missing) *missing = "gl" #name;                               \
    return false;                                                     \
  }
  PIXOLET_GL_FUNCTIONS(PIXOLET_GL_LOAD)
#undef PIXOLET_GL_LOAD
  return true;
}

}  // namespace eng::gl
