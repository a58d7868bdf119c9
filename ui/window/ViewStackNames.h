#pragma once
// The window manager's view stacks as plain names, bottom first: what a test
// harness or a debug overlay reads without knowing the manager's types.
//
//   harness.SetViewStackSource(ViewStackNames);
#include <string>
#include <vector>

// The names of the views stacked at a distance; empty when none is open there.
// An entry whose view was destroyed elsewhere counts as absent.
std::vector<std::string> ViewStackNames(int distance);
