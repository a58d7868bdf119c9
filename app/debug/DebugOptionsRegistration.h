#pragma once
// Hands the tester options to the debug-options panel: the switches, the
// sliders with their ranges and the cheats, a section per category, kept up to
// date by the options' property-changed notice.
#include <memory>

#include "engine/services/DebugOptionsPanel.h"

class DebugOptions;

namespace DebugOptionsRegistration {

constexpr const char* kContainerName = "DebugOptions";

// The panel's container over options (the shared one in the game).
std::shared_ptr<eng::DebugOptionContainer> BuildContainer(DebugOptions& options);
// Adds the shared options to the panel once (the game does this after its
// first scene has loaded).
void Register();

// The cheats of the "TestButton" category that are not bus messages.
void AddCoins();
void PlanarShadow();
void ClosePlanarShadow();

}  // namespace DebugOptionsRegistration
