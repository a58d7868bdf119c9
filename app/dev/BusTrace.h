#pragma once
// --bus-trace FILE: every bus message as one JSON line
// {"frame":F,"time":T,"name":"N","args":[...]}, written as it is sent.
#include <string>

class BusTrace {
 public:
  // False with a reason when the file cannot be opened.
  static bool Open(const std::string& path, std::string* error = nullptr);
  // Flushes and closes; false with the reason when any line did not reach the
  // file (a full disk, /dev/full). Tracing stops at the first failed write.
  static bool Close(std::string* error = nullptr);
  static bool IsOpen();
  static size_t LinesWritten();
};
