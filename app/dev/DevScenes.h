#pragma once
// The developer scenes of a run: --picture-check opens the picture-check tool
// (--picture-server, --picture-port name its server, --picture-connect
// connects at once; --screenshot writes its frame once the pictures show, or
// the connect panel), --test-scene NAME one of the test scenes (headless, its
// buttons are pressed one a frame, so a run without a window exercises it).
// Each opens over the running game, after the start-up steps.
#include <string>

namespace DevScenes {

void DefineOptions();
bool Requested();
// False with the reason for a bad option or an unknown scene.
bool Begin(std::string* error);

}  // namespace DevScenes
