#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

// Writes 8-bit RGBA, top row first. Throws on failure.
void WritePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels);
