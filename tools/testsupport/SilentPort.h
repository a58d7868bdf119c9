#pragma once
// A port on 127.0.0.1 that listens but never accepts: its tiny backlog is
// filled by the port itself, so a further connection attempt gets no answer
// at all and hangs until the client's connect time-out.
#include <vector>

namespace testsupport {

class SilentPort {
 public:
  SilentPort();
  ~SilentPort();
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  bool IsOpen() const { return port_ > 0; }
  int Port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

}  // namespace testsupport
