#pragma once
// One vertex and one fragment source compiled and linked into a program.
#include <string>

#include "engine/render/GlFunctions.h"

namespace eng {

// The linked program, or 0 with what the driver said in why ("does not
// compile: ..." or "does not link: ..."); nothing is left allocated then.
GLuint LinkGlProgram(const gl::Functions& gl, const std::string& vertexSource, const std::string& fragmentSource,
                     std::string& why);

}  // namespace eng
