#pragma once
// The test scenes a developer opens with --test-scene NAME, each a small
// screen or object with its test component, over the running game.
#include <string>
#include <vector>

namespace TestScenes {

// Every scene's name, in the order --help lists them.
const std::vector<std::string>& Names();
// Builds the scene; false with the known names for any other name.
bool Open(const std::string& name, std::string* error);

}  // namespace TestScenes
