/*
 * Uses one set of SIGINT and SIGTERM twice: blocked first in the calling thread, then handed to
 * sigwait, which takes a pending signal without its default action.
 */
#include "tools/testsupport/StopSignal.h"

#include <pthread.h>
#include <signal.h>

namespace testsupport {
namespace {

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void BlockStopSignals() {
  const sigset_t set = StopSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void WaitForStopSignal() {
  const sigset_t set = StopSet();
  int signal = 0;
  while (sigwait(&set, &signal) != 0) {
  }
}

}  // namespace testsupport
