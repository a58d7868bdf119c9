#pragma once
// Writes a file the user asked for (a screenshot, a trace) and says why when it
// could not. A regular or new file is written beside itself and renamed into
// place; anything else that already stands there (a device, a FIFO) is written
// into directly, never replaced.
#include <cstddef>
#include <string>

namespace eng {

// False with the reason in error when the bytes did not all reach the file.
bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string* error);

}  // namespace eng
