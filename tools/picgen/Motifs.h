#pragma once
// Procedural pixel-art motifs. Each returns a finished canvas; colour 1 of every
// palette is the outline or darkest shade unless the motif says otherwise.

#include <functional>
#include <map>
#include <string>

#include "Canvas.h"

using MotifFn = std::function<Canvas()>;

// Every motif by name ("heart", "cat", ...).
const std::map<std::string, MotifFn>& Motifs();
