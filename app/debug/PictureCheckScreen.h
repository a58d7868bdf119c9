#pragma once
// The picture-check tool's screen (pixolet --picture-check): the connect panel
// (server address field, connect and offline buttons, status label), the
// loading panel and the main panel (the picture with its group overlay, picture
// and group buttons, position and scale resets, the overlay's alpha slider).
// The picture holder follows a drag and scales with the wheel.
#include <string>

class GameAssetsCheck;

namespace eng {
class SceneObject;
}

namespace PictureCheckScreen {

constexpr const char* kRootName = "GameAssetsCheck";

// Builds the screen on its own canvas over everything else; the tool's
// component on the root. address and port are the server's starting settings.
GameAssetsCheck* Build(const std::string& address, const std::string& port);

}  // namespace PictureCheckScreen
