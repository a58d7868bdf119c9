#pragma once
// The check of the persistent data folder before anything is stored in it.
#include <string>

namespace eng {

// Makes sure dir can hold the player's data: creates it when missing; refuses
// an empty name, the file-system root and the system folders, anything that is
// not a folder, a folder of another user and one that cannot be written. False
// with the reason; the game then exits with kDataFolderExitCode.
bool PrepareDataFolder(const std::string& dir, std::string& error);
constexpr int kDataFolderExitCode = 3;

}  // namespace eng
