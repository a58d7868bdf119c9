/*
 * Prints a failed check to stderr, then aborts, which libFuzzer reports as a crash.
 */
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/FuzzTarget.h"

void FuzzCheckFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", file, line, what);
  std::abort();
}
