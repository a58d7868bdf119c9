#pragma once
// The animation-table converter: a text-keyed frame table (the source asset)
// becomes "Animation.bin.bytes" in a data folder, keys as numbers in
// ascending order. A source or folder that cannot be read or written gives a
// message and leaves no half-written file.
#include <string>

namespace AnimationTableExchange {

// Writes outDir + "/Animation.bin.bytes"; false with the reason in error.
bool Exchange(const std::string& sourcePath, const std::string& outDir, std::string* error);

}  // namespace AnimationTableExchange
