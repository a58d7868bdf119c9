#pragma once
// Message names of the content updater; each value is its own name.
struct AssetHotDefine {
  static constexpr const char* UPDATE_MESSAGE = "UPDATE_MESSAGE";          // string progress text
  static constexpr const char* UPDATE_EXTRACT = "UPDATE_EXTRACT";          // int done, int total
  static constexpr const char* UNPACK_COMPLETE = "UNPACK_COMPLETE";        // string pack name
  static constexpr const char* UPDATE_PROGRESS = "UPDATE_PROGRESS";        // AssetUpdaterDownloadInfo
  static constexpr const char* UPDATE_FAIL = "UPDATE_FAIL";
  static constexpr const char* UPDATE_COMPLETE = "UPDATE_COMPLETE";        // string pack name
  static constexpr const char* DOWNLOAD_NEWCLIENT = "DOWNLOAD_NEWCLIENT";
  static constexpr const char* OPTIONAL_NEWCLINET = "OPTIONAL_NEWCLINET";
  static constexpr const char* CHECK_APPVERSION = "CHECK_APPVERSION";      // string
  static constexpr const char* CHECK_HOTSERVER = "CHECK_HOTSERVER";        // string
  static constexpr const char* CHECK_HOTSEVEREND = "CHECK_HOTSEVEREND";
  static constexpr const char* HOTRES_UPDATE_START = "HOTRES_UPDATE_START";  // string pack name
  // Defined for completeness; nothing sends them.
  static constexpr const char* UPDATE_SIZE = "UPDATE_SIZE";
  static constexpr const char* UPDATE_DOWNLOAD = "UPDATE_DOWNLOAD";
  static constexpr const char* UPDATE_COUNT = "UPDATE_COUNT";
  static constexpr const char* UPDATE_STOP = "UPDATE_STOP";
  static constexpr const char* RESHOT_OPTIONAL = "RESHOT_OPTIONAL";
  static constexpr const char* CHECK_HOTSEVERFAIL = "CHECK_HOTSEVERFAIL";
};
